// Both menus' command run on the same files, the Windows 11 one and the
// classic one, and what each run leaves behind for the test to compare.
#pragma once

#include <windows.h>
#include <shobjidl.h>

#include <functional>
#include <string>
#include <vector>

#include "host/message_box_watcher.h"
#include "testing/loaded_server.h"

namespace tessavel::testing {

// What a run of the command leaves: its result, the clipboard's Unicode
// text, and the results box as the watcher saw it (closed by its OK button).
struct CommandOutcome {
  HRESULT result = E_FAIL;
  bool clipboardHasText = false;
  std::wstring clipboardText;
  host::MessageBoxSighting box;
};

// IExplorerCommand::Invoke on `items`. `onBoxSeen`, when given, is called
// (on the watcher's thread) once the box has been read, before it is closed
// and before the clipboard is read.
CommandOutcome InvokeExplorerCommand(IExplorerCommand* command, IShellItemArray* items,
                                     std::function<void()> onBoxSeen = {});
// The classic handler of Tessavel.dll: Initialize on a drop list of `paths`
// (none: no Initialize at all, the handler's list stays empty), then its
// menu item chosen for the window `owner`; `beforeChoosing`, when given, is
// called once the handler is ready, just before the item is chosen;
// `onBoxSeen` as above.
CommandOutcome InvokeClassicCommand(const LoadedServer& classicServer, const std::vector<std::wstring>& paths,
                                    HWND owner = nullptr, const std::function<void()>& beforeChoosing = {},
                                    std::function<void()> onBoxSeen = {});

}  // namespace tessavel::testing
