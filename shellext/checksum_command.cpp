#include "shellext/checksum_command.h"

#include <optional>
#include <utility>

#include "check/clipboard_reference.h"
#include "check/download_check.h"
#include "check/selected_lists.h"
#include "report/checksum_report.h"
#include "report/clipboard_text.h"
#include "report/summary_box.h"
#include "shellext/command_progress.h"
#include "win32/file_name_equality.h"

namespace tessavel {
namespace {

// How long the command works before it shows its progress: work that ends
// sooner looks as it always did.
constexpr std::chrono::milliseconds kProgressDialogDelay = std::chrono::seconds(1);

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
  return RunChecksumCommand(owner, files, kProgressDialogDelay);
}

HRESULT RunChecksumCommand(HWND owner, const std::vector<std::wstring>& files,
                           std::chrono::milliseconds progressDialogDelay) {
  CommandProgress progress(files, progressDialogDelay);
  const std::vector<ReferenceSource> references = ReadReferences(files);
  ComputedDigests computed;
  std::optional<ChecksumReport> built = BuildChecksumReport(files, computed, progress);
  progress.Close();
  // Cancelled: the clipboard keeps what it held, and no box says otherwise.
  if (!built) return HRESULT_FROM_WIN32(ERROR_CANCELLED);
  ChecksumReport& report = *built;
  SummaryIcon icon = SummaryIcon::kInformation;
  if (!references.empty()) {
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
