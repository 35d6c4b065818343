// hold_dll DLL READY_FILE RELEASE_FILE: loads DLL as Explorer would, writes
// READY_FILE once it holds it, and keeps it loaded until RELEASE_FILE appears
// (or two minutes pass), so that a test can run the setup or the uninstaller
// while a process has the DLL loaded. Exit code 0 when it held the DLL.
#include <windows.h>

#include <memory>
#include <type_traits>

namespace {

struct LibraryFreer {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};
using LoadedLibrary = std::unique_ptr<std::remove_pointer_t<HMODULE>, LibraryFreer>;

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using FileHandle = std::unique_ptr<void, HandleCloser>;

constexpr DWORD kLongestHoldMilliseconds = 120000;
constexpr DWORD kPollMilliseconds = 50;

bool WriteEmptyFile(const wchar_t* path) {
  HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  FileHandle closer(file);
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) return 2;
  const LoadedLibrary library(LoadLibraryW(argv[1]));
  if (!library) return 3;
  if (!WriteEmptyFile(argv[2])) return 4;
  for (DWORD waited = 0; waited < kLongestHoldMilliseconds; waited += kPollMilliseconds) {
    if (GetFileAttributesW(argv[3]) != INVALID_FILE_ATTRIBUTES) return 0;
    Sleep(kPollMilliseconds);
  }
  return 5;
}
