// A registry script of the build, read as the resource loader reads its
// resource: 8-bit ASCII, each byte widened as it is.
#pragma once

#include <string>

#include "testing/read_file.h"

namespace tessavel::com {

inline std::wstring ReadScriptFile(const char* path) {
  const std::string bytes = testing::ReadFileBytes(path);
  return std::wstring(bytes.begin(), bytes.end());
}

}  // namespace tessavel::com
