// The lines of coreutils' md5sum ... sha512sum and their kin, plain and
// tagged, of shasum, and of BSD's tools and rhash.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "check/reference_reader.h"

namespace tessavel {

// "HEX  name" or "HEX *name" (untagged), or "ALG (name) = HEX" (tagged),
// either also in coreutils' escaped form: a line starting with a backslash,
// "\\", "\n" and "\r" in the name. `listAlgorithm`, the algorithm the list's
// name implies, is an untagged line's when the lengths agree.
std::optional<ReferenceDigest> ReadChecksumLine(std::wstring_view line, std::optional<std::size_t> listAlgorithm);

}  // namespace tessavel
