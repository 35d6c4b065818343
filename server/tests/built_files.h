// Where the server's tests find what the build made, as the Windows programs
// under Wine see it: the server, the type library compiled into it, and the
// stand-in for Explorer.
#pragma once

#include <string>

namespace tessavel::testing {

std::wstring BuiltServerPath();
std::wstring BuiltTypeLibraryPath();
std::wstring ShellHostPath();

}  // namespace tessavel::testing
