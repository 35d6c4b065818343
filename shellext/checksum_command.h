// The command of both menus, run on the calling thread: the clipboard's text
// and the selected checksum lists read, the report over the files, the
// download checked against what was read, the clipboard text placed, the
// summary shown. It returns when the user has closed the box.
#pragma once

#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

namespace tessavel {

// `files` in the order the report lists them; `owner` (may be null) owns the
// clipboard and the box while it is a window, and once it is not (closed
// during the hash, stale, garbage) neither has an owner (owner_window.h).
// The summary ends with the download check's paragraphs, and the box shows
// the warning icon when one found a difference; with nothing to check, both
// are as they always were. S_OK once the box has been closed; ShowSummary's failure when no box could
// be shown, whatever reached the clipboard. Throws std::bad_alloc when the
// texts cannot be built.
//
// Once it has worked for a second with files or bytes left, it shows the
// shell's progress dialog (command_progress.h), gone again before the
// clipboard is set. Cancel there stops it: nothing placed, no box, and
// HRESULT_FROM_WIN32(ERROR_CANCELLED).
HRESULT RunChecksumCommand(HWND owner, const std::vector<std::wstring>& files);
// The same with the dialog due after `progressDialogDelay`, so that a test
// need not hash a second's worth to see it.
HRESULT RunChecksumCommand(HWND owner, const std::vector<std::wstring>& files,
                           std::chrono::milliseconds progressDialogDelay);

}  // namespace tessavel
