#include "testing/menu_command.h"

namespace tessavel::testing {

HRESULT InvokeMenuCommand(IContextMenu* contextMenu, UINT commandOffset, HWND owner) {
  CMINVOKECOMMANDINFO invocation{};
  invocation.cbSize = sizeof(invocation);
  invocation.hwnd = owner;
  invocation.lpVerb = MAKEINTRESOURCEA(commandOffset);
  invocation.nShow = SW_SHOWNORMAL;
  return contextMenu->InvokeCommand(&invocation);
}

}  // namespace tessavel::testing
