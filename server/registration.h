// Self-registration: the two registry scripts and the type library.
#pragma once

#include <windows.h>

namespace tessavel {

// Module script, every class of the class table, then the type library.
HRESULT RegisterServer() noexcept;

// Every class of the class table, the type library, then the module script.
HRESULT UnregisterServer() noexcept;

}  // namespace tessavel
