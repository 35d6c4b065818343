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
  if (peeked_) {
    peeked_ = false;
    return std::move(lookahead_);
  }
  return Read();
}

const Token& ScriptTokenizer::Peek() {
  if (!peeked_) {
    lookahead_ = Read();
    peeked_ = true;
  }
  return lookahead_;
}

std::size_t ScriptTokenizer::EndOfBareWord(std::size_t from) const {
  const std::wstring& text = script_.Text();
  while (from < text.size() && IsWordCharacter(text[from])) ++from;
  return from;
}

Token ScriptTokenizer::Read() {
  const std::wstring& text = script_.Text();
  while (position_ < text.size() && IsWhiteSpace(text[position_])) ++position_;
  const unsigned line = script_.LineAt(position_);
  if (position_ == text.size()) return {TokenKind::End, L"", line};

  const std::size_t start = position_;
  switch (text[start]) {
    case L'{': {
      const std::size_t wordEnd = EndOfBareWord(start + 1);
      if (wordEnd > start + 1 && wordEnd < text.size() && text[wordEnd] == L'}') {
        position_ = wordEnd + 1;
        return {TokenKind::Bare, text.substr(start, position_ - start), line};
      }
      ++position_;
      return {TokenKind::OpenBrace, L"{", line};
    }
    case L'}':
      ++position_;
      return {TokenKind::CloseBrace, L"}", line};
    case L'=':
      ++position_;
      return {TokenKind::Equals, L"=", line};
    case L'\'':
      ++position_;
      return ReadQuoted(line);
    default:
      position_ = EndOfBareWord(start);
      return {TokenKind::Bare, text.substr(start, position_ - start), line};
  }
}

Token ScriptTokenizer::ReadQuoted(unsigned line) {
  const std::wstring& text = script_.Text();
  std::wstring content;
  while (position_ < text.size()) {
    const wchar_t c = text[position_++];
    if (c != L'\'') {
      content.push_back(c);
    } else if (position_ < text.size() && text[position_] == L'\'') {
      content.push_back(L'\'');
      ++position_;
    } else {
      return {TokenKind::Quoted, std::move(content), line};
    }
  }
  return {TokenKind::Invalid, L"the quote opened here is never closed", line};
}

}  // namespace tessavel::com
