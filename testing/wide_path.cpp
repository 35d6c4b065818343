#include "testing/wide_path.h"

namespace tessavel::testing {

std::filesystem::path PathFromWide(const std::wstring& wide) {
#ifdef _WIN32
  return std::filesystem::path(wide);
#else
  return std::filesystem::path(std::u32string(wide.begin(), wide.end()));
#endif
}

std::wstring WideFromPath(const std::filesystem::path& path) {
#ifdef _WIN32
  return path.wstring();
#else
  const std::u32string utf32 = path.u32string();
  return std::wstring(utf32.begin(), utf32.end());
#endif
}

}  // namespace tessavel::testing
