/*
 * Tries the readers of the forms one after another on the whole text and returns the first result
 * that is a reference. An attempt that fails gives no digest or Form::kNone, and the same text
 * goes to the next reader. From the attempt at a checksum list the number of the refused line is
 * kept as well, for a text that no reader takes.
 */
#include "check/reference_reader.h"

#include <optional>

#include "check/certutil_output.h"
#include "check/checksum_lines.h"
#include "check/checksum_list_name.h"
#include "check/get_file_hash_output.h"
#include "check/list_frame.h"
#include "check/one_digest.h"
#include "check/openssl_lines.h"
#include "check/reference_digits.h"
#include "check/report_text.h"
#include "check/sidecar.h"

namespace tessavel {

namespace {

// The lines of checksum tools, in a list's frame. `unreadLine`: the first
// line that is none of them, 0 when there is none.
std::vector<ReferenceDigest> ReadChecksumList(std::wstring_view text, std::wstring_view listName,
                                              std::size_t& unreadLine) {
  const std::optional<std::size_t> listAlgorithm = AlgorithmOfListName(listName);
  std::vector<ReferenceDigest> entries;
  unreadLine = EachEntryLine(text, [&](std::wstring_view line) {
    std::optional<ReferenceDigest> entry = ReadChecksumLine(line, listAlgorithm);
    if (!entry) entry = ReadOpenSslLine(line);
    if (!entry) return false;
    entries.push_back(std::move(*entry));
    return true;
  });
  // Entries read before the refused line are dropped: a list counts whole or not at all.
  if (unreadLine != 0) entries.clear();
  return entries;
}

}  // namespace

Reference ReadReference(std::wstring_view text, std::wstring_view listName) {
  Reference reference;
  // Goes before ReadOneDigest, which would take the same text and lose the file that the list's
  // name gives.
  if (std::optional<ReferenceDigest> digest = ReadSidecar(text, listName)) {
    reference.form = Reference::Form::kList;
    reference.digests.push_back(std::move(*digest));
    return reference;
  }
  if (std::optional<ReferenceDigest> digest = ReadOneDigest(text)) {
    reference.form = Reference::Form::kOneDigest;
    reference.digests.push_back(std::move(*digest));
    return reference;
  }
  std::size_t unreadLine = 0;
  reference = ListReference(ReadChecksumList(text, listName, unreadLine));
  if (reference.form != Reference::Form::kNone) return reference;
  reference = ListReference(ReadCertutilOutput(text));
  if (reference.form != Reference::Form::kNone) return reference;
  reference = ReadGetFileHashTable(text);
  if (reference.form != Reference::Form::kNone) return reference;
  reference = ReadGetFileHashList(text);
  if (reference.form != Reference::Form::kNone) return reference;
  reference = ListReference(ReadReportText(text));
  reference.isReportText = reference.form == Reference::Form::kList;
  // Set last, since each assignment above replaces the whole Reference and would wipe it out.
  if (reference.form == Reference::Form::kNone) reference.unreadLine = unreadLine;
  return reference;
}

}  // namespace tessavel
