// A hook installed with SetWindowsHookExW, removed on every path out.
#pragma once

#include <windows.h>

namespace tessavel {

class WindowsHook {
 public:
  explicit WindowsHook(HHOOK hook = nullptr) noexcept : m_hook(hook) {}
  ~WindowsHook() {
    if (m_hook) UnhookWindowsHookEx(m_hook);
  }
  WindowsHook(const WindowsHook&) = delete;
  WindowsHook& operator=(const WindowsHook&) = delete;

  explicit operator bool() const noexcept { return m_hook != nullptr; }
  HHOOK Get() const noexcept { return m_hook; }

 private:
  HHOOK m_hook;
};

}  // namespace tessavel
