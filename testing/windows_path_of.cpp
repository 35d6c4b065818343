#include "testing/windows_path_of.h"

namespace tessavel::testing {

std::wstring WindowsPathOf(const char* buildPath) {
  std::wstring path;
  for (const char* c = buildPath; *c; ++c) path += static_cast<wchar_t>(static_cast<unsigned char>(*c));
  if (!path.empty() && path[0] == L'/') {
    for (auto& c : path) {
      if (c == L'/') c = L'\\';
    }
    path = L"Z:" + path;
  }
  return path;
}

}  // namespace tessavel::testing
