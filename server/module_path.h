// The full path of this DLL, as registration writes it and reads its own
// resources from.
#pragma once

#include <windows.h>

#include <string>

namespace tessavel {

// The handle of the image this code is linked into: the DLL itself, whatever
// name it was loaded under.
HMODULE ThisModule();

// GetModuleFileNameW into room for MAX_PATH characters. Fails with the last
// error when nothing was written, and with HRESULT_FROM_WIN32(
// ERROR_INSUFFICIENT_BUFFER) when the path filled the room and was cut.
HRESULT GetModulePath(std::wstring& path);

// The path as it stands inside a quoted registry-script string: each single
// quote doubled, so that the value written to the registry is the path itself.
std::wstring QuoteForScript(const std::wstring& text);

}  // namespace tessavel
