#include "shellext/checksum_command.h"

#include "report/checksum_report.h"
#include "report/clipboard_text.h"
#include "report/summary_box.h"

namespace tessavel {

void RunChecksumCommand(HWND owner, const std::vector<std::wstring>& files) {
  ChecksumReport report = BuildChecksumReport(files);
  // The summary must not claim the results are on the clipboard when they
  // are not.
  if (!SetClipboardText(owner, report.clipboardText)) MarkClipboardRefused(report.summaryText);
  ShowSummary(owner, report.summaryText);
}

}  // namespace tessavel
