/*
 * Creates each class object on first demand and caches it in its table entry, so later requests
 * skip the critical section. Registration and release walk the same entries.
 */
#include "com/class_table.h"

namespace tessavel::com {

HRESULT ClassTable::GetClassObject(REFCLSID clsid, REFIID riid, void** ppv) noexcept {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  for (const ClassTableEntry& entry : *this) {
    if (!InlineIsEqualGUID(clsid, *entry.clsid)) continue;

    // Acquire pairs with the release store below: a thread that finds the pointer here, without
    // the lock, also sees the finished object.
    IUnknown* classObject = entry.cachedClassObject.load(std::memory_order_acquire);
    if (classObject == nullptr) {
      CriticalSectionLock lock(m_criticalSection);
      HRESULT hr = lock.Enter();
      if (FAILED(hr)) return hr;
      // Another thread may have created it while this one waited.
      classObject = entry.cachedClassObject.load(std::memory_order_relaxed);
      if (classObject == nullptr) {
        // Asked for IUnknown rather than riid, so the cached pointer can serve later requests for
        // other interfaces. A failure leaves the cache empty and the next request tries again.
        hr = entry.createClassObject(entry.createInstance, IID_IUnknown,
                                     reinterpret_cast<void**>(&classObject));
        if (FAILED(hr)) return hr;
        // A creator that claims success without an object would otherwise
        // pass as success with a null output.
        if (classObject == nullptr) return E_UNEXPECTED;
        entry.cachedClassObject.store(classObject, std::memory_order_release);
      }
    }
    // Success gives the caller its own reference; the table keeps its one.
    return classObject->QueryInterface(riid, ppv);
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT ClassTable::UpdateRegistry(bool registering) noexcept {
  for (const ClassTableEntry& entry : *this) {
    if (entry.updateRegistry == nullptr) continue;
    HRESULT hr = entry.updateRegistry(registering);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

void ClassTable::ReleaseClassObjects() noexcept {
  for (const ClassTableEntry& entry : *this) {
    // Null goes in before Release, so a second run finds nothing to release.
    if (IUnknown* classObject = entry.cachedClassObject.exchange(nullptr)) classObject->Release();
  }
}

}  // namespace tessavel::com
