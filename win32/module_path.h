// The image this code is linked into and its full path: each DLL of the
// product asks for its own, whatever name it was loaded under.
#pragma once

#include <windows.h>

#include <string>

namespace tessavel {

// The handle of the image this code is linked into: the DLL itself when it is
// linked into a DLL, not the program that loaded it.
HMODULE ThisModule();

// GetModuleFileNameW into room for MAX_PATH characters. Fails with the last
// error when nothing was written, and with HRESULT_FROM_WIN32(
// ERROR_INSUFFICIENT_BUFFER) when the path filled the room and was cut.
HRESULT GetModulePath(std::wstring& path);

}  // namespace tessavel
