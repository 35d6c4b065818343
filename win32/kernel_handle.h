// A kernel object handle (process, thread, event, file), closed on every path out.
#pragma once

#include <windows.h>

namespace tessavel {

// CreateFileW answers INVALID_HANDLE_VALUE on failure, most other creators
// null: the guard takes either as "nothing to close".
class KernelHandle {
 public:
  explicit KernelHandle(HANDLE handle = nullptr) noexcept : m_handle(handle) {}
  ~KernelHandle() {
    if (*this) CloseHandle(m_handle);
  }
  KernelHandle(const KernelHandle&) = delete;
  KernelHandle& operator=(const KernelHandle&) = delete;

  explicit operator bool() const noexcept { return m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE; }
  HANDLE Get() const noexcept { return m_handle; }
  // Gives the handle to a new owner, which closes it from then on.
  HANDLE Release() noexcept {
    const HANDLE handle = m_handle;
    m_handle = nullptr;
    return handle;
  }

 private:
  HANDLE m_handle;
};

}  // namespace tessavel
