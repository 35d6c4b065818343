/*
 * Turns script text into tokens on demand, with one token of lookahead. Read skips white space,
 * notes the line and chooses the token by its first character, leaving quoted strings to
 * ReadQuoted. Next and Peek share the lookahead: a peeked token stays put until Next moves it out.
 * The position only moves forward, so once the text is used up, by an unclosed quote too, further
 * reads give End.
 */
#include "com/registry/script_tokenizer.h"

#include <utility>

namespace tessavel::com {
namespace {

bool IsWhiteSpace(wchar_t c) {
  return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f';
}

bool IsWordCharacter(wchar_t c) {
  return !IsWhiteSpace(c) && c != L'{' && c != L'}' && c != L'\'' && c != L'=';
}

}  // namespace

Token ScriptTokenizer::Next() {
  if (m_peeked) {
    m_peeked = false;
    return std::move(m_lookahead);
  }
  return Read();
}

const Token& ScriptTokenizer::Peek() {
  if (!m_peeked) {
    m_lookahead = Read();
    m_peeked = true;
  }
  return m_lookahead;
}

std::size_t ScriptTokenizer::EndOfBareWord(std::size_t from) const {
  const std::wstring& text = m_script.Text();
  while (from < text.size() && IsWordCharacter(text[from])) ++from;
  return from;
}

Token ScriptTokenizer::Read() {
  const std::wstring& text = m_script.Text();
  while (m_position < text.size() && IsWhiteSpace(text[m_position])) ++m_position;
  const unsigned line = m_script.LineAt(m_position);
  if (m_position == text.size()) return {TokenKind::End, L"", line};

  const std::size_t start = m_position;
  switch (text[start]) {
    case L'{': {
      // In {A-B} the word stops at the closing brace and all five characters form one Bare token.
      // In {A B} it stops at the space, so the brace is returned alone and A comes next; {} has no
      // word and gives two brace tokens.
      const std::size_t wordEnd = EndOfBareWord(start + 1);
      if (wordEnd > start + 1 && wordEnd < text.size() && text[wordEnd] == L'}') {
        m_position = wordEnd + 1;
        return {TokenKind::Bare, text.substr(start, m_position - start), line};
      }
      ++m_position;
      return {TokenKind::OpenBrace, L"{", line};
    }
    case L'}':
      ++m_position;
      return {TokenKind::CloseBrace, L"}", line};
    case L'=':
      ++m_position;
      return {TokenKind::Equals, L"=", line};
    case L'\'':
      ++m_position;
      return ReadQuoted(line);
    default:
      m_position = EndOfBareWord(start);
      return {TokenKind::Bare, text.substr(start, m_position - start), line};
  }
}

Token ScriptTokenizer::ReadQuoted(unsigned line) {
  const std::wstring& text = m_script.Text();
  std::wstring content;
  while (m_position < text.size()) {
    const wchar_t c = text[m_position++];
    if (c != L'\'') {
      content.push_back(c);
    } else if (m_position < text.size() && text[m_position] == L'\'') {
      // In 'it''s' the second quote is followed by a third, so one quote is kept and both are
      // consumed.
      content.push_back(L'\'');
      ++m_position;
    } else {
      return {TokenKind::Quoted, std::move(content), line};
    }
  }
  return {TokenKind::Invalid, L"the quote opened here is never closed", line};
}

}  // namespace tessavel::com
