// The file names checksum tools give their lists, and the algorithm each
// implies for lines that carry no algorithm's name.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace tessavel {

// The algorithm (its place in the report's order) of a list named
// MD5SUMS ... SHA512SUMS or *.md5 ... *.sha512, in any case; nothing for any
// other name. A full path is taken by its last component.
std::optional<std::size_t> AlgorithmOfListName(std::wstring_view fileName);

}  // namespace tessavel
