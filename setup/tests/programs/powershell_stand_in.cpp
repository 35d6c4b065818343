// A powershell.exe of the release tests' own, put where the setup looks for
// Windows PowerShell: it appends its command line (UTF-8, one line per run)
// to powershell.log beside itself and exits with the number powershell.exit
// beside itself holds, 0 when there is none, so that a test reads what the
// setup asked of PowerShell and chooses how PowerShell answers.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "win32/kernel_handle.h"

namespace {

std::wstring OwnFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
    if (length == 0) return L".";
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return path.substr(0, path.find_last_of(L'\\'));
}

std::string Utf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return std::string();
  std::string utf8(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, &utf8[0], size, nullptr, nullptr);
  utf8.resize(static_cast<size_t>(size - 1));
  return utf8;
}

bool AppendLine(const std::wstring& path, const std::string& line) {
  const tessavel::KernelHandle file(CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  const std::string text = line + "\n";
  DWORD written = 0;
  return WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
         written == text.size();
}

int ExitCodeFrom(const std::wstring& path) {
  const tessavel::KernelHandle file(
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return 0;
  char digits[16] = {};
  DWORD read = 0;
  if (!ReadFile(file.Get(), digits, sizeof digits - 1, &read, nullptr)) return 0;
  return std::atoi(digits);
}

}  // namespace

int wmain() {
  const std::wstring folder = OwnFolder();
  if (!AppendLine(folder + L"\\powershell.log", Utf8(GetCommandLineW()))) return 90;
  return ExitCodeFrom(folder + L"\\powershell.exit");
}
