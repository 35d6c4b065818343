// A COM class of the project that the tests own directly, on the stack, as
// they drive its methods the way the shell does: StackObject<CCreateHash>,
// StackObject<CExplorerCommand>. IUnknown is answered from the class's own
// interface map; the reference count never ends the object's life.
#pragma once

#include <windows.h>

namespace tessavel::testing {

template <class Class>
class StackObject : public Class {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) noexcept override {
    return Class::InternalQueryInterface(static_cast<Class*>(this), Class::kInterfaceMap, riid, ppv);
  }
  STDMETHODIMP_(ULONG) AddRef() noexcept override { return 2; }
  STDMETHODIMP_(ULONG) Release() noexcept override { return 1; }
};

}  // namespace tessavel::testing
