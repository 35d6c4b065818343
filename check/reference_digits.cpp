/*
 * Makes digests out of text for the readers of the separate forms, undoes the escapes in names and
 * wraps entries as a list. Both digest makers ask that the length fit and that the hexadecimal run
 * cover the whole text, then leave the path empty for the caller to fill in.
 */
#include "check/reference_digits.h"

#include "check/ascii_case.h"

namespace tessavel {

namespace {

std::wstring UppercaseDigits(std::wstring_view digits) {
  std::wstring upper(digits);
  for (wchar_t& c : upper) c = AsciiUpper(c);
  return upper;
}

}  // namespace

bool IsHexDigit(wchar_t c) {
  return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

std::size_t HexRunLength(std::wstring_view text) {
  std::size_t length = 0;
  while (length < text.size() && IsHexDigit(text[length])) ++length;
  return length;
}

std::optional<ReferenceDigest> DigestOf(std::size_t algorithm, std::wstring_view digits) {
  if (digits.size() != AlgorithmDigestLength(algorithm) || HexRunLength(digits) != digits.size()) {
    return std::nullopt;
  }
  return ReferenceDigest{{}, UppercaseDigits(digits), AlgorithmBit(algorithm)};
}

std::optional<ReferenceDigest> DigestOfAnyAlgorithm(std::wstring_view digits) {
  const AlgorithmSet algorithms = AlgorithmsOfLength(digits.size());
  if (algorithms == 0 || HexRunLength(digits) != digits.size()) return std::nullopt;
  // The set may hold several algorithms: 64 digits stay open to both RIPEMD-256 and SHA-256.
  return ReferenceDigest{{}, UppercaseDigits(digits), algorithms};
}

std::optional<std::wstring> Unescaped(std::wstring_view name) {
  std::wstring plain;
  plain.reserve(name.size());
  for (std::size_t at = 0; at < name.size(); ++at) {
    if (name[at] != L'\\') {
      plain += name[at];
      continue;
    }
    // Steps onto the character after the backslash; a name that ends here has none to read.
    if (++at == name.size()) return std::nullopt;
    switch (name[at]) {
      case L'\\': plain += L'\\'; break;
      case L'n': plain += L'\n'; break;
      case L'r': plain += L'\r'; break;
      default: return std::nullopt;
    }
  }
  return plain;
}

Reference ListReference(std::vector<ReferenceDigest> entries) {
  Reference reference;
  // The form stays kNone, by which ReadReference knows to try the next form.
  if (entries.empty()) return reference;
  reference.form = Reference::Form::kList;
  reference.digests = std::move(entries);
  return reference;
}

}  // namespace tessavel
