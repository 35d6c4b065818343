#include "com/class_factory.h"

#include "com/module.h"
#include "com/object_cached.h"

namespace tessavel::com {

HRESULT CComClassFactory::CreateClassObject(InstanceCreator createInstance, REFIID riid,
                                            void** ppv) noexcept {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  CComObjectCached<CComClassFactory>* factory = nullptr;
  HRESULT hr = CComObjectCached<CComClassFactory>::CreateInstance(&factory);
  if (FAILED(hr)) return hr;
  factory->SetInstanceCreator(createInstance);
  // The factory's count is 0 here: a failed QueryInterface leaves nothing
  // that Release could reach, so the factory is deleted directly.
  hr = factory->QueryInterface(riid, ppv);
  if (FAILED(hr)) delete factory;
  return hr;
}

HRESULT CComClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** ppvObject) noexcept {
  if (ppvObject == nullptr) return E_POINTER;
  *ppvObject = nullptr;
  // Aggregation needs IID_IUnknown; asked for anything else the request is
  // malformed, and no instance creator sees it.
  if (outer != nullptr && !InlineIsEqualGUID(riid, IID_IUnknown)) return CLASS_E_NOAGGREGATION;
  if (m_createInstance == nullptr) return E_UNEXPECTED;
  return m_createInstance(outer, riid, ppvObject);
}

HRESULT CComClassFactory::LockServer(BOOL lock) noexcept {
  if (CAtlModule* module = CAtlModule::Current()) {
    if (lock) {
      module->Lock();
    } else {
      module->Unlock();
    }
  }
  return S_OK;
}

}  // namespace tessavel::com
