#include "win32/module_path.h"

// The linker's symbol for the start of the image being linked, so it names
// whichever DLL this object file ends up in.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace tessavel {

HMODULE ThisModule() { return reinterpret_cast<HMODULE>(&__ImageBase); }

HRESULT GetModulePath(std::wstring& path) {
  wchar_t buffer[MAX_PATH];
  const DWORD written = GetModuleFileNameW(ThisModule(), buffer, MAX_PATH);
  if (written == 0) {
    const DWORD error = GetLastError();
    return error == ERROR_SUCCESS ? E_FAIL : HRESULT_FROM_WIN32(error);
  }
  if (written == MAX_PATH) return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
  path.assign(buffer, written);
  return S_OK;
}

}  // namespace tessavel
