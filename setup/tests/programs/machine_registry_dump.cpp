#include "setup/tests/programs/machine_registry_dump.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "setup/tests/programs/probe_output.h"
#include "win32/registry_key.h"

namespace tessavel::release_probe {
namespace {

constexpr wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tessavel";
constexpr wchar_t kSessionManagerKey[] = L"System\\CurrentControlSet\\Control\\Session Manager";

std::wstring DataText(DWORD type, const std::vector<BYTE>& data, DWORD size) {
  if (type == REG_DWORD && size == sizeof(DWORD)) {
    DWORD value = 0;
    std::copy(data.begin(), data.begin() + sizeof(DWORD), reinterpret_cast<BYTE*>(&value));
    return L"REG_DWORD " + std::to_wstring(value);
  }
  if (type == REG_SZ || type == REG_EXPAND_SZ) {
    std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), size / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0') text.pop_back();
    return (type == REG_SZ ? L"REG_SZ " : L"REG_EXPAND_SZ ") + text;
  }
  return L"type " + std::to_wstring(type) + L", " + std::to_wstring(size) + L" bytes";
}

}  // namespace

int PrintUninstallEntry() {
  RegistryKey key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_READ, key.Put()) != ERROR_SUCCESS) {
    PrintLine(L"absent");
    return 0;
  }
  std::vector<std::wstring> lines;
  for (DWORD index = 0;; ++index) {
    wchar_t name[256];
    DWORD nameLength = 256;
    std::vector<BYTE> data(4096);
    DWORD size = static_cast<DWORD>(data.size());
    DWORD type = 0;
    if (RegEnumValueW(key.Get(), index, name, &nameLength, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) break;
    lines.push_back(std::wstring(name, nameLength) + L" = " + DataText(type, data, size));
  }
  std::sort(lines.begin(), lines.end());
  PrintLines(lines);
  return 0;
}

int PrintPendingRenames() {
  RegistryKey key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSessionManagerKey, 0, KEY_QUERY_VALUE, key.Put()) != ERROR_SUCCESS) {
    return 1;
  }
  DWORD size = 0;
  DWORD type = 0;
  if (RegQueryValueExW(key.Get(), L"PendingFileRenameOperations", nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
    return 0;
  }
  std::vector<wchar_t> data(size / sizeof(wchar_t) + 2, L'\0');
  if (RegQueryValueExW(key.Get(), L"PendingFileRenameOperations", nullptr, &type,
                       reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS ||
      type != REG_MULTI_SZ) {
    return 1;
  }
  // Pairs of strings: source, then target; an empty target deletes the source.
  std::vector<std::wstring> strings;
  const size_t count = size / sizeof(wchar_t);
  for (size_t at = 0; at < count;) {
    const std::wstring text(&data[at]);
    at += text.size() + 1;
    strings.push_back(text);
  }
  // The list ends with an empty string of its own.
  if (strings.size() % 2 == 1 && strings.back().empty()) strings.pop_back();
  for (size_t at = 0; at + 1 < strings.size(); at += 2) {
    PrintLine(strings[at] + L" -> " + (strings[at + 1].empty() ? std::wstring(L"(delete)") : strings[at + 1]));
  }
  return 0;
}

}  // namespace tessavel::release_probe
