// Tessavel.dll's context-menu handler readied as Explorer readies it before
// it builds a menu: a new object from the class factory, initialized on the
// selection, asked for its menu interface.
#pragma once

#include <windows.h>
#include <objidl.h>
#include <shobjidl.h>

#include "testing/loaded_server.h"
#include "win32/com_ptr.h"

namespace tessavel::testing {

// The steps, for a caller that goes on with what it gets: S_OK with the menu
// interface in `contextMenu`, or the failure of the first step that went
// wrong (E_FAIL when the class factory made no object). A null `selection`
// skips Initialize, and the handler's list stays empty.
HRESULT ReadyClassicHandler(const LoadedServer& server, IDataObject* selection, ComPtr<IContextMenu>* contextMenu);

// The same steps on `selection`, failing the test fatally when one goes
// wrong, so call it through ASSERT_NO_FATAL_FAILURE (or check
// HasFatalFailure() after it).
void InitializeClassicHandler(const LoadedServer& server, IDataObject* selection,
                              ComPtr<IContextMenu>* contextMenu);

}  // namespace tessavel::testing
