// Shows the checksum command's summary to the user.
#pragma once

#include <windows.h>

#include <string>

namespace tessavel {

// The caption of the results box.
extern const wchar_t kSummaryCaption[];

// Shows `summary` in a modal information box owned by `owner` (may be null;
// one that is no longer a window gives a box owned by none, owner_window.h)
// and returns once the user has closed it: S_OK. When the box cannot be
// shown at all, the failure MessageBoxW leaves (HRESULT_FROM_WIN32 of its
// last error, E_FAIL when it leaves none), so that the command never reports
// success for a box nobody saw.
HRESULT ShowSummary(HWND owner, const std::wstring& summary) noexcept;

// The icon the box shows: information, as always, or a warning when a
// download check found a difference.
enum class SummaryIcon { kInformation, kWarning };

// ShowSummary with the icon chosen; everything else (caption, the one OK
// button, the owner, the result) as above.
HRESULT ShowSummary(HWND owner, const std::wstring& summary, SummaryIcon icon) noexcept;

}  // namespace tessavel
