/*
 * Reads one line of a checksum list into a digest and a file name, trying the form that starts
 * with the digest first and the tagged one after it. A leading backslash is taken off before
 * either is tried, and tells both to unescape the name. A form yields nothing when its layout,
 * digits, algorithm or name cannot be read; the line yields nothing when both do.
 */
#include "check/checksum_lines.h"

#include <string>

#include "check/reference_digits.h"

namespace tessavel {

namespace {

std::optional<std::wstring> NameOfLine(std::wstring_view name, bool escaped) {
  if (name.empty()) return std::nullopt;
  if (escaped) return Unescaped(name);
  return std::wstring(name);
}

// "HEX  name" or "HEX *name".
std::optional<ReferenceDigest> ReadUntaggedLine(std::wstring_view line, bool escaped,
                                                std::optional<std::size_t> listAlgorithm) {
  const std::size_t digitCount = HexRunLength(line);
  // The size is tested first, so that both separator units exist before they are indexed.
  if (line.size() < digitCount + 2 || line[digitCount] != L' ' ||
      (line[digitCount + 1] != L' ' && line[digitCount + 1] != L'*')) {
    return std::nullopt;
  }
  std::optional<ReferenceDigest> digest;
  // The list's algorithm counts only when its length fits: in a SHA-256 list, whose digests have
  // 64 digits, a line with 40 goes to DigestOfAnyAlgorithm instead.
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
std::optional<ReferenceDigest> ReadTaggedLine(std::wstring_view line, bool escaped) {
  const std::size_t open = line.find(L" (");
  const std::size_t close = line.rfind(L") = ");
  // A ") = " that stands before the name's start would make the name's length wrap around. In "MD5
  // (a) = ..." open is 3 and close is 6, so the name is the 1 unit at 5.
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

}  // namespace

std::optional<ReferenceDigest> ReadChecksumLine(std::wstring_view line, std::optional<std::size_t> listAlgorithm) {
  const bool escaped = !line.empty() && line.front() == L'\\';
  if (escaped) line.remove_prefix(1);
  std::optional<ReferenceDigest> entry = ReadUntaggedLine(line, escaped, listAlgorithm);
  if (!entry) entry = ReadTaggedLine(line, escaped);
  return entry;
}

}  // namespace tessavel
