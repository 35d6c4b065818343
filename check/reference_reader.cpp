#include "check/reference_reader.h"

#include <optional>

#include "check/ascii_case.h"
#include "check/checksum_list_name.h"

namespace tessavel {

namespace {

// The line the report writes under a file it could not read.
constexpr std::wstring_view kUnreadableLine = L"The file could not be read.";

bool IsWhiteSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f'; }

bool IsHexDigit(wchar_t c) {
  return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

std::wstring_view Trimmed(std::wstring_view text) {
  while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool IsBlank(std::wstring_view line) { return Trimmed(line).empty(); }

std::size_t HexRunLength(std::wstring_view text) {
  std::size_t length = 0;
  while (length < text.size() && IsHexDigit(text[length])) ++length;
  return length;
}

std::wstring UppercaseDigits(std::wstring_view digits) {
  std::wstring upper(digits);
  for (wchar_t& c : upper) c = AsciiUpper(c);
  return upper;
}

// Wholly hexadecimal digits of `algorithm`'s length: its digest.
std::optional<ReferenceDigest> DigestOf(std::size_t algorithm, std::wstring_view digits) {
  if (digits.size() != AlgorithmDigestLength(algorithm) || HexRunLength(digits) != digits.size()) {
    return std::nullopt;
  }
  return ReferenceDigest{{}, UppercaseDigits(digits), AlgorithmBit(algorithm)};
}

// Wholly hexadecimal digits of some digest's length, its algorithm left to
// the length.
std::optional<ReferenceDigest> DigestOfAnyAlgorithm(std::wstring_view digits) {
  const AlgorithmSet algorithms = AlgorithmsOfLength(digits.size());
  if (algorithms == 0 || HexRunLength(digits) != digits.size()) return std::nullopt;
  return ReferenceDigest{{}, UppercaseDigits(digits), algorithms};
}

// "HEX" or "ALG: HEX", where ALG is any spelling of a name that the
// digest's length agrees with.
std::optional<ReferenceDigest> ReadOneDigest(std::wstring_view text) {
  text = Trimmed(text);
  const std::size_t colon = text.find(L": ");
  if (colon == std::wstring_view::npos) return DigestOfAnyAlgorithm(text);
  const std::optional<std::size_t> algorithm = AlgorithmNamed(text.substr(0, colon));
  if (!algorithm) return std::nullopt;
  return DigestOf(*algorithm, text.substr(colon + 2));
}

// The name of an escaped line as coreutils escapes it: "\\" for a
// backslash, "\n" for a line break, "\r" for a carriage return.
std::optional<std::wstring> Unescaped(std::wstring_view name) {
  std::wstring plain;
  plain.reserve(name.size());
  for (std::size_t at = 0; at < name.size(); ++at) {
    if (name[at] != L'\\') {
      plain += name[at];
      continue;
    }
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

std::optional<std::wstring> NameOfLine(std::wstring_view name, bool escaped) {
  if (name.empty()) return std::nullopt;
  if (escaped) return Unescaped(name);
  return std::wstring(name);
}

// "HEX  name" or "HEX *name".
std::optional<ReferenceDigest> ReadUntaggedLine(std::wstring_view line, std::optional<std::size_t> listAlgorithm) {
  const bool escaped = !line.empty() && line.front() == L'\\';
  if (escaped) line.remove_prefix(1);
  const std::size_t digitCount = HexRunLength(line);
  if (line.size() < digitCount + 2 || line[digitCount] != L' ' ||
      (line[digitCount + 1] != L' ' && line[digitCount + 1] != L'*')) {
    return std::nullopt;
  }
  std::optional<ReferenceDigest> digest;
  if (listAlgorithm && AlgorithmDigestLength(*listAlgorithm) == digitCount) {
    digest = DigestOf(*listAlgorithm, line.substr(0, digitCount));
  } else {
    digest = DigestOfAnyAlgorithm(line.substr(0, digitCount));
  }
  if (!digest) return std::nullopt;
  std::optional<std::wstring> name = NameOfLine(line.substr(digitCount + 2), escaped);
  if (!name) return std::nullopt;
  digest->path = std::move(*name);
  return digest;
}

// "ALG (name) = HEX". The name may itself hold ") = ": the last one ends it.
std::optional<ReferenceDigest> ReadTaggedLine(std::wstring_view line) {
  const bool escaped = !line.empty() && line.front() == L'\\';
  if (escaped) line.remove_prefix(1);
  const std::size_t open = line.find(L" (");
  const std::size_t close = line.rfind(L") = ");
  if (open == std::wstring_view::npos || close == std::wstring_view::npos || close < open + 2) return std::nullopt;
  const std::optional<std::size_t> algorithm = AlgorithmNamed(line.substr(0, open));
  if (!algorithm) return std::nullopt;
  std::optional<ReferenceDigest> digest = DigestOf(*algorithm, line.substr(close + 4));
  if (!digest) return std::nullopt;
  std::optional<std::wstring> name = NameOfLine(line.substr(open + 2, close - open - 2), escaped);
  if (!name) return std::nullopt;
  digest->path = std::move(*name);
  return digest;
}

// Calls `take` with each line of `text` that is not blank, without its line
// end (LF or CR LF); stops, and gives false, as soon as `take` does.
template <typename Take>
bool EachLine(std::wstring_view text, Take take) {
  while (!text.empty()) {
    const std::size_t end = text.find(L'\n');
    std::wstring_view line = text.substr(0, end);
    text.remove_prefix(end == std::wstring_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == L'\r') line.remove_suffix(1);
    if (!IsBlank(line) && !take(line)) return false;
  }
  return true;
}

std::vector<ReferenceDigest> ReadChecksumLines(std::wstring_view text, std::wstring_view listName) {
  const std::optional<std::size_t> listAlgorithm = AlgorithmOfListName(listName);
  std::vector<ReferenceDigest> entries;
  const bool whole = EachLine(text, [&](std::wstring_view line) {
    std::optional<ReferenceDigest> entry = ReadUntaggedLine(line, listAlgorithm);
    if (!entry) entry = ReadTaggedLine(line);
    if (!entry) return false;
    entries.push_back(std::move(*entry));
    return true;
  });
  if (!whole) entries.clear();
  return entries;
}

// "SHA-256: HEX" with the report's own name for it.
std::optional<ReferenceDigest> ReadReportDigestLine(std::wstring_view line) {
  const std::size_t colon = line.find(L": ");
  if (colon == std::wstring_view::npos) return std::nullopt;
  const std::optional<std::size_t> algorithm = AlgorithmOfReportName(line.substr(0, colon));
  if (!algorithm) return std::nullopt;
  return DigestOf(*algorithm, line.substr(colon + 2));
}

// Tessavel's clipboard text: a name, then its digest lines or the line that
// says it could not be read, file after file.
std::vector<ReferenceDigest> ReadReportText(std::wstring_view text) {
  enum class Expecting { kName, kFirstDigestLine, kDigestLineOrName };
  Expecting expecting = Expecting::kName;
  std::wstring name;
  std::vector<ReferenceDigest> entries;
  const bool whole = EachLine(text, [&](std::wstring_view line) {
    std::optional<ReferenceDigest> digest = ReadReportDigestLine(line);
    if (digest) {
      if (expecting == Expecting::kName) return false;
      digest->path = name;
      entries.push_back(std::move(*digest));
      expecting = Expecting::kDigestLineOrName;
    } else if (line == kUnreadableLine) {
      if (expecting != Expecting::kFirstDigestLine) return false;
      expecting = Expecting::kName;
    } else {
      if (expecting == Expecting::kFirstDigestLine) return false;
      name = line;
      expecting = Expecting::kFirstDigestLine;
    }
    return true;
  });
  if (!whole || expecting == Expecting::kFirstDigestLine) entries.clear();
  return entries;
}

}  // namespace

Reference ReadReference(std::wstring_view text, std::wstring_view listName) {
  Reference reference;
  if (std::optional<ReferenceDigest> digest = ReadOneDigest(text)) {
    reference.form = Reference::Form::kOneDigest;
    reference.digests.push_back(std::move(*digest));
    return reference;
  }
  reference.digests = ReadChecksumLines(text, listName);
  if (reference.digests.empty()) {
    reference.digests = ReadReportText(text);
    reference.isReportText = !reference.digests.empty();
  }
  if (!reference.digests.empty()) reference.form = Reference::Form::kList;
  return reference;
}

}  // namespace tessavel
