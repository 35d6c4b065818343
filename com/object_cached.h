// CComObjectCached<Base>: the wrapper of the class factory that the class
// table keeps. The table's own reference must not keep the DLL loaded, or it
// could never unload; so the module is locked only while someone besides
// the table holds the object: when the count rises to 2, and unlocked when
// it falls back to 1.
#pragma once

#include <windows.h>
#include <objbase.h>

#include "com/create_wrapper.h"
#include "com/module.h"

namespace tessavel::com {

template <class Base>
class CComObjectCached : public Base {
 public:
  CComObjectCached() = default;
  virtual ~CComObjectCached() = default;

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) noexcept override {
    return this->InternalQueryInterface(static_cast<Base*>(this), Base::kInterfaceMap, riid, ppv);
  }
  STDMETHODIMP_(ULONG) AddRef() noexcept override {
    LONG count = this->InternalAddRef();
    if (count == 2) {
      if (CAtlModule* module = CAtlModule::Current()) module->Lock();
    }
    return static_cast<ULONG>(count);
  }
  STDMETHODIMP_(ULONG) Release() noexcept override {
    LONG count = this->InternalRelease();
    if (count == 0) {
      delete this;
    } else if (count == 1) {
      if (CAtlModule* module = CAtlModule::Current()) module->Unlock();
    }
    return static_cast<ULONG>(count);
  }

  // As CComObject's: a count of 0, its critical section created.
  static HRESULT CreateInstance(CComObjectCached** object) noexcept { return CreateWrapper(object); }
};

}  // namespace tessavel::com
