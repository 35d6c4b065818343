// What the Windows 11 command answers Explorer before anything runs: the
// title of its menu item and that item's state, for a given selection.
#pragma once

#include <windows.h>
#include <shobjidl.h>

#include <string>

namespace tessavel::testing {

// GetTitle's text, or "<failed 0x...>" when it failed.
std::wstring TitleOf(IExplorerCommand* command, IShellItemArray* items);

struct StateAnswer {
  HRESULT result = E_FAIL;
  EXPCMDSTATE state = 0xFFFFFFFF;
};
StateAnswer StateOf(IExplorerCommand* command, IShellItemArray* items, BOOL okToBeSlow);

}  // namespace tessavel::testing
