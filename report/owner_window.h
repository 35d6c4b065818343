// The one decision, for both menus, of which window owns the clipboard and
// the results box.
#pragma once

#include <windows.h>

namespace tessavel {

// `owner` while it is still a window, else none. A handle the command was
// given can stop being a window before it is used: Explorer's window may be
// closed while a large file is hashed (the Windows 11 menu leaves it usable
// meanwhile), and a caller may hand over a stale or garbage handle. Opening
// the clipboard for such a handle fails, and so does a box owned by it;
// without an owner both work as always. Asked each time the clipboard is
// opened or the box shown, not once, since the window can go at any time.
HWND WindowOrNoOwner(HWND owner) noexcept;

}  // namespace tessavel
