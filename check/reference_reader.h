// The reader of a reference: a text from the clipboard or a list file taken
// as one digest or as a list of entries. Strict: a text that is not wholly
// one of the forms checksum tools write is no reference, and nothing is said
// about it; a near-miss is never guessed at.
#pragma once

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
};

// Reads `text` as
//  - one digest: white space at both ends aside, a run of hexadecimal digits
//    of a digest's length, optionally after an algorithm's name and ": "
//    ("SHA-256: ..." or "SHA256: ...");
//  - a list whose every line that is not blank is "HEX  name" or "HEX *name"
//    (md5sum, sha256sum and their kin, also in their escaped form: a line
//    starting with a backslash, "\\" and "\n" in the name), or
//    "ALG (name) = HEX" (tagged lines of sha256sum --tag, shasum, BSD, rhash);
//  - a list in Tessavel's own clipboard text: each file's name on a line,
//    followed by its "ALG: HEX" lines or by the line that says it could not
//    be read.
// `listName` is the list file's name (empty for the clipboard): for an
// untagged line, the algorithm it implies (SHA256SUMS, *.sha256) is the
// line's when the lengths agree.
Reference ReadReference(std::wstring_view text, std::wstring_view listName);

}  // namespace tessavel
