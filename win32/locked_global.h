// One GlobalLock on a block of Win32 global memory, undone on every way out.
#pragma once

#include <windows.h>

namespace tessavel {

// Holds one GlobalLock on a block for the lifetime of the object.
class LockedGlobal {
 public:
  explicit LockedGlobal(HGLOBAL block) noexcept
      : m_block(block), m_data(block ? GlobalLock(block) : nullptr) {}
  ~LockedGlobal() {
    if (m_data) GlobalUnlock(m_block);
  }
  LockedGlobal(const LockedGlobal&) = delete;
  LockedGlobal& operator=(const LockedGlobal&) = delete;

  // False when the block could not be locked (discarded, empty or no block).
  explicit operator bool() const noexcept { return m_data != nullptr; }
  void* Data() const noexcept { return m_data; }

 private:
  HGLOBAL m_block;
  void* m_data;
};

}  // namespace tessavel
