// What copying leaves around a text: a web page's no-break spaces and
// zero-width spaces, an editor's byte order mark, a console's padding.
#pragma once

#include <string_view>

namespace tessavel {

// Unicode's white space and format characters (U+00A0, U+2000 to U+200B,
// U+202F, U+3000, U+FEFF and their kin), the ASCII ones included.
bool IsWhiteSpaceOrFormat(char32_t c);

// `text` (UTF-16 units; a surrogate pair is taken as its one character)
// without such characters at either end. With `keepSpacesAndTabs`, ASCII
// spaces and tabs stay where they are: at the end of a list's line they
// may be part of a file's name.
std::wstring_view TrimmedCopiedText(std::wstring_view text, bool keepSpacesAndTabs);

}  // namespace tessavel
