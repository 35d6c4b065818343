/*
 * Strips white space and format characters from both ends of a text by narrowing a view, so
 * nothing is copied and the result is valid only as long as the caller's text. Each end is walked
 * one character at a time, a surrogate pair being joined before it is looked up in a table of
 * ranges. The walk stops at the first character that stays.
 */
#include "check/copied_text.h"

namespace tessavel {

namespace {

struct Range {
  char32_t first;
  char32_t last;
};

// White_Space and the general category Cf, Unicode 15.
constexpr Range kWhiteSpaceOrFormat[] = {
    {0x0009, 0x000D}, {0x0020, 0x0020}, {0x0085, 0x0085}, {0x00A0, 0x00A0}, {0x00AD, 0x00AD},
    {0x0600, 0x0605}, {0x061C, 0x061C}, {0x06DD, 0x06DD}, {0x070F, 0x070F}, {0x0890, 0x0891},
    {0x08E2, 0x08E2}, {0x1680, 0x1680}, {0x180E, 0x180E}, {0x2000, 0x200F}, {0x2028, 0x202F},
    {0x205F, 0x2064}, {0x2066, 0x206F}, {0x3000, 0x3000}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB},
    {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},
    {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
};

bool IsHighSurrogate(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(wchar_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

char32_t PairValue(wchar_t high, wchar_t low) {
  // For U+E0001, stored as 0xDB40 0xDC01: 0x340 << 10 is 0xD0000, and adding 0x10000 and 1 gives
  // 0xE0001.
  return 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
}

bool Trims(char32_t c, bool keepSpacesAndTabs) {
  if (keepSpacesAndTabs && (c == U' ' || c == U'\t')) return false;
  return IsWhiteSpaceOrFormat(c);
}

}  // namespace

bool IsWhiteSpaceOrFormat(char32_t c) {
  for (const Range& range : kWhiteSpaceOrFormat) {
    // The ranges ascend without overlap, so the first one that starts past c ends the search; a
    // new range must keep that order.
    if (c < range.first) return false;
    if (c <= range.last) return true;
  }
  return false;
}

std::wstring_view TrimmedCopiedText(std::wstring_view text, bool keepSpacesAndTabs) {
  // Most lines begin and end in printable ASCII: nothing to look up.
  const auto printable = [](wchar_t c) { return c > L' ' && c < 0x7F; };
  if (!text.empty() && printable(text.front()) && printable(text.back())) return text;
  while (!text.empty()) {
    const bool pair = text.size() >= 2 && IsHighSurrogate(text[0]) && IsLowSurrogate(text[1]);
    // A surrogate without its partner is looked up by its own value, which no range covers, so
    // trimming stops there.
    const char32_t c = pair ? PairValue(text[0], text[1]) : static_cast<char32_t>(text[0]);
    if (!Trims(c, keepSpacesAndTabs)) break;
    text.remove_prefix(pair ? 2 : 1);
  }
  while (!text.empty()) {
    const std::size_t last = text.size() - 1;
    // From this end the low half is met first, and the high half is sought before it.
    const bool pair = last >= 1 && IsLowSurrogate(text[last]) && IsHighSurrogate(text[last - 1]);
    const char32_t c = pair ? PairValue(text[last - 1], text[last]) : static_cast<char32_t>(text[last]);
    if (!Trims(c, keepSpacesAndTabs)) break;
    text.remove_suffix(pair ? 2 : 1);
  }
  return text;
}

}  // namespace tessavel
