// The full path of the running test program, whose own resources some tests
// read as a server's.
#pragma once

#include <string>

namespace tessavel::testing {

std::wstring ThisProgramPath();

}  // namespace tessavel::testing
