// The lines of a reference's text, as every form of it is read line by line.
#pragma once

#include <cstddef>
#include <string_view>

#include "check/copied_text.h"

namespace tessavel {

inline bool IsAsciiWhiteSpace(wchar_t c) {
  return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f';
}

inline std::wstring_view AsciiTrimmed(std::wstring_view text) {
  while (!text.empty() && IsAsciiWhiteSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsAsciiWhiteSpace(text.back())) text.remove_suffix(1);
  return text;
}

inline bool IsBlank(std::wstring_view line) { return AsciiTrimmed(line).empty(); }

// Calls `take(line)` with each line of `text`, without its line end (LF or
// CR LF) and without what copying left at its ends (copied_text.h; spaces
// and tabs stay). Stops as soon as `take` gives false, and gives that line's
// number, counted from 1; 0 when `take` took every line.
template <typename Take>
std::size_t EachLine(std::wstring_view text, Take take) {
  std::size_t number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find(L'\n');
    const std::wstring_view line = TrimmedCopiedText(text.substr(0, end), true);
    text.remove_prefix(end == std::wstring_view::npos ? text.size() : end + 1);
    if (!take(line)) return number;
  }
  return 0;
}

}  // namespace tessavel
