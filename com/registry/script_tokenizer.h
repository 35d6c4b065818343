// Splits an expanded registry script into its tokens, one at a time.
//
// White space of any kind separates tokens and carries no meaning. "{", "}"
// and "=" are tokens of their own, and so is a single-quoted string, in which
// two quotes stand for one. Everything else is a bare word: a run of
// characters other than white space, braces, quotes and "=". A braced word
// such as {0231F1B0-7198-4951-9750-FB241BF138A4} is one bare word when the
// braces hug it, since key names take that form; a brace that opens or closes
// a block therefore stands apart from the names around it.
#pragma once

#include <cstddef>
#include <string>

#include "com/registry/script_expansion.h"

namespace tessavel::com {

enum class TokenKind {
  End,
  OpenBrace,
  CloseBrace,
  Equals,
  Bare,
  Quoted,   // text holds the content, the doubled quotes made single
  Invalid,  // text holds why: a quote that is never closed
};

struct Token {
  TokenKind kind = TokenKind::End;
  std::wstring text;
  unsigned line = 0;
};

class ScriptTokenizer {
 public:
  explicit ScriptTokenizer(const ExpandedScript& script) : m_script(script) {}

  Token Next();
  const Token& Peek();

 private:
  Token Read();
  Token ReadQuoted(unsigned line);
  std::size_t EndOfBareWord(std::size_t from) const;

  const ExpandedScript& m_script;
  std::size_t m_position = 0;
  bool m_peeked = false;
  Token m_lookahead;
};

}  // namespace tessavel::com
