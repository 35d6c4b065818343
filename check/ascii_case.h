// Case-insensitive comparison of the ASCII words checksum texts are made of
// (algorithm names, list names, hexadecimal digits): only A-Z fold, so no
// locale and no other letter takes part.
#pragma once

#include <cstddef>
#include <string_view>

namespace tessavel {

inline wchar_t AsciiUpper(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

inline bool EqualsIgnoringAsciiCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

}  // namespace tessavel
