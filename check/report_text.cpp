/*
 * Reads a report line by line with a small state machine that knows what may come next: a file's
 * name, the first line under a name, or either another digest or the next name. The name is held
 * until its digest lines arrive and is copied into each of their entries.
 */
#include "check/report_text.h"

#include <optional>
#include <string>

#include "check/reference_digits.h"
#include "check/text_lines.h"

namespace tessavel {

namespace {

// The line the report writes under a file it could not read.
constexpr std::wstring_view kUnreadableLine = L"The file could not be read.";

// "SHA-256: HEX" with the report's own name for it.
std::optional<ReferenceDigest> ReadReportDigestLine(std::wstring_view line) {
  const std::size_t colon = line.find(L": ");
  if (colon == std::wstring_view::npos) return std::nullopt;
  const std::optional<std::size_t> algorithm = AlgorithmOfReportName(line.substr(0, colon));
  if (!algorithm) return std::nullopt;
  return DigestOf(*algorithm, line.substr(colon + 2));
}

}  // namespace

std::vector<ReferenceDigest> ReadReportText(std::wstring_view text) {
  enum class Expecting { kName, kFirstDigestLine, kDigestLineOrName };
  Expecting expecting = Expecting::kName;
  std::wstring name;
  std::vector<ReferenceDigest> entries;
  const std::size_t refused = EachLine(text, [&](std::wstring_view line) {
    if (IsBlank(line)) return true;
    // Tried before the name, so a line that reads as a digest is not taken as a file's name.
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
  // A text that ends right after a name lacks that file's digests and gives nothing, as does one
  // with a refused line.
  if (refused != 0 || expecting == Expecting::kFirstDigestLine) entries.clear();
  return entries;
}

}  // namespace tessavel
