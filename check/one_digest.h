// One digest on its own, as a site shows it and a copy button copies it:
// "HEX", "SHA-256: HEX", or "sha256:HEX" as GitHub's release pages and OCI
// write it.
#pragma once

#include <optional>
#include <string_view>

#include "check/reference_reader.h"

namespace tessavel {

// What copying leaves at either end aside (copied_text.h), a run of
// hexadecimal digits of a digest's length, optionally after any spelling of
// an algorithm's name (digest_algorithms.h) that the length agrees with and
// a colon, with one space after it or none.
std::optional<ReferenceDigest> ReadOneDigest(std::wstring_view text);

}  // namespace tessavel
