/*
 * Walks a parsed script tree and creates or removes the registry keys it describes. Both
 * directions recurse through the subkeys, opening each key relative to its parent's handle, and
 * pass a failure up as an LSTATUS that becomes an HRESULT only at the top. Writing goes from a key
 * down to its subkeys, removal from the subkeys up to the key, as a key can be deleted only once
 * it has no subkeys.
 */
#include "com/registry/script_applier.h"

#include <string>

#include "win32/registry_key.h"

namespace tessavel::com {
namespace {

bool IsMissing(LSTATUS status) { return status == ERROR_FILE_NOT_FOUND; }

// A null name writes the default value of the key.
LSTATUS SetStringValue(HKEY key, const wchar_t* name, const std::wstring& data) {
  // The stored size counts the terminating null, as REG_SZ readers expect.
  if (data.size() >= MAXDWORD / sizeof(wchar_t)) return ERROR_INVALID_PARAMETER;
  // The check above keeps this from overflowing. 'Apartment' has 9 characters, so (9 + 1) * 2 = 20
  // bytes are stored.
  const DWORD bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
  return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()), bytes);
}

LSTATUS RegisterKey(HKEY parent, const ScriptKey& key) {
  // Runs before the key is created, so values and subkeys that the script does not name are gone
  // too. A missing key is no failure, as on a first registration.
  if (key.removal == KeyRemoval::ForceRemove) {
    const LSTATUS deleted = RegDeleteTreeW(parent, key.name.c_str());
    if (deleted != ERROR_SUCCESS && !IsMissing(deleted)) return deleted;
  }
  RegistryKey opened;
  LSTATUS status = RegCreateKeyExW(parent, key.name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                   KEY_READ | KEY_WRITE, nullptr, opened.Put(), nullptr);
  if (status != ERROR_SUCCESS) return status;
  if (key.defaultValue) {
    status = SetStringValue(opened.Get(), nullptr, *key.defaultValue);
    if (status != ERROR_SUCCESS) return status;
  }
  for (const ScriptValue& value : key.values) {
    status = SetStringValue(opened.Get(), value.name.c_str(), value.data);
    if (status != ERROR_SUCCESS) return status;
  }
  for (const ScriptKey& subkey : key.subkeys) {
    status = RegisterKey(opened.Get(), subkey);
    if (status != ERROR_SUCCESS) return status;
  }
  return ERROR_SUCCESS;
}

LSTATUS UnregisterKey(HKEY parent, const ScriptKey& key) {
  // Read access is enough to walk through a key; only deleting values needs more.
  const REGSAM access = key.values.empty() ? KEY_READ : KEY_READ | KEY_SET_VALUE;
  RegistryKey opened;
  LSTATUS status = RegOpenKeyExW(parent, key.name.c_str(), 0, access, opened.Put());
  // Nothing nested can exist either, so unregistering twice, or after a registration that stopped
  // halfway, succeeds.
  if (IsMissing(status)) return ERROR_SUCCESS;
  if (status != ERROR_SUCCESS) return status;
  for (const ScriptValue& value : key.values) {
    status = RegDeleteValueW(opened.Get(), value.name.c_str());
    if (status != ERROR_SUCCESS && !IsMissing(status)) return status;
  }
  for (const ScriptKey& subkey : key.subkeys) {
    status = UnregisterKey(opened.Get(), subkey);
    if (status != ERROR_SUCCESS) return status;
  }
  // Tested after the values and subkeys are done, so NoRemove keeps this key but not what is
  // nested in it.
  if (key.removal == KeyRemoval::NoRemove) return ERROR_SUCCESS;

  // A subkey that the script does not name belongs to someone else and keeps
  // the key in place; values do not.
  DWORD subkeyCount = 0;
  // Counted only now, when the recursion above has deleted what it could; a NoRemove subkey that
  // is still there also keeps this key.
  status = RegQueryInfoKeyW(opened.Get(), nullptr, nullptr, nullptr, &subkeyCount, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr);
  if (status != ERROR_SUCCESS) return status;
  // Closed before the delete, since Windows keeps a deleted key around until its last handle is
  // closed.
  opened.Reset();
  if (subkeyCount != 0) return ERROR_SUCCESS;
  status = RegDeleteKeyW(parent, key.name.c_str());
  return IsMissing(status) ? ERROR_SUCCESS : status;
}

LSTATUS ApplyRootBlock(HKEY classesRoot, const RootBlock& block, ScriptDirection direction) {
  for (const ScriptKey& key : block.keys) {
    const LSTATUS status =
        direction == ScriptDirection::Register ? RegisterKey(classesRoot, key) : UnregisterKey(classesRoot, key);
    if (status != ERROR_SUCCESS) return status;
  }
  return ERROR_SUCCESS;
}

}  // namespace

HRESULT ApplyRegistryScript(const RegistryScript& script, ScriptDirection direction, HKEY classesRoot) noexcept {
  for (const RootBlock& block : script.blocks) {
    const LSTATUS status = ApplyRootBlock(classesRoot, block, direction);
    if (status == ERROR_SUCCESS) continue;
    if (direction == ScriptDirection::Register) {
      // The first failure is the one to report; taking back is best effort.
      ApplyRootBlock(classesRoot, block, ScriptDirection::Unregister);
    }
    return HRESULT_FROM_WIN32(status);
  }
  return S_OK;
}

}  // namespace tessavel::com
