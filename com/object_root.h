// The part of every COM object that is not an interface: its reference count
// and the lookup of its interface map. The thread model decides whether the
// count changes by plain or interlocked arithmetic and which critical section
// the object owns.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <cstddef>

#include "com/interface_map.h"
#include "com/thread_models.h"

namespace tessavel::com {

template <class ThreadModel>
class CComObjectRootEx {
 public:
  using ThreadModelType = ThreadModel;

  CComObjectRootEx() noexcept = default;
  CComObjectRootEx(const CComObjectRootEx&) = delete;
  CComObjectRootEx& operator=(const CComObjectRootEx&) = delete;

  LONG InternalAddRef() noexcept { return ThreadModel::Increment(&m_refCount); }
  LONG InternalRelease() noexcept { return ThreadModel::Decrement(&m_refCount); }

  // The object's own critical section comes to life here, after construction,
  // because creating it can fail and the creator has to report that.
  HRESULT InitialConstruct() noexcept { return m_criticalSection.Init(); }

  HRESULT Lock() noexcept { return m_criticalSection.Lock(); }
  void Unlock() noexcept { m_criticalSection.Unlock(); }

  // QueryInterface over the map of object's class. The output is null unless
  // an interface is handed out; a handed-out interface carries one new
  // reference, added through that interface so that the wrapper's AddRef (and
  // with it any module lock the wrapper takes) is the one that runs.
  template <class T, std::size_t N>
  static HRESULT InternalQueryInterface(T* object, const InterfaceMapEntry<T> (&map)[N],
                                        REFIID riid, void** ppv) noexcept {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    const InterfaceMapEntry<T>* found = nullptr;
    if (InlineIsEqualGUID(riid, IID_IUnknown)) {
      found = &map[0];
    } else {
      for (const InterfaceMapEntry<T>& entry : map) {
        if (InlineIsEqualGUID(riid, *entry.iid)) {
          found = &entry;
          break;
        }
      }
    }
    if (found == nullptr) return E_NOINTERFACE;
    IUnknown* pointer = found->getInterface(*object);
    pointer->AddRef();
    *ppv = pointer;
    return S_OK;
  }

 protected:
  ~CComObjectRootEx() = default;

 private:
  LONG m_refCount = 0;
  typename ThreadModel::CriticalSection m_criticalSection;
};

}  // namespace tessavel::com
