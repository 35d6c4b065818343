// The digest engine: eleven message digests of one file in a single read.
#pragma once

#include <string>
#include <vector>

#include "digest/string_conversion.h"

namespace tessavel {

// Computes MD5, RIPEMD-128/160/256/320, SHA-1, SHA-224/256/384/512 and
// Whirlpool of the file at `path`, reading it once. On success `names` and
// `digests` are replaced by eleven entries each, in that order; digests are
// uppercase hexadecimal. On failure (the file could not be read to its end)
// both lists are left exactly as they were and false is returned.
bool ComputeDigests(const std::wstring& path,
                    std::vector<std::wstring>& names,
                    std::vector<std::wstring>& digests);

}  // namespace tessavel
