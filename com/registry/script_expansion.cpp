/*
 * Copies a script with the replacement values put in, and maps positions in the copy back to lines
 * of the original. A single pass builds the copy and records where each original line break lands;
 * line lookups then search those positions. Inserted values are not scanned, so a line break
 * inside one is not recorded.
 */
#include "com/registry/script_expansion.h"

#include <algorithm>

#include "com/registry/ascii_case.h"

namespace tessavel::com {
namespace {

const Replacement* FindReplacement(const Replacements& replacements, const std::wstring& name) {
  auto found = std::find_if(replacements.begin(), replacements.end(),
                            [&](const Replacement& r) { return EqualIgnoringAsciiCase(r.name, name); });
  return found == replacements.end() ? nullptr : &*found;
}

}  // namespace

unsigned ExpandedScript::LineAt(std::size_t position) const {
  auto breaksBefore = std::lower_bound(m_originalLineBreaks.begin(), m_originalLineBreaks.end(), position);
  return 1 + static_cast<unsigned>(breaksBefore - m_originalLineBreaks.begin());
}

bool ExpandReplacements(const std::wstring& script, const Replacements& replacements,
                        ExpandedScript& expanded, ScriptParseError& error) {
  expanded = ExpandedScript();
  expanded.m_text.reserve(script.size());
  unsigned line = 1;
  std::size_t position = 0;
  while (position < script.size()) {
    const wchar_t c = script[position];
    if (c == L'\n') {
      expanded.m_originalLineBreaks.push_back(expanded.m_text.size());
      ++line;
    }
    if (c != L'%') {
      expanded.m_text.push_back(c);
      ++position;
      continue;
    }
    // For "%%" the close is the very next character, which leaves an empty name.
    const std::size_t close = script.find_first_of(L"%\n", position + 1);
    if (close == std::wstring::npos || script[close] != L'%') {
      error = {line, L"'%' has no closing '%' on its line"};
      return false;
    }
    const std::wstring name = script.substr(position + 1, close - position - 1);
    if (name.empty()) {
      expanded.m_text.push_back(L'%');
    } else if (const Replacement* replacement = FindReplacement(replacements, name)) {
      expanded.m_text += replacement->value;
    } else {
      error = {line, L"unknown replacement %" + name + L"%"};
      return false;
    }
    position = close + 1;
  }
  return true;
}

}  // namespace tessavel::com
