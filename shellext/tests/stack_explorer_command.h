// A CExplorerCommand the tests own directly, on the stack, as they drive its
// methods the way Explorer does. IUnknown is answered from the class's own
// interface map; the reference count never ends the object's life.
#pragma once

#include "shellext/explorer_command.h"

namespace tessavel {

class StackExplorerCommand : public CExplorerCommand {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) noexcept override {
    return InternalQueryInterface(static_cast<CExplorerCommand*>(this), kInterfaceMap, riid, ppv);
  }
  STDMETHODIMP_(ULONG) AddRef() noexcept override { return 2; }
  STDMETHODIMP_(ULONG) Release() noexcept override { return 1; }
};

}  // namespace tessavel
