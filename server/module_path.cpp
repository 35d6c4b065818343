#include "server/module_path.h"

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

std::wstring QuoteForScript(const std::wstring& text) {
  std::wstring quoted;
  quoted.reserve(text.size() + 2);
  for (wchar_t c : text) {
    quoted += c;
    if (c == L'\'') quoted += L'\'';
  }
  return quoted;
}

}  // namespace tessavel
