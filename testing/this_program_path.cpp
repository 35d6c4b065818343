#include "testing/this_program_path.h"

#include <windows.h>

namespace tessavel::testing {

std::wstring ThisProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return path;
}

}  // namespace tessavel::testing
