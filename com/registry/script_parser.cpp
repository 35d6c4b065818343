/*
 * Turns script text into a tree by recursive descent. Replacements are expanded first, then the
 * tokens are read in order: a root block parses its entries, and an entry that is a key parses its
 * own block through the same method. Whichever method finds a mistake records it and returns
 * false, and its callers return false in turn without going on, so the first mistake is the one
 * reported. The caller receives a tree only when the whole text has parsed.
 */
#include "com/registry/script_parser.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

#include "com/registry/ascii_case.h"
#include "com/registry/script_expansion.h"
#include "com/registry/script_tokenizer.h"

namespace tessavel::com {
namespace {

bool IsWord(const Token& token, std::wstring_view word) {
  return token.kind == TokenKind::Bare && EqualIgnoringAsciiCase(token.text, word);
}

// The other roots a script could name. Refusing them by name says why the
// script is wrong, rather than that HKLM is not a word at all.
bool IsOtherRootName(const Token& token) {
  constexpr std::wstring_view kOtherRoots[] = {
      L"HKLM", L"HKEY_LOCAL_MACHINE", L"HKCU", L"HKEY_CURRENT_USER", L"HKU", L"HKEY_USERS",
      L"HKCC", L"HKEY_CURRENT_CONFIG", L"HKPD", L"HKEY_PERFORMANCE_DATA", L"HKDD", L"HKEY_DYN_DATA"};
  return std::any_of(std::begin(kOtherRoots), std::end(kOtherRoots),
                     [&](std::wstring_view root) { return IsWord(token, root); });
}

bool IsRemovalWord(const Token& token) { return IsWord(token, L"NoRemove") || IsWord(token, L"ForceRemove"); }

// Looser than IsKeyName: after 'val' the position alone marks the name, so val val = s 'x' gives a
// value called val.
bool IsName(const Token& token) { return token.kind == TokenKind::Bare || token.kind == TokenKind::Quoted; }

// HKCR and s are not excluded: they have a meaning only at other places in the script, so they can
// name keys without quotes.
bool IsKeyName(const Token& token) {
  return token.kind == TokenKind::Quoted ||
         (token.kind == TokenKind::Bare && !IsRemovalWord(token) && !IsWord(token, L"val"));
}

// For an Invalid token the result goes unused, because Fail reports the token's own text instead.
std::wstring Describe(const Token& token) {
  switch (token.kind) {
    case TokenKind::End:
      return L"the end of the script";
    case TokenKind::Quoted:
      return L"the quoted text '" + token.text + L"'";
    default:
      return L"'" + token.text + L"'";
  }
}

// Good for one ParseScript call, which uses up the tokens. The error object belongs to the caller,
// must outlive the parser and is written only by Fail.
class ScriptParser {
 public:
  ScriptParser(const ExpandedScript& text, ScriptParseError& error) : m_tokens(text), m_error(error) {}

  bool ParseScript(RegistryScript& script) {
    for (Token token = m_tokens.Next(); token.kind != TokenKind::End; token = m_tokens.Next()) {
      RootBlock block;
      if (!ParseRootBlock(token, block)) return false;
      script.blocks.push_back(std::move(block));
    }
    return true;
  }

 private:
  // The result is always false, so a caller can record the error and give up in one return
  // statement.
  bool Fail(const Token& at, std::wstring message) {
    // An unclosed quote is the first thing wrong, whatever the parser expected there.
    m_error = at.kind == TokenKind::Invalid ? ScriptParseError{at.line, at.text}
                                           : ScriptParseError{at.line, std::move(message)};
    return false;
  }

  bool ParseRootBlock(const Token& root, RootBlock& block) {
    if (!IsWord(root, L"HKCR") && !IsWord(root, L"HKEY_CLASSES_ROOT")) {
      if (IsOtherRootName(root)) {
        return Fail(root, L"the root key " + Describe(root) + L" is not supported: scripts write under HKCR only");
      }
      return Fail(root, L"expected a root key such as HKCR, found " + Describe(root));
    }
    const Token open = m_tokens.Next();
    if (open.kind != TokenKind::OpenBrace) {
      return Fail(open, L"expected '{' after " + root.text + L", found " + Describe(open));
    }
    // Depth counts key levels: in HKCR { A { B } }, A is parsed at depth 1 and B at depth 2.
    return ParseEntries(nullptr, block.keys, open, 1);
  }

