#include "report/summary_box.h"

namespace tessavel {

const wchar_t kSummaryCaption[] = L"File Checksum Results";

void ShowSummary(HWND owner, const std::wstring& summary) noexcept {
  // The only answer the box can give is OK, so it is not looked at.
  MessageBoxW(owner, summary.c_str(), kSummaryCaption, MB_ICONINFORMATION);
}

}  // namespace tessavel
