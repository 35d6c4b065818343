#include "testing/built_files.h"

#include "testing/windows_path_of.h"

namespace tessavel::testing {

std::wstring BuiltServerPath() { return WindowsPathOf(TESSAVEL_SERVER_FILE); }
std::wstring BuiltTypeLibraryPath() { return WindowsPathOf(TESSAVEL_TYPE_LIBRARY_FILE); }
std::wstring ShellHostPath() { return WindowsPathOf(TESSAVEL_SHELLHOST_FILE); }
std::wstring BuiltCommandServerPath() { return WindowsPathOf(TESSAVEL_COMMAND_SERVER_FILE); }

}  // namespace tessavel::testing
