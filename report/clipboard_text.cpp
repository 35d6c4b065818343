#include "report/clipboard_text.h"

#include <cstring>
#include <limits>

#include "report/owner_window.h"
#include "report/own_report_mark.h"
#include "win32/clipboard_guard.h"
#include "win32/global_memory_block.h"
#include "win32/locked_global.h"

namespace tessavel {

static_assert(sizeof(wchar_t) == 2, "CF_UNICODETEXT holds UTF-16 code units");

bool PlaceTextOnOpenClipboard(const std::wstring& text) noexcept {
  const SIZE_T units = text.size();
  if (units > (std::numeric_limits<SIZE_T>::max() - sizeof(wchar_t)) / sizeof(wchar_t)) return false;
  const SIZE_T textBytes = units * sizeof(wchar_t);
  // The block is fixed memory: GMEM_DDESHARE is its only flag.
  GlobalMemoryBlock block(GMEM_DDESHARE, textBytes + sizeof(wchar_t));
  if (!block) return false;
  {
    LockedGlobal locked(block.Get());
    if (!locked) return false;
    auto* bytes = static_cast<unsigned char*>(locked.Data());
    std::memcpy(bytes, text.data(), textBytes);
    const wchar_t terminator = L'\0';
    std::memcpy(bytes + textBytes, &terminator, sizeof(terminator));
  }
  // A refused block is still ours and its guard frees it; an accepted one
  // belongs to the clipboard from here on.
  if (!SetClipboardData(CF_UNICODETEXT, block.Get())) return false;
  block.Release();
  return true;
}

bool SetClipboardText(HWND owner, const std::wstring& text) noexcept {
  // Clearing first, in a use of the clipboard of its own: if another program
  // holds the clipboard open just now, placing is still worth a try.
  {
    ClipboardGuard clipboard(WindowOrNoOwner(owner));
    if (clipboard.IsOpen()) EmptyClipboard();
  }

  // The owner is asked again: it may have gone while the clipboard was
  // cleared.
  ClipboardGuard clipboard(WindowOrNoOwner(owner));
  if (!clipboard.IsOpen()) return false;
  if (!PlaceTextOnOpenClipboard(text)) return false;
  // Only after the text, which matters more: a mark that cannot be placed
  // leaves the text in place, unmarked, and the next check reads it as it
  // reads any text. In the same opening, so that no other program's text
  // can come between the two.
  PlaceOwnReportMark();
  return true;
}

}  // namespace tessavel
