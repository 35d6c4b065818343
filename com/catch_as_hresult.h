// The one place where an exception inside a COM method becomes an HRESULT.
// A COM method returns into a caller that knows nothing of C++ exceptions
// (Explorer, COM's own marshalling code): letting one unwind into it would
// crash the host, so every method that can throw runs its body through here.
#pragma once

#include <windows.h>

#include <new>

namespace tessavel::com {

template <class Body>
HRESULT CatchAsHresult(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

}  // namespace tessavel::com
