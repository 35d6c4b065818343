// An open registry key, closed when the guard goes.
#pragma once

#include <windows.h>

namespace tessavel {

class RegistryKey {
 public:
  RegistryKey() = default;
  ~RegistryKey() { Reset(); }
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;

  HKEY Get() const { return m_key; }
  explicit operator bool() const { return m_key != nullptr; }

  // For the out parameter of RegOpenKeyExW and RegCreateKeyExW; whatever the
  // guard held before is closed first.
  HKEY* Put() {
    Reset();
    return &m_key;
  }

  // Closes the key now, for a caller that must delete it next.
  void Reset() {
    if (m_key != nullptr) RegCloseKey(m_key);
    m_key = nullptr;
  }

 private:
  HKEY m_key = nullptr;
};

}  // namespace tessavel
