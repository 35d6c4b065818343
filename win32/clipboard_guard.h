// The clipboard, opened for one use and closed again on every way out.
#pragma once

#include <windows.h>

namespace tessavel {

// Opens the clipboard for `owner` (which may be null) and closes it on
// destruction. Another program may hold the clipboard open; the guard then
// reports IsOpen() false and closes nothing.
class ClipboardGuard {
 public:
  explicit ClipboardGuard(HWND owner) noexcept : m_open(OpenClipboard(owner) != FALSE) {}
  ~ClipboardGuard() {
    if (m_open) CloseClipboard();
  }
  ClipboardGuard(const ClipboardGuard&) = delete;
  ClipboardGuard& operator=(const ClipboardGuard&) = delete;

  bool IsOpen() const noexcept { return m_open; }

 private:
  bool m_open;
};

}  // namespace tessavel
