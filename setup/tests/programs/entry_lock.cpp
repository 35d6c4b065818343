#include "setup/tests/programs/entry_lock.h"

#include <windows.h>

#include "server/tests/registration/server_registry.h"
#include "setup/tests/programs/key_security.h"
#include "win32/registry_key.h"

namespace tessavel::release_probe {
namespace {

constexpr wchar_t kEntryKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tessavel";

}  // namespace

int LockUninstallEntry() {
  RegistryKey key;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kEntryKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                      key.Put(), nullptr) != ERROR_SUCCESS) {
    return 1;
  }
  return SetKeySecurity(key.Get(), testing::kUnreadable) ? 0 : 1;
}

int UnlockUninstallEntry() {
  {
    RegistryKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kEntryKey, 0, WRITE_DAC, key.Put()) != ERROR_SUCCESS) return 1;
    if (!SetKeySecurity(key.Get(), L"D:(A;;KA;;;WD)")) return 1;
  }
  return RegDeleteKeyW(HKEY_LOCAL_MACHINE, kEntryKey) == ERROR_SUCCESS ? 0 : 1;
}

}  // namespace tessavel::release_probe
