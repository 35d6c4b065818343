// Checking a download: a digest or checksum list taken from the clipboard or
// from a selected list file, held against the digests just computed, gives
// the paragraphs the summary box ends with.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/computed_digests.h"

namespace tessavel {

// The clipboard's text (counted in bytes: UTF-16 code units times two) and a
// list file are read only up to this size; anything longer is not checked.
constexpr std::size_t kMaxReferenceBytes = 1024 * 1024;

// True for the names sites and checksum tools give their lists (SHA256SUMS,
// checksums.txt, *.sha256 and their kin: checksum_list_name.h).
bool IsChecksumListName(std::wstring_view fileName);

// A list file's bytes as text: UTF-8 with or without its byte-order mark, or
// UTF-16 LE with its mark. Nothing for anything else: an invalid sequence, a
// lone surrogate, a null, or more than kMaxReferenceBytes bytes.
std::optional<std::wstring> DecodeListText(std::string_view bytes);

// How the file system compares two file names (on Windows, ordinal and
// ignoring case). Names of different lengths must compare unequal, and only
// the case of each code unit may fold: the check finds an entry's file by a
// key built on that, and asks this only within the key's few files.
using FileNameEquals = bool (*)(std::wstring_view, std::wstring_view);

struct ReferenceSource {
  std::wstring listName;  // empty: the clipboard; else the list file's name ("SHA256SUMS")
  std::wstring listPath;  // the list file's full path; empty for the clipboard
  std::wstring text;      // the decoded text
};

struct DownloadCheck {
  // Ready to append to the summary: for each reference that has something to
  // say, an empty line (CR LF) and then its lines, each ending CR LF. Empty
  // when there is nothing to say.
  std::wstring paragraphs;
  // A paragraph says DIFFERS, "matches no", "none of" or "not read": the box warns.
  bool warns = false;
};

// The check of `files` (full paths, in report order, as `computed` holds
// them) against each of `sources`, the clipboard first.
DownloadCheck CheckDownloads(const std::vector<ReferenceSource>& sources,
                             const std::vector<std::wstring>& files,
                             const ComputedDigests& computed, FileNameEquals equals);

}  // namespace tessavel
