// The digits and names of a reference's entries, as every form writes them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/reference_reader.h"

namespace tessavel {

bool IsHexDigit(wchar_t c);

// How many hexadecimal digits `text` starts with.
std::size_t HexRunLength(std::wstring_view text);

// Wholly hexadecimal digits of `algorithm`'s length: its digest.
std::optional<ReferenceDigest> DigestOf(std::size_t algorithm, std::wstring_view digits);

// Wholly hexadecimal digits of some digest's length, its algorithm left to
// the length.
std::optional<ReferenceDigest> DigestOfAnyAlgorithm(std::wstring_view digits);

// A file's name as coreutils escapes it in a line that starts with a
// backslash: "\\" for a backslash, "\n" for a line break, "\r" for a
// carriage return. Nothing for any other escape or a lone backslash.
std::optional<std::wstring> Unescaped(std::wstring_view name);

// A list of `entries`; no reference when there are none.
Reference ListReference(std::vector<ReferenceDigest> entries);

}  // namespace tessavel
