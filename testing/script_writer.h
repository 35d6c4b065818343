// Writes a script tree back as script text in one canonical form: one line,
// every name quoted, single spaces, values before subkeys. Tests compare
// trees through it, and the fuzzer checks that parsing its output gives the
// same tree again.
#pragma once

#include <string>

#include "com/registry/script_tree.h"

namespace tessavel::testing {

std::wstring WriteRegistryScript(const com::RegistryScript& script);

}  // namespace tessavel::testing
