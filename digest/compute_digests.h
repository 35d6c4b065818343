// The digest engine: eleven message digests of one file in a single read.
#pragma once

#include <string>
#include <vector>

#include "digest/read_progress.h"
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

// How a read that reports its progress ended.
enum class DigestOutcome {
  kComputed,    // read to its end: both lists replaced
  kUnreadable,  // not read to its end: both lists as they were
  kStopped,     // `progress` asked to stop: both lists as they were
};

// The same, asking `progress` between pieces of at least 64 KiB whether to go
// on. The digests are those of the overload above, byte for byte.
DigestOutcome ComputeDigests(const std::wstring& path,
                             std::vector<std::wstring>& names,
                             std::vector<std::wstring>& digests,
                             ReadProgress& progress);

}  // namespace tessavel
