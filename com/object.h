// CComObject<Base>: the object COM sees. Base declares the interfaces, their
// methods and the interface map; this wrapper adds the IUnknown methods,
// shared by every interface pointer of the object so that all of them act on
// one reference count, and holds one module lock for as long as the object
// lives, so the DLL is not unloaded under it.
#pragma once

#include <windows.h>
#include <objbase.h>

#include "com/create_wrapper.h"
#include "com/module.h"

namespace tessavel::com {

template <class Base>
class CComObject : public Base {
 public:
  CComObject() {
    if (CAtlModule* module = CAtlModule::Current()) module->Lock();
  }
  // Virtual, so that the destructor follows the methods of the first
  // interface's table; the module lock is given back before Base's members
  // are freed.
  virtual ~CComObject() {
    if (CAtlModule* module = CAtlModule::Current()) module->Unlock();
  }

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) noexcept override {
    return this->InternalQueryInterface(static_cast<Base*>(this), Base::kInterfaceMap, riid, ppv);
  }
  STDMETHODIMP_(ULONG) AddRef() noexcept override {
    return static_cast<ULONG>(this->InternalAddRef());
  }
  STDMETHODIMP_(ULONG) Release() noexcept override {
    LONG count = this->InternalRelease();
    if (count == 0) delete this;
    return static_cast<ULONG>(count);
  }

  // A new object with a reference count of 0: the caller's first
  // QueryInterface or AddRef takes the first reference. E_OUTOFMEMORY when
  // it cannot be allocated, or the failure of creating its critical section;
  // nothing is left behind on failure.
  static HRESULT CreateInstance(CComObject** object) noexcept { return CreateWrapper(object); }
};

}  // namespace tessavel::com
