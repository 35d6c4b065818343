// HRESULTs of the registrar's own making.
#pragma once

#include <windows.h>

namespace tessavel::com {

// The last error of the calling thread; a call that failed without setting
// one must still not read as success.
inline HRESULT LastErrorResult() {
  const DWORD error = GetLastError();
  return error == ERROR_SUCCESS ? E_FAIL : HRESULT_FROM_WIN32(error);
}

}  // namespace tessavel::com
