// An open registry key, closed when the guard goes.
#pragma once

#include <windows.h>

namespace tessavel {

class RegistryKey {
 public:
  RegistryKey() = default;
  explicit RegistryKey(HKEY key) : m_key(key) {}
  ~RegistryKey() { Close(); }

  RegistryKey(RegistryKey&& other) noexcept : m_key(other.Release()) {}
  RegistryKey& operator=(RegistryKey&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;

  HKEY Get() const { return m_key; }
  explicit operator bool() const { return m_key != nullptr; }

  // For the out parameter of RegOpenKeyExW and RegCreateKeyExW; whatever the
  // guard held before is closed first.
  HKEY* Put() {
    Close();
    return &m_key;
  }

  HKEY Release() {
    HKEY key = m_key;
    m_key = nullptr;
    return key;
  }

  void Reset(HKEY key = nullptr) {
    Close();
    m_key = key;
  }

 private:
  void Close() {
    if (m_key != nullptr) RegCloseKey(m_key);
    m_key = nullptr;
  }

  HKEY m_key = nullptr;
};

}  // namespace tessavel
