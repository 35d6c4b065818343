// The full path of this DLL, as registration writes it and reads its own
// resources from.
#pragma once

#include <windows.h>

#include <string>

#include "win32/module_path.h"

namespace tessavel {

// The path as it stands inside a quoted registry-script string: each single
// quote doubled, so that the value written to the registry is the path itself.
std::wstring QuoteForScript(const std::wstring& text);

}  // namespace tessavel
