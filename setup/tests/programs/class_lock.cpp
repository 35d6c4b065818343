#include "setup/tests/programs/class_lock.h"

#include <windows.h>

#include <string>

#include "server/tests/registration/server_registry.h"
#include "setup/tests/programs/key_security.h"
#include "win32/registry_key.h"

namespace tessavel::release_probe {
namespace {

std::wstring LockKey() {
  return std::wstring(L"CLSID\\") + testing::kClsidCreateHash + L"\\InprocServer32\\Locked";
}

}  // namespace

int LockClassRegistration() {
  RegistryKey key;
  if (RegCreateKeyExW(HKEY_CLASSES_ROOT, LockKey().c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                      nullptr, key.Put(), nullptr) != ERROR_SUCCESS) {
    return 1;
  }
  return SetKeySecurity(key.Get(), testing::kUnreadable) ? 0 : 1;
}

int UnlockClassRegistration() {
  {
    RegistryKey key;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, LockKey().c_str(), 0, WRITE_DAC, key.Put()) != ERROR_SUCCESS) return 1;
    if (!SetKeySecurity(key.Get(), L"D:(A;;KA;;;WD)")) return 1;
  }
  return RegDeleteKeyW(HKEY_CLASSES_ROOT, LockKey().c_str()) == ERROR_SUCCESS ? 0 : 1;
}

}  // namespace tessavel::release_probe
