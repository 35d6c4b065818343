// Owns one reference on a COM interface and releases it on every path out.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <utility>

namespace tessavel::com {

template <class Interface>
class ComPtr {
 public:
  ComPtr() noexcept = default;
  ~ComPtr() { Reset(); }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ComPtr(ComPtr&& other) noexcept : m_pointer(other.Detach()) {}
  ComPtr& operator=(ComPtr&& other) noexcept {
    if (this != &other) {
      Reset();
      m_pointer = other.Detach();
    }
    return *this;
  }

  Interface* Get() const noexcept { return m_pointer; }
  Interface* operator->() const noexcept { return m_pointer; }
  explicit operator bool() const noexcept { return m_pointer != nullptr; }

  // For an output parameter: the reference held so far is released first,
  // and the one the callee stores becomes ours.
  Interface** Put() noexcept {
    Reset();
    return &m_pointer;
  }
  void** PutVoid() noexcept { return reinterpret_cast<void**>(Put()); }

  // Hands our reference to the caller.
  Interface* Detach() noexcept { return std::exchange(m_pointer, nullptr); }

  void Reset() noexcept {
    if (Interface* pointer = Detach()) pointer->Release();
  }

 private:
  Interface* m_pointer = nullptr;
};

}  // namespace tessavel::com
