// Places the checksum command's full results on the Windows clipboard.
#pragma once

#include <windows.h>

#include <string>

namespace tessavel {

// Replaces the clipboard's contents with `text` as CF_UNICODETEXT and, in
// the same opening, the mark of our own report (own_report_mark.h). `owner`
// (may be null) is the window the clipboard is opened for while it is a
// window; once it is not, the clipboard is opened for none (owner_window.h).
// Returns true when the clipboard accepted the text, whether or not it took
// the mark. Never throws.
bool SetClipboardText(HWND owner, const std::wstring& text) noexcept;

// Places `text` as CF_UNICODETEXT, and nothing else, on the clipboard the
// caller holds open, as any program that copies a text does. True when the
// clipboard accepted it. Never throws.
bool PlaceTextOnOpenClipboard(const std::wstring& text) noexcept;

}  // namespace tessavel
