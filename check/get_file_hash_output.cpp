/*
 * Reads the two printed forms of Get-FileHash output into a Reference. Both readers run a small
 * state machine over the lines, in a lambda whose false return refuses the line; one refused line,
 * or a text that stops too early, discards the whole text. The table reader takes words off each
 * row, while the list reader takes the value after a key. Both turn an algorithm's name and digits
 * into a digest through DigestNamed, then add the path.
 */
#include "check/get_file_hash_output.h"

#include <optional>
#include <string>

#include "check/reference_digits.h"
#include "check/text_lines.h"

namespace tessavel {

namespace {

// The order matters twice: as the table's columns and as the order of keys within a list block.
constexpr std::wstring_view kHeadings[] = {L"Algorithm", L"Hash", L"Path"};

// The line's first word and the rest after the spaces that follow it.
std::wstring_view NextWord(std::wstring_view& line) {
  // Callers trim `line` first, since a leading space would give an empty word.
  std::size_t end = 0;
  while (end < line.size() && !IsAsciiWhiteSpace(line[end])) ++end;
  const std::wstring_view word = line.substr(0, end);
  line.remove_prefix(end);
  while (!line.empty() && IsAsciiWhiteSpace(line.front())) line.remove_prefix(1);
  return word;
}

// "Algorithm  Hash  Path" and "---------  ----  ----".
bool IsHeadingLine(std::wstring_view line, bool dashes) {
  line = AsciiTrimmed(line);
  for (std::wstring_view heading : kHeadings) {
    const std::wstring_view word = NextWord(line);
    // The dashes must be as many as the heading's letters: nine under "Algorithm", four under
    // "Hash".
    if (dashes ? word != std::wstring(heading.size(), L'-') : word != heading) return false;
  }
  return line.empty();
}

bool IsCutShort(std::wstring_view path) {
  return (path.size() >= 3 && path.substr(path.size() - 3) == L"...") || (!path.empty() && path.back() == 0x2026);
}

std::optional<ReferenceDigest> DigestNamed(std::wstring_view algorithmName, std::wstring_view digits) {
  const std::optional<std::size_t> algorithm = AlgorithmNamed(algorithmName);
  if (!algorithm) return std::nullopt;
  return DigestOf(*algorithm, digits);
}

// "Hash      : E3B0...": the value of the key `key`.
std::optional<std::wstring_view> ValueOf(std::wstring_view line, std::wstring_view key) {
  if (line.substr(0, key.size()) != key) return std::nullopt;
  line.remove_prefix(key.size());
  while (!line.empty() && line.front() == L' ') line.remove_prefix(1);
  // For "Hash      : E3B0" the key and its padding are gone by now, leaving ": E3B0"; a longer
  // word that merely starts with the key fails here.
  if (line.substr(0, 2) != L": ") return std::nullopt;
  line = AsciiTrimmed(line.substr(2));
  if (line.empty()) return std::nullopt;
  return line;
}

}  // namespace

Reference ReadGetFileHashTable(std::wstring_view text) {
  enum class Expecting { kHeadings, kDashes, kRow, kRowOrEnd, kEnd };
  Expecting expecting = Expecting::kHeadings;
  std::vector<ReferenceDigest> entries;
  std::optional<ReferenceDigest> cutShort;
  const std::size_t refused = EachLine(text, [&](std::wstring_view line) {
    if (IsBlank(line)) {
      if (expecting == Expecting::kHeadings || expecting == Expecting::kEnd) return true;
      // A blank line may not part the headings, the dashes and the first row; after a row it ends
      // the table.
      if (expecting != Expecting::kRowOrEnd) return false;
      expecting = Expecting::kEnd;
      return true;
    }
    switch (expecting) {
      case Expecting::kHeadings:
        expecting = Expecting::kDashes;
        return IsHeadingLine(line, false);
      case Expecting::kDashes:
        expecting = Expecting::kRow;
        return IsHeadingLine(line, true);
      case Expecting::kRow:
      case Expecting::kRowOrEnd: {
        expecting = Expecting::kRowOrEnd;
        // Only two words are taken off, so a path with spaces inside stays whole in `rest`.
        std::wstring_view rest = AsciiTrimmed(line);
        const std::wstring_view algorithm = NextWord(rest);
        const std::wstring_view digits = NextWord(rest);
        std::optional<ReferenceDigest> digest = DigestNamed(algorithm, digits);
        if (!digest || rest.empty()) return false;
        if (IsCutShort(rest)) {
          cutShort = std::move(digest);
        } else {
          digest->path = std::wstring(rest);
          entries.push_back(std::move(*digest));
        }
        return true;
      }
      case Expecting::kEnd: return false;
    }
    return false;
  });
  // Headings without a row leave the state at kDashes or kRow, and an empty text leaves it at
  // kHeadings.
  if (refused != 0 || (expecting != Expecting::kRowOrEnd && expecting != Expecting::kEnd)) return {};
  if (!cutShort) return ListReference(std::move(entries));
  if (!entries.empty()) return {};
  Reference reference;
  reference.form = Reference::Form::kOneDigest;
  reference.digests.push_back(std::move(*cutShort));
  return reference;
}

Reference ReadGetFileHashList(std::wstring_view text) {
  std::size_t place = 0;  // the next key's place in kHeadings
  std::wstring algorithmName;
  std::optional<ReferenceDigest> digest;
  std::vector<ReferenceDigest> entries;
  const std::size_t refused = EachLine(text, [&](std::wstring_view line) {
    // Blank lines may stand only between blocks, never inside one.
    if (IsBlank(line)) return place == 0;
    const std::optional<std::wstring_view> value = ValueOf(line, kHeadings[place]);
    if (!value) return false;
    switch (place) {
      case 0: algorithmName = std::wstring(*value); break;
      case 1:
        digest = DigestNamed(algorithmName, *value);
        if (!digest) return false;
        break;
      case 2:
        // `digest` is set here, because `place` reaches 2 only through case 1.
        digest->path = std::wstring(*value);
        entries.push_back(std::move(*digest));
        break;
    }
    place = (place + 1) % 3;
    return true;
  });
  // A `place` other than 0 means the last block lacks its Hash or Path.
  if (refused != 0 || place != 0) return {};
  return ListReference(std::move(entries));
}

}  // namespace tessavel
