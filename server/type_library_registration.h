// Registers and unregisters the type library carried as resource TYPELIB 1.
#pragma once

#include <windows.h>

namespace tessavel {

HRESULT RegisterServerTypeLibrary() noexcept;
HRESULT UnregisterServerTypeLibrary() noexcept;

}  // namespace tessavel
