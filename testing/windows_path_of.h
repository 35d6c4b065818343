// A path of the build (a Linux path) as a Windows program under Wine opens it.
#pragma once

#include <string>

namespace tessavel::testing {

// Wine maps the Linux root to Z:. A full drive path also keeps LoadTypeLib
// from registering what it loads. A path that is not a Linux one is kept.
std::wstring WindowsPathOf(const char* buildPath);

}  // namespace tessavel::testing
