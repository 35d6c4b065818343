// HRESULTs of the registrar's own making.
#pragma once

#include <windows.h>

#include <new>

namespace tessavel::com {

// The last error of the calling thread; a call that failed without setting
// one must still not read as success.
inline HRESULT LastErrorResult() {
  const DWORD error = GetLastError();
  return error == ERROR_SUCCESS ? E_FAIL : HRESULT_FROM_WIN32(error);
}

// The registrar runs inside DllRegisterServer: no exception may leave it.
// Allocation is the only thing that can throw in its code.
template <typename Body>
HRESULT ResultOfCall(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

}  // namespace tessavel::com
