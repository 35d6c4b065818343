// A drop list (DROPFILES, wide) as the shell hands one over for CF_HDROP.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tessavel::testing {

// A moveable block holding `paths` in this order; null when out of memory.
HGLOBAL BuildDropList(const std::vector<std::wstring>& paths);

}  // namespace tessavel::testing
