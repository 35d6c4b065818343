#include "shellext/checksum_command.h"

#include <optional>
#include <utility>

#include "check/clipboard_reference.h"
#include "check/download_check.h"
#include "check/selected_lists.h"
#include "report/checksum_report.h"
#include "report/clipboard_text.h"
#include "report/summary_box.h"
#include "win32/file_name_equality.h"

namespace tessavel {
namespace {

// What the download is checked against: the clipboard's text first, read
// before any file (the report is about to replace it), then the checksum
// lists among the selected files, in report order.
std::vector<ReferenceSource> ReadReferences(const std::vector<std::wstring>& files) {
  std::vector<ReferenceSource> references;
  if (std::optional<std::wstring> clipboard = ReadClipboardReference()) {
    references.push_back(ReferenceSource{std::wstring(), std::wstring(), std::move(*clipboard)});
  }
  for (ReferenceSource& list : ReadSelectedLists(files)) references.push_back(std::move(list));
  return references;
}

}  // namespace

HRESULT RunChecksumCommand(HWND owner, const std::vector<std::wstring>& files) {
  const std::vector<ReferenceSource> references = ReadReferences(files);
  ChecksumReport report;
  SummaryIcon icon = SummaryIcon::kInformation;
  if (references.empty()) {
    // Nothing to check against: the report as always, without keeping every
    // file's digests for a check that will not come.
    report = BuildChecksumReport(files);
  } else {
    ComputedDigests computed;
    report = BuildChecksumReport(files, computed);
    const DownloadCheck check = CheckDownloads(references, files, computed, FileNamesEqual);
    report.summaryText += check.paragraphs;
    if (check.warns) icon = SummaryIcon::kWarning;
  }
  // The summary must not claim the results are on the clipboard when they
  // are not.
  if (!SetClipboardText(owner, report.clipboardText)) MarkClipboardRefused(report.summaryText);
  // A command whose box nobody saw did not succeed, even with the text on
  // the clipboard: the caller is told.
  return ShowSummary(owner, report.summaryText, icon);
}

}  // namespace tessavel
