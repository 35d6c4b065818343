// Runs one of the DLL's registry scripts with the replacements every script
// of this server receives.
#pragma once

#include <windows.h>

#include "com/registry/replacement.h"

namespace tessavel {

// extra: the caller's replacements, given first so that they count over the
// common ones: "APPID", then "Module" and "Module_Raw" (the DLL's path with
// single quotes doubled). Fails before the script runs when the DLL's path
// cannot be read or does not fit in MAX_PATH characters.
HRESULT RunServerScript(UINT resourceId, bool registering, const com::Replacements& extra) noexcept;

}  // namespace tessavel
