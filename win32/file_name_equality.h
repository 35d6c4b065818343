// Whether two file names name the same file, as Windows compares them.
#pragma once

#include <string_view>

namespace tessavel {

// True when `a` and `b` are equal the way NTFS and the Win32 file functions
// match names: ordinal, with case ignored by the system's own uppercase table
// ("abc.TXT" is "ABC.txt", "É" is "é"), independent of the user's locale, and
// without any folding the file system does not do ("ß" is not "SS", a
// composed "é" is not "e" and a combining accent). Never throws.
bool FileNamesEqual(std::wstring_view a, std::wstring_view b) noexcept;

}  // namespace tessavel
