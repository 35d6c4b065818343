// The order of the file list: plain lexicographic order of UTF-16 code units.
#pragma once

#include <string>
#include <vector>

namespace tessavel {

// True when `left` comes before `right`, comparing code unit by code unit as
// unsigned 16-bit numbers: case-sensitive, blind to path components, to code
// points (a surrogate unit sorts by its own value) and to the locale.
bool PrecedesInCodeUnitOrder(const std::wstring& left, const std::wstring& right) noexcept;

// Sorts ascending by PrecedesInCodeUnitOrder.
void SortInCodeUnitOrder(std::vector<std::wstring>& paths);

}  // namespace tessavel
