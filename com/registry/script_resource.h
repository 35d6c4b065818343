// Reads a registry script that a module carries as a resource of type
// "REGISTRY": 8-bit text, converted to UTF-16 with the calling thread's ANSI
// code page (registration sets the thread's locale for that reason).
#pragma once

#include <windows.h>

#include <string>

namespace tessavel::com {

// From a module already loaded. The text ends at the resource's end or at a
// null byte, whichever comes first, since some resource tools pad with one.
HRESULT LoadRegistryScript(HMODULE module, UINT resourceId, std::wstring& script) noexcept;

// From a module file, opened as a data file for the call only: none of its
// code runs and it is not kept loaded.
HRESULT LoadRegistryScript(const std::wstring& modulePath, UINT resourceId, std::wstring& script) noexcept;

}  // namespace tessavel::com
