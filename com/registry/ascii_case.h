// Script words and replacement names are ASCII; comparing them must not
// depend on the locale the registrar happens to run under.
#pragma once

#include <algorithm>
#include <string_view>

namespace tessavel::com {

inline wchar_t FoldAsciiCase(wchar_t c) {
  return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

inline bool EqualIgnoringAsciiCase(std::wstring_view a, std::wstring_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
           return FoldAsciiCase(x) == FoldAsciiCase(y);
         });
}

}  // namespace tessavel::com
