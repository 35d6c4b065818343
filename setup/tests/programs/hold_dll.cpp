// hold_dll DLL READY_FILE RELEASE_FILE: loads DLL as Explorer would, writes
// READY_FILE once it holds it, and keeps it loaded until RELEASE_FILE appears
// (or two minutes pass), so that a test can run the setup or the uninstaller
// while a process has the DLL loaded. Exit code 0 when it held the DLL.
#include <windows.h>

#include "win32/kernel_handle.h"
#include "win32/loaded_library.h"

namespace {

constexpr DWORD kLongestHoldMilliseconds = 120000;
constexpr DWORD kPollMilliseconds = 50;

bool WriteEmptyFile(const wchar_t* path) {
  const tessavel::KernelHandle file(
      CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  return static_cast<bool>(file);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) return 2;
  const tessavel::LoadedLibrary library(LoadLibraryW(argv[1]));
  if (!library.Get()) return 3;
  if (!WriteEmptyFile(argv[2])) return 4;
  for (DWORD waited = 0; waited < kLongestHoldMilliseconds; waited += kPollMilliseconds) {
    if (GetFileAttributesW(argv[3]) != INVALID_FILE_ATTRIBUTES) return 0;
    Sleep(kPollMilliseconds);
  }
  return 5;
}
