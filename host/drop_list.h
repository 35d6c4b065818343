// Drop lists (DROPFILES) as programs hand them over for CF_HDROP: wide, as the
// shell builds them, or narrow, in the ANSI code page, as older programs do.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tessavel::host {

// A moveable block holding `paths` in this order; null when out of memory.
HGLOBAL BuildDropList(const std::vector<std::wstring>& paths);
// The same with fWide = 0: each path as bytes of the ANSI code page.
HGLOBAL BuildNarrowDropList(const std::vector<std::string>& paths);

}  // namespace tessavel::host
