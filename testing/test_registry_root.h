// A private registry key for one test to register into, so that tests running
// side by side in the same Wine prefix never see each other's keys: named
// after the test and the process, emptied before use and deleted afterwards.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "win32/registry_key.h"

namespace tessavel::testing {

class TestRegistryRoot {
 public:
  TestRegistryRoot();
  ~TestRegistryRoot();
  TestRegistryRoot(const TestRegistryRoot&) = delete;
  TestRegistryRoot& operator=(const TestRegistryRoot&) = delete;

  HKEY Get() const { return m_key.Get(); }

  // A name no other test process uses, for keys that must live elsewhere.
  static std::wstring UniqueName();

  // Sets up what something other than the script put there.
  void CreateKey(const std::wstring& path) const;
  void SetValue(const std::wstring& path, const std::wstring& name, const std::wstring& data) const;

  std::vector<std::wstring> State() const;

 private:
  std::wstring m_path;  // under HKEY_CURRENT_USER
  RegistryKey m_key;
};

// The lines of ReadRegistryTree, in any order.
std::vector<std::wstring> Sorted(std::vector<std::wstring> lines);

}  // namespace tessavel::testing
