// What Explorer hands a context-menu handler: the shell folder's data object
// for the named items of a folder.
#pragma once

#include <windows.h>
#include <objidl.h>

#include <string>
#include <vector>

#include "win32/com_ptr.h"

namespace tessavel::testing {

ComPtr<IDataObject> ShellDataObject(const std::wstring& folder,
                                                    const std::vector<std::wstring>& names);

}  // namespace tessavel::testing
