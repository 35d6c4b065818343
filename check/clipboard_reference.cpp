#include "check/clipboard_reference.h"

#include <windows.h>

#include <algorithm>

#include "check/download_check.h"
#include "report/own_report_mark.h"
#include "win32/clipboard_guard.h"
#include "win32/locked_global.h"

namespace tessavel {

std::optional<std::wstring> ReadClipboardReference() {
  // Opened for no window: reading takes no ownership, and the owner window
  // the command was given plays no part until the report is placed. Opened
  // once: a clipboard another program holds is nothing to check, never a
  // reason to make the user wait.
  const ClipboardGuard clipboard(nullptr);
  if (!clipboard.IsOpen()) return std::nullopt;
  // Our own last report, by either menu, however long ago: the results of
  // other files, never a reference the user brought. Asked in the same
  // opening as the text is read, so that both are of one placement.
  if (ClipboardCarriesOwnReportMark()) return std::nullopt;
  // The block stays the clipboard's: it is only locked, read and unlocked.
  const HANDLE block = GetClipboardData(CF_UNICODETEXT);
  if (!block) return std::nullopt;
  // Whatever the block claims to hold, no more than its size is read, and of
  // that no more than one unit past the limit: enough to tell a text that
  // is too large without walking through all of it.
  const SIZE_T blockUnits = GlobalSize(block) / sizeof(wchar_t);
  const LockedGlobal locked(block);
  if (!locked) return std::nullopt;
  constexpr std::size_t kMaxUnits = kMaxReferenceBytes / sizeof(wchar_t);
  const auto* units = static_cast<const wchar_t*>(locked.Data());
  const wchar_t* scanEnd = units + std::min<std::size_t>(blockUnits, kMaxUnits + 1);
  // A program that placed a text without its terminating zero still gave a
  // text: the block's end ends it.
  const wchar_t* textEnd = std::find(units, scanEnd, L'\0');
  if (static_cast<std::size_t>(textEnd - units) > kMaxUnits) return std::nullopt;
  return std::wstring(units, textEnd);
}

}  // namespace tessavel
