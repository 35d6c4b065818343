// Where the tests of both DLLs find what the build made, as the Windows
// programs under Wine see it: the server, the type library compiled into it,
// the stand-in for Explorer, and the Windows 11 command's DLL.
#pragma once

#include <string>

namespace tessavel::testing {

std::wstring BuiltServerPath();
std::wstring BuiltTypeLibraryPath();
std::wstring ShellHostPath();
std::wstring BuiltCommandServerPath();

}  // namespace tessavel::testing
