// The DLL's path made fit for a registry script: what registration writes
// where a script names the server (the path itself comes from
// win32/module_path.h).
#pragma once

#include <windows.h>

#include <string>

#include "win32/module_path.h"

namespace tessavel {

// The path as it stands inside a quoted registry-script string: each single
// quote doubled, so that the value written to the registry is the path itself.
std::wstring QuoteForScript(const std::wstring& text);

}  // namespace tessavel
