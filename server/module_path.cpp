#include "server/module_path.h"

namespace tessavel {

std::wstring QuoteForScript(const std::wstring& text) {
  std::wstring quoted;
  quoted.reserve(text.size() + 2);
  for (wchar_t c : text) {
    quoted += c;
    if (c == L'\'') quoted += L'\'';
  }
  return quoted;
}

}  // namespace tessavel
