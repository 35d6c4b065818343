#include "digest/string_conversion.h"

#include <locale>

namespace tessavel {
namespace {

// The facet of whatever locale is global at the time of the call; the system
// never sets the global locale itself.
const std::ctype<wchar_t>& GlobalWideCtype() {
  return std::use_facet<std::ctype<wchar_t>>(std::locale());
}

}  // namespace

std::string NarrowString(const std::wstring& text) {
  std::string narrow(text.size(), '\0');
  GlobalWideCtype().narrow(text.data(), text.data() + text.size(), '_', &narrow[0]);
  return narrow;
}

std::wstring WidenString(const std::string& text) {
  std::wstring wide(text.size(), L'\0');
  GlobalWideCtype().widen(text.data(), text.data() + text.size(), &wide[0]);
  return wide;
}

}  // namespace tessavel
