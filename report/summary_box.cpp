#include "report/summary_box.h"

#include "report/owner_window.h"

namespace tessavel {

const wchar_t kSummaryCaption[] = L"File Checksum Results";

HRESULT ShowSummary(HWND owner, const std::wstring& summary) noexcept {
  return ShowSummary(owner, summary, SummaryIcon::kInformation);
}

HRESULT ShowSummary(HWND owner, const std::wstring& summary, SummaryIcon icon) noexcept {
  // The icon is the box's only style: MB_OK, the one button, is zero.
  const UINT style = icon == SummaryIcon::kWarning ? MB_ICONWARNING : MB_ICONINFORMATION;
  // Cleared first, so that a failure that sets no error is not read as an
  // earlier call's.
  SetLastError(ERROR_SUCCESS);
  // The only answer a shown box can give is OK. Windows answers 0 when the
  // box could not be made; Wine answers -1 when its dialog could not be.
  if (MessageBoxW(WindowOrNoOwner(owner), summary.c_str(), kSummaryCaption, style) > 0) return S_OK;
  const DWORD error = GetLastError();
  return error != ERROR_SUCCESS ? HRESULT_FROM_WIN32(error) : E_FAIL;
}

}  // namespace tessavel
