// The reader of a reference: a text from the clipboard or a list file taken
// as one digest or as a list of entries. Strict: a text that is not wholly
// one of the forms checksum tools write is no reference; a near-miss is
// never guessed at. Each form is read in a file of its own, named after it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "check/digest_algorithms.h"

namespace tessavel {

struct ReferenceDigest {
  std::wstring path;     // the file as the list names it (unescaped); empty for one digest
  std::wstring digits;   // uppercase hexadecimal
  // The algorithm the reference names, or every one the digest's length and
  // the list's name leave open: the digest belongs to one of them.
  AlgorithmSet algorithms = 0;
};

struct Reference {
  enum class Form { kNone, kOneDigest, kList };
  Form form = Form::kNone;
  // kOneDigest: the one digest; kList: every entry in the text's order.
  std::vector<ReferenceDigest> digests;
  // kList: the list is a clipboard text of Tessavel's own.
  bool isReportText = false;
  // kNone: the first line (counted from 1) that is no checksum line, for a
  // text that is none of the forms; 0 for a text that has no such line
  // (nothing, blank lines and comments only).
  std::size_t unreadLine = 0;
};

// Reads `text` as, the first that it wholly is:
//  - a sidecar's digest (sidecar.h), when `listName` is one's;
//  - one digest (one_digest.h);
//  - a list of checksum tools' lines (checksum_lines.h, openssl_lines.h),
//    with blank lines, comments and a clear-signed frame (list_frame.h);
//  - certutil's output (certutil_output.h);
//  - Get-FileHash's table or list (get_file_hash_output.h);
//  - Tessavel's own clipboard text (report_text.h).
// `listName` is the list file's name (empty for the clipboard): for an
// untagged line, the algorithm it implies (SHA256SUMS, *.sha256) is the
// line's when the lengths agree.
Reference ReadReference(std::wstring_view text, std::wstring_view listName);

}  // namespace tessavel
