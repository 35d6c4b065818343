// Places the checksum command's full results on the Windows clipboard.
#pragma once

#include <windows.h>

#include <string>

namespace tessavel {

// Replaces the clipboard's contents with `text` as CF_UNICODETEXT, the one
// format placed. `owner` (may be null) is the window the clipboard is opened
// for while it is a window; once it is not, the clipboard is opened for none
// (owner_window.h). Returns true when the clipboard accepted the text. Never
// throws.
bool SetClipboardText(HWND owner, const std::wstring& text) noexcept;

}  // namespace tessavel
