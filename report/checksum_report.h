// The two texts of the checksum command: the full clipboard text and the
// shortened summary shown in the message box.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "report/computed_digests.h"
#include "report/report_progress.h"

namespace tessavel {

struct ChecksumReport {
  std::wstring clipboardText;
  std::wstring summaryText;
};

// Computes the digests of every file, in list order, and lays out both texts.
ChecksumReport BuildChecksumReport(const std::vector<std::wstring>& files);
// The same, also handing back every digest it computed, so that the download
// check needs no second read.
ChecksumReport BuildChecksumReport(const std::vector<std::wstring>& files, ComputedDigests& computed);
// The same, telling `progress` of every file and piece read; nothing when
// `progress` stopped it, and then `computed` holds nothing either.
std::optional<ChecksumReport> BuildChecksumReport(const std::vector<std::wstring>& files, ComputedDigests& computed,
                                                  ReportProgress& progress);

// The final component of a path: everything after the last backslash.
std::wstring GetFileName(const std::wstring& path);

// A digest longer than 35 characters becomes its first 16, "...", its last 16.
std::wstring AbbreviateDigest(const std::wstring& digest);

// The summary's first line when the clipboard took the text, and when it did not.
extern const wchar_t kPlacedHeader[];
extern const wchar_t kNotPlacedHeader[];

// Rewrites a summary built by BuildChecksumReport for a clipboard that refused
// the text: only its first line changes.
void MarkClipboardRefused(std::wstring& summary);

}  // namespace tessavel
