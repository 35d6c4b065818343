#include "testing/registry_tree_reader.h"

#include <algorithm>

#include "win32/registry_key.h"

namespace tessavel::testing {


namespace {

std::wstring DescribeData(DWORD type, const std::vector<BYTE>& data) {
  if (type == REG_SZ || type == REG_EXPAND_SZ) {
    const std::wstring name = type == REG_SZ ? L"REG_SZ" : L"REG_EXPAND_SZ";
    const std::size_t units = data.size() / sizeof(wchar_t);
    const auto* text = reinterpret_cast<const wchar_t*>(data.data());
    if (data.size() % sizeof(wchar_t) != 0 || units == 0 || text[units - 1] != L'\0') {
      return name + L" without its terminating null";
    }
    return name + L" \"" + std::wstring(text, units - 1) + L"\"";
  }
  if (type == REG_DWORD && data.size() == sizeof(DWORD)) {
    DWORD number;
    std::copy(data.begin(), data.end(), reinterpret_cast<BYTE*>(&number));
    return L"REG_DWORD " + std::to_wstring(number);
  }
  return L"type " + std::to_wstring(type) + L", " + std::to_wstring(data.size()) + L" bytes";
}

void ReadKey(HKEY key, const std::wstring& path, std::vector<std::wstring>& lines) {
  DWORD subkeyCount = 0, longestSubkey = 0, valueCount = 0, longestValueName = 0, longestData = 0;
  if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeyCount, &longestSubkey, nullptr, &valueCount,
                       &longestValueName, &longestData, nullptr, nullptr) != ERROR_SUCCESS) {
    lines.push_back(path + L": unreadable");
    return;
  }
  const std::wstring prefix = path.empty() ? L"" : path + L"\\";
  for (DWORD i = 0; i < valueCount; ++i) {
    std::wstring name(longestValueName + 1, L'\0');
    DWORD nameLength = longestValueName + 1;
    std::vector<BYTE> data(longestData);
    DWORD dataSize = longestData;
    DWORD type = 0;
    if (RegEnumValueW(key, i, name.data(), &nameLength, nullptr, &type, data.data(), &dataSize) != ERROR_SUCCESS) {
      lines.push_back(path + L": value " + std::to_wstring(i) + L" unreadable");
      continue;
    }
    name.resize(nameLength);
    data.resize(dataSize);
    lines.push_back(path + L": " + (name.empty() ? L"@" : name) + L" = " + DescribeData(type, data));
  }
  for (DWORD i = 0; i < subkeyCount; ++i) {
    std::wstring name(longestSubkey + 1, L'\0');
    DWORD nameLength = longestSubkey + 1;
    if (RegEnumKeyExW(key, i, name.data(), &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
      lines.push_back(path + L": subkey " + std::to_wstring(i) + L" unreadable");
      continue;
    }
    name.resize(nameLength);
    lines.push_back(prefix + name);
    RegistryKey subkey;
    if (RegOpenKeyExW(key, name.c_str(), 0, KEY_READ, subkey.Put()) == ERROR_SUCCESS) {
      ReadKey(subkey.Get(), prefix + name, lines);
    } else {
      lines.push_back(prefix + name + L": unreadable");
    }
  }
}

}  // namespace

std::vector<std::wstring> ReadRegistryTree(HKEY root) {
  std::vector<std::wstring> lines;
  ReadKey(root, L"", lines);
  std::sort(lines.begin(), lines.end());
  return lines;
}

}  // namespace tessavel::testing
