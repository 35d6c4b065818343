// Choosing a context menu's item as Explorer does: by its command offset,
// with the window shown normally, for the window `owner` (none by default).
#pragma once

#include <windows.h>
#include <shobjidl.h>

namespace tessavel::testing {

HRESULT InvokeMenuCommand(IContextMenu* contextMenu, UINT commandOffset, HWND owner = nullptr);

}  // namespace tessavel::testing
