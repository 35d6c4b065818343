// What a checksum list holds beside its entries: blank lines, "#" comments
// (Fedora's sizes, a site's notes) and an OpenPGP clear-signed frame around
// it all (Fedora's CHECKSUM, and the SUMS lists other sites sign inline). The
// signature is skipped, never checked.
#pragma once

#include <cstddef>
#include <string_view>

#include "check/text_lines.h"

namespace tessavel {

// Which of a list's lines are its entries, line by line: the frame's own
// lines are left out, a dash-escaped line ("- " before it) given without
// its escape.
class ListFrame {
 public:
  enum class Verdict { kSkip, kEntry, kBroken };

  // `line` as EachLine gives it; for kEntry, `entry` is the line to read.
  Verdict Take(std::wstring_view line, std::size_t number, std::wstring_view& entry);

  // After the last line: 0 when every frame that began was closed, else the
  // number of the line that began it.
  std::size_t UnclosedLine() const;

 private:
  enum class State { kBeforeAnything, kPlain, kArmourHeaders, kSignedText, kSignature, kAfterSignature };
  State m_state = State::kBeforeAnything;
  std::size_t m_frameLine = 0;
};

// Calls `take(entry)` with each line of `text` that must be an entry.
// Gives 0 when the whole text is a list's, else the number (from 1) of its
// first line that is no entry (`take` gave false) or breaks the frame.
template <typename Take>
std::size_t EachEntryLine(std::wstring_view text, Take take) {
  ListFrame frame;
  std::size_t number = 0;
  const std::size_t refused = EachLine(text, [&](std::wstring_view line) {
    ++number;
    std::wstring_view entry;
    switch (frame.Take(line, number, entry)) {
      case ListFrame::Verdict::kSkip: return true;
      case ListFrame::Verdict::kEntry: return take(entry);
      case ListFrame::Verdict::kBroken: return false;
    }
    return false;
  });
  return refused != 0 ? refused : frame.UnclosedLine();
}

}  // namespace tessavel
