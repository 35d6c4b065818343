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

// Fails the test fatally at the first step that goes wrong, so call it
// through ASSERT_NO_FATAL_FAILURE (or check HasFatalFailure() after it).
void InitializeClassicHandler(const LoadedServer& server, IDataObject* selection,
                              ComPtr<IContextMenu>* contextMenu);

}  // namespace tessavel::testing
