// An open registry key, closed when the guard goes.
#pragma once

#include <windows.h>

namespace tessavel::com {

class RegistryKey {
 public:
  RegistryKey() = default;
  explicit RegistryKey(HKEY key) : key_(key) {}
  ~RegistryKey() { Close(); }

  RegistryKey(RegistryKey&& other) noexcept : key_(other.Release()) {}
  RegistryKey& operator=(RegistryKey&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;

  HKEY Get() const { return key_; }
  explicit operator bool() const { return key_ != nullptr; }

  // For the out parameter of RegOpenKeyExW and RegCreateKeyExW; whatever the
  // guard held before is closed first.
  HKEY* Put() {
    Close();
    return &key_;
  }

  HKEY Release() {
    HKEY key = key_;
    key_ = nullptr;
    return key;
  }

  void Reset(HKEY key = nullptr) {
    Close();
    key_ = key;
  }

 private:
  void Close() {
    if (key_ != nullptr) RegCloseKey(key_);
    key_ = nullptr;
  }

  HKEY key_ = nullptr;
};

}  // namespace tessavel::com
