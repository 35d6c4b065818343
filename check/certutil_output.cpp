/*
 * Reads the text as a walk between two states. While no heading is held, a line must be a heading,
 * blank, or the closing message after at least one digest; once one is held, the next line must be
 * its digest. The held heading carries the algorithm and path over to that line. A line that fits
 * neither state, or a heading left without its digest, empties the whole result.
 */
#include "check/certutil_output.h"

#include <optional>
#include <string>

#include "check/ascii_case.h"
#include "check/reference_digits.h"
#include "check/text_lines.h"

namespace tessavel {

namespace {

constexpr std::wstring_view kHashOf = L" hash of ";
constexpr std::wstring_view kCompleted = L"CertUtil: -hashfile command completed successfully.";

// The algorithms certutil's -hashfile knows.
constexpr std::wstring_view kCertutilAlgorithms[] = {L"MD5", L"SHA1", L"SHA256", L"SHA384", L"SHA512"};

struct Heading {
  std::size_t algorithm;
  std::wstring path;
};

// "SHA256 hash of PATH:".
std::optional<Heading> ReadHeading(std::wstring_view line) {
  // The first match ends the algorithm's name, so a path that itself holds " hash of " stays
  // whole.
  const std::size_t hashOf = line.find(kHashOf);
  // The + 2 asks for at least one character of path and the colon, so the length taken below
  // cannot wrap around.
  if (hashOf == std::wstring_view::npos || line.size() < hashOf + kHashOf.size() + 2 || line.back() != L':') {
    return std::nullopt;
  }
  const std::wstring_view spelling = line.substr(0, hashOf);
  bool known = false;
  for (std::wstring_view name : kCertutilAlgorithms) known = known || EqualsIgnoringAsciiCase(spelling, name);
  const std::optional<std::size_t> algorithm = known ? AlgorithmNamed(spelling) : std::nullopt;
  if (!algorithm) return std::nullopt;
  const std::size_t start = hashOf + kHashOf.size();
  return Heading{*algorithm, std::wstring(line.substr(start, line.size() - 1 - start))};
}

// The digest's line: its digits together, or a byte's two digits between
// single spaces.
std::optional<ReferenceDigest> ReadDigestLine(std::size_t algorithm, std::wstring_view line) {
  if (line.find(L' ') == std::wstring_view::npos) return DigestOf(algorithm, line);
  // Spaced pairs take 3n - 1 units, as no space follows the last: 32 digits are 16 pairs, 47
  // units, and 47 % 3 is 2.
  if (line.size() % 3 != 2) return std::nullopt;
  std::wstring digits;
  for (std::size_t at = 0; at < line.size(); at += 3) {
    if (at + 2 < line.size() && line[at + 2] != L' ') return std::nullopt;
    digits += line.substr(at, 2);
  }
  return DigestOf(algorithm, digits);
}

}  // namespace

std::vector<ReferenceDigest> ReadCertutilOutput(std::wstring_view text) {
  std::vector<ReferenceDigest> entries;
  std::optional<Heading> heading;
  const std::size_t refused = EachLine(text, [&](std::wstring_view line) {
    if (heading) {
      std::optional<ReferenceDigest> digest = ReadDigestLine(heading->algorithm, line);
      if (!digest) return false;
      digest->path = std::move(heading->path);
      entries.push_back(std::move(*digest));
      // Back to looking for a heading: a second digest line under the same one is refused.
      heading.reset();
      return true;
    }
    if (IsBlank(line) || (line == kCompleted && !entries.empty())) return true;
    heading = ReadHeading(line);
    return heading.has_value();
  });
  if (refused != 0 || heading) entries.clear();
  return entries;
}

}  // namespace tessavel