  // The entries of a block up to its closing brace. owner is null in a root
  // block, where value entries have no key to belong to.
  bool ParseEntries(ScriptKey* owner, std::vector<ScriptKey>& keys, const Token& open, unsigned depth) {
    for (;;) {
      Token token = m_tokens.Next();
      if (token.kind == TokenKind::CloseBrace) return true;
      // Reported at the opening brace, because the line where the text ends would not show which
      // block was left open.
      if (token.kind == TokenKind::End) return Fail(open, L"this '{' is never closed by a '}'");
      if (IsWord(token, L"val")) {
        if (owner == nullptr) return Fail(token, L"a value entry needs an enclosing key, not the root");
        ScriptValue value;
        if (!ParseValueEntry(value)) return false;
        owner->values.push_back(std::move(value));
        continue;
      }
      ScriptKey key;
      if (!ParseKeyEntry(std::move(token), key, depth)) return false;
      keys.push_back(std::move(key));
    }
  }

  bool ParseValueEntry(ScriptValue& value) {
    Token name = m_tokens.Next();
    if (!IsName(name)) return Fail(name, L"expected a value name after 'val', found " + Describe(name));
    const Token equals = m_tokens.Next();
    if (equals.kind != TokenKind::Equals) {
      return Fail(equals, L"expected '=' after the value name '" + name.text + L"', found " + Describe(equals));
    }
    value.name = std::move(name.text);
    return ParseTypedData(value.data);
  }

  // The token is the first of the entry, already read by ParseEntries. On success the next unread
  // token is the one after the entry.
  bool ParseKeyEntry(Token token, ScriptKey& key, unsigned depth) {
    if (IsWord(token, L"NoRemove") || IsWord(token, L"ForceRemove")) {
      key.removal = IsWord(token, L"NoRemove") ? KeyRemoval::NoRemove : KeyRemoval::ForceRemove;
      const std::wstring word = token.text;
      token = m_tokens.Next();
      if (!IsKeyName(token)) return Fail(token, L"expected a key name after " + word + L", found " + Describe(token));
    }
    if (!IsKeyName(token)) return Fail(token, L"expected a key name, 'val' or '}', found " + Describe(token));
    // RegOpenKeyExW takes an empty name to mean the parent itself, so unregistration would act on
    // the wrong key.
    if (token.text.empty()) return Fail(token, L"a key name may not be empty");
    if (token.text.find(L'\\') != std::wstring::npos) {
      return Fail(token, L"the key name " + Describe(token) + L" may not contain '\\': nest one key per level");
    }
    // A key at depth 512 passes and one at 513 fails. Testing before the descent bounds the
    // recursion here, and with it that of the applier, which goes one call deeper for each key
    // level.
    if (depth > kMaximumKeyNesting) return Fail(token, L"keys are nested deeper than the registry allows");
    key.name = std::move(token.text);

    // The value and the block are both optional, so the next token is only peeked at. In { A B }
    // the B stays unread for ParseEntries, which makes it a sibling of A.
    if (m_tokens.Peek().kind == TokenKind::Equals) {
      m_tokens.Next();
      std::wstring data;
      if (!ParseTypedData(data)) return false;
      // Set only when an '=' was there: A = s '' writes an empty default value, while a plain A
      // leaves the default value alone.
      key.defaultValue = std::move(data);
    }
    if (m_tokens.Peek().kind == TokenKind::OpenBrace) {
      const Token open = m_tokens.Next();
      // The key is still the local of the calling ParseEntries and joins its parent's list only
      // after this returns, so the pointer and the reference to its subkeys stay valid throughout.
      return ParseEntries(&key, key.subkeys, open, depth + 1);
    }
    return true;
  }

  // "s 'DATA'" after an "=".
  bool ParseTypedData(std::wstring& data) {
    const Token type = m_tokens.Next();
    if (!IsWord(type, L"s")) {
      // A bare word here is taken as an attempt at another type and gets its own message; other
      // tokens mean that the type was left out.
      if (type.kind == TokenKind::Bare) {
        return Fail(type, L"the value type " + Describe(type) + L" is not supported: only s (REG_SZ) is");
      }
      return Fail(type, L"expected the value type s after '=', found " + Describe(type));
    }
    Token text = m_tokens.Next();
    if (text.kind != TokenKind::Quoted) {
      return Fail(text, L"expected quoted text after the type s, found " + Describe(text));
    }
    data = std::move(text.text);
    return true;
  }

  ScriptTokenizer m_tokens;
  ScriptParseError& m_error;
};

}  // namespace

bool ParseRegistryScript(const std::wstring& text, const Replacements& replacements,
                         RegistryScript& script, ScriptParseError& error) {
  // Cleared before anything can fail, so a script object used earlier does not keep its old tree.
  // Parsing then fills a separate tree, which keeps a half-read one from reaching the caller.
  script = RegistryScript();
  ExpandedScript expanded;
  if (!ExpandReplacements(text, replacements, expanded, error)) return false;
  RegistryScript parsed;
  if (!ScriptParser(expanded, error).ParseScript(parsed)) return false;
  script = std::move(parsed);
  return true;
}

}  // namespace tessavel::com
