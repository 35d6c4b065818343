#include "shellext/checksum_command.h"

#include "report/checksum_report.h"
#include "report/clipboard_text.h"
#include "report/summary_box.h"

namespace tessavel {

HRESULT RunChecksumCommand(HWND owner, const std::vector<std::wstring>& files) {
  ChecksumReport report = BuildChecksumReport(files);
  // The summary must not claim the results are on the clipboard when they
  // are not.
  if (!SetClipboardText(owner, report.clipboardText)) MarkClipboardRefused(report.summaryText);
  // A command whose box nobody saw did not succeed, even with the text on
  // the clipboard: the caller is told.
  return ShowSummary(owner, report.summaryText);
}

}  // namespace tessavel
