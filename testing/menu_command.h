// Choosing a context menu's item as Explorer does: by its command offset,
// with the window shown normally.
#pragma once

#include <windows.h>
#include <shobjidl.h>

namespace tessavel::testing {

HRESULT InvokeMenuCommand(IContextMenu* contextMenu, UINT commandOffset);

}  // namespace tessavel::testing
