// The two conversions between the system's wide text and the narrow text of
// the digest library's names and digits.
#pragma once

#include <string>

namespace tessavel {

// One narrow character per UTF-16 code unit, through the global locale's
// ctype facet; a unit the locale cannot render as one character becomes '_'.
std::string NarrowString(const std::wstring& text);

// One UTF-16 code unit per narrow character, through the global locale.
std::wstring WidenString(const std::string& text);

}  // namespace tessavel
