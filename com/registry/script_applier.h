// Runs a parsed registry script against the registry, for registration or for
// unregistration.
//
// Registration: each key is opened, or created (non-volatile) when missing; a
// ForceRemove key is first deleted with its whole subtree; default values and
// val entries are written as REG_SZ. NoRemove changes nothing here.
//
// Unregistration: a key that is missing is skipped with all that is nested in
// it. Otherwise its val entries are deleted (a missing value is fine), its
// subkeys are processed, and then the key is deleted if it has no subkeys
// left, whatever values it still holds, unless it is NoRemove. Default values
// are left alone: they go with their key or not at all.
//
// A registry failure other than a missing key or value ends the run with
// HRESULT_FROM_WIN32 of its code. When a root block fails during registration,
// that block is run once more as at unregistration, to take back what it
// wrote, and the run stops; the blocks before it stay as written.
#pragma once

#include <windows.h>

#include "com/registry/script_tree.h"

namespace tessavel::com {

enum class ScriptDirection { Register, Unregister };

// Every root block (HKCR) applies under classesRoot: HKEY_CLASSES_ROOT in the
// product, any key the caller opened with the rights the script needs.
HRESULT ApplyRegistryScript(const RegistryScript& script, ScriptDirection direction, HKEY classesRoot) noexcept;

}  // namespace tessavel::com
