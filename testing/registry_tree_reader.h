// Reads a registry subtree back as sorted lines, one per key and one per
// value, so that a test states the whole end state as one table:
//
//   Key\Sub
//   Key\Sub: @ = REG_SZ "default data"
//   Key\Sub: Name = REG_SZ "data"
//
// A REG_SZ stored without its terminating null, or with a wrong size, shows
// as such instead of as its text.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tessavel::testing {

std::vector<std::wstring> ReadRegistryTree(HKEY root);

}  // namespace tessavel::testing
