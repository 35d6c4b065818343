// Shows the checksum command's summary to the user.
#pragma once

#include <windows.h>

#include <string>

namespace tessavel {

// The caption of the results box.
extern const wchar_t kSummaryCaption[];

// Shows `summary` in a modal information box owned by `owner` (may be null)
// and returns once the user has closed it.
void ShowSummary(HWND owner, const std::wstring& summary) noexcept;

}  // namespace tessavel
