// How the object wrappers (CComObject, CComObjectCached) come to life: with a
// reference count of 0, so the caller's first QueryInterface or AddRef takes
// the first reference, and with their critical section created.
#pragma once

#include <windows.h>

#include <memory>

#include "com/catch_as_hresult.h"

namespace tessavel::com {

// E_OUTOFMEMORY when the object cannot be allocated, or the failure of
// creating its critical section; nothing is left behind on failure.
template <class Wrapper>
HRESULT CreateWrapper(Wrapper** object) noexcept {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  return CatchAsHresult([&] {
    auto created = std::make_unique<Wrapper>();
    HRESULT hr = created->InitialConstruct();
    if (FAILED(hr)) return hr;
    *object = created.release();
    return S_OK;
  });
}

}  // namespace tessavel::com
