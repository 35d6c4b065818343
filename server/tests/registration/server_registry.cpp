#include "server/tests/registration/server_registry.h"

#include <sddl.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "testing/registry_tree_reader.h"
#include "win32/registry_key.h"

namespace tessavel::testing {
namespace {

const std::wstring kHandlerKey = L"*\\ShellEx\\ContextMenuHandlers\\Tessavel";

std::vector<std::wstring> ScriptKeys() {
  return {std::wstring(L"AppID\\") + kAppIdServer, L"AppID\\Tessavel.DLL",
          std::wstring(L"CLSID\\") + kClsidCreateHash, std::wstring(L"CLSID\\") + kClsidModuleScript, kHandlerKey};
}

std::vector<std::wstring> TypeLibraryKeys() {
  return {std::wstring(L"TypeLib\\") + kLibIdTessavelLib, std::wstring(L"Interface\\") + kIidICreateHash};
}

// The key itself, then what ReadRegistryTree reads under it, named from
// HKEY_CLASSES_ROOT.
void ReadKeyLines(const std::wstring& path, Lines& lines) {
  RegistryKey key;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, key.Put()) != ERROR_SUCCESS) {
    if (KeyExists(path)) lines.push_back(path + L": unreadable");
    return;
  }
  lines.push_back(path);
  for (const auto& line : ReadRegistryTree(key.Get())) {
    lines.push_back(line.rfind(L":", 0) == 0 ? path + line : path + L"\\" + line);
  }
}

Lines ReadKeys(const std::vector<std::wstring>& paths) {
  Lines lines;
  for (const auto& path : paths) ReadKeyLines(path, lines);
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Gives everyone full access to the key and everything under it, as far as
// its security lets us change it, so that it can be deleted.
void OpenUp(HKEY parent, const std::wstring& name) {
  RegistryKey key;
  if (RegOpenKeyExW(parent, name.c_str(), 0, WRITE_DAC, key.Put()) == ERROR_SUCCESS) {
    PSECURITY_DESCRIPTOR security = nullptr;
    if (ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(A;;KA;;;WD)", SDDL_REVISION_1, &security,
                                                             nullptr)) {
      RegSetKeySecurity(key.Get(), DACL_SECURITY_INFORMATION, security);
      LocalFree(security);
    }
  }
  if (RegOpenKeyExW(parent, name.c_str(), 0, KEY_READ, key.Put()) != ERROR_SUCCESS) return;
  std::vector<std::wstring> children;
  for (DWORD index = 0;; ++index) {
    wchar_t child[256];
    DWORD length = 256;
    if (RegEnumKeyExW(key.Get(), index, child, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    children.emplace_back(child, length);
  }
  for (const auto& child : children) OpenUp(key.Get(), child);
}

}  // namespace

Lines ScriptEntries() { return ReadKeys(ScriptKeys()); }

Lines TypeLibraryEntries() { return ReadKeys(TypeLibraryKeys()); }

Lines RegisteredScriptEntries(const std::wstring& dllPath) {
  const std::wstring appId = std::wstring(L"AppID\\") + kAppIdServer;
  const std::wstring createHash = std::wstring(L"CLSID\\") + kClsidCreateHash;
  const std::wstring moduleScript = std::wstring(L"CLSID\\") + kClsidModuleScript;
  const auto sz = [](const std::wstring& data) { return L"REG_SZ \"" + data + L"\""; };
  Lines lines = {
      appId,
      appId + L": @ = " + sz(L"Tessavel"),
      L"AppID\\Tessavel.DLL",
      L"AppID\\Tessavel.DLL: AppID = " + sz(kAppIdServer),
      moduleScript,
      moduleScript + L": @ = " + sz(L"Tessavel"),
      moduleScript + L"\\InprocServer32",
      moduleScript + L"\\InprocServer32: @ = " + sz(dllPath),
      moduleScript + L"\\InprocServer32: ThreadingModel = " + sz(L"Apartment"),
      createHash,
      createHash + L": @ = " + sz(L"Tessavel"),
      createHash + L"\\InprocServer32",
      createHash + L"\\InprocServer32: @ = " + sz(dllPath),
      createHash + L"\\InprocServer32: ThreadingModel = " + sz(L"Apartment"),
      kHandlerKey,
      kHandlerKey + L": @ = " + sz(kClsidCreateHash),
  };
  std::sort(lines.begin(), lines.end());
  return lines;
}

bool KeyExists(const std::wstring& path) {
  RegistryKey key;
  const LSTATUS status = RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, READ_CONTROL, key.Put());
  return status == ERROR_SUCCESS || status == ERROR_ACCESS_DENIED;
}

bool RemoveServerRegistration() {
  bool removed = true;
  std::vector<std::wstring> keys = ScriptKeys();
  for (const auto& key : TypeLibraryKeys()) keys.push_back(key);
  for (const auto& key : keys) {
    if (!KeyExists(key)) continue;
    OpenUp(HKEY_CLASSES_ROOT, key);
    RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
    if (KeyExists(key)) removed = false;
  }
  return removed;
}

void CreateClassesKey(const std::wstring& path, const wchar_t* sddl) {
  RegistryKey key;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                            nullptr, key.Put(), nullptr),
            ERROR_SUCCESS)
      << "cannot create a key under HKEY_CLASSES_ROOT";
  if (sddl == nullptr) return;
  PSECURITY_DESCRIPTOR security = nullptr;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &security, nullptr));
  const LSTATUS status = RegSetKeySecurity(key.Get(), DACL_SECURITY_INFORMATION, security);
  LocalFree(security);
  ASSERT_EQ(status, ERROR_SUCCESS);
}

void SetClassesValue(const std::wstring& path, const std::wstring& name, const std::wstring& data) {
  RegistryKey key;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_SET_VALUE, key.Put()), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(key.Get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                           static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
}

const wchar_t* TypeLibrarySystemKey() { return sizeof(void*) == 8 ? L"win64" : L"win32"; }

}  // namespace tessavel::testing
