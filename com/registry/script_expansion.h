// The first stage of reading a registry script: every %NAME% is replaced by
// its value before the text is parsed, so a value may stand anywhere in the
// text, also inside quotes. Parse errors must still name the line of the
// script as written, so the expanded text remembers where its lines began.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "com/registry/replacement.h"
#include "com/registry/script_parse_error.h"

namespace tessavel::com {

class ExpandedScript {
 public:
  const std::wstring& Text() const { return m_text; }

  // The line of the original script that the character at this position of
  // the expanded text came from; an inserted value counts as the line of its
  // %NAME%, whatever line breaks it holds.
  unsigned LineAt(std::size_t position) const;

 private:
  friend bool ExpandReplacements(const std::wstring&, const Replacements&, ExpandedScript&,
                                 ScriptParseError&);

  std::wstring m_text;
  std::vector<std::size_t> m_originalLineBreaks;  // positions in m_text, ascending
};

// "%%" stands for one "%". A name that was not given, and a "%" without a
// closing "%" on the same line, are errors: passing them through would write
// a path or an identifier into the registry that nobody meant.
bool ExpandReplacements(const std::wstring& script, const Replacements& replacements,
                        ExpandedScript& expanded, ScriptParseError& error);

}  // namespace tessavel::com
