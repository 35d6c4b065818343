// A block of Win32 global memory, freed unless it was handed on.
#pragma once

#include <windows.h>

namespace tessavel {

// Owns a block from GlobalAlloc and frees it, unless it was handed on with
// Release. Data given to the clipboard changes owner only once the clipboard
// has accepted it; until then every way out of the caller frees it here.
class GlobalMemoryBlock {
 public:
  GlobalMemoryBlock(UINT flags, SIZE_T bytes) noexcept : m_block(GlobalAlloc(flags, bytes)) {}
  // Takes over a block that a builder allocated and handed on.
  explicit GlobalMemoryBlock(HGLOBAL adopted) noexcept : m_block(adopted) {}
  ~GlobalMemoryBlock() {
    if (m_block) GlobalFree(m_block);
  }
  GlobalMemoryBlock(const GlobalMemoryBlock&) = delete;
  GlobalMemoryBlock& operator=(const GlobalMemoryBlock&) = delete;

  explicit operator bool() const noexcept { return m_block != nullptr; }
  HGLOBAL Get() const noexcept { return m_block; }

  // Gives up ownership: the caller's new owner frees the block from now on.
  HGLOBAL Release() noexcept {
    HGLOBAL block = m_block;
    m_block = nullptr;
    return block;
  }

 private:
  HGLOBAL m_block;
};

}  // namespace tessavel
