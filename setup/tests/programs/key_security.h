// A registry key's access list set from its SDDL form: how the probe makes a
// key that nobody may open, and opens it up again.
#pragma once

#include <windows.h>

namespace tessavel::release_probe {

// True when KEY's DACL is now the one SDDL describes.
bool SetKeySecurity(HKEY key, const wchar_t* sddl);

}  // namespace tessavel::release_probe
