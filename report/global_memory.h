// Owners of Win32 global memory: the block itself and one lock on it.
#pragma once

#include <windows.h>

namespace tessavel {

// Owns a block from GlobalAlloc and frees it, unless it was handed on with
// Release. Data given to the clipboard changes owner only once the clipboard
// has accepted it; until then every way out of the caller frees it here.
class GlobalMemoryBlock {
 public:
  GlobalMemoryBlock(UINT flags, SIZE_T bytes) noexcept : block_(GlobalAlloc(flags, bytes)) {}
  ~GlobalMemoryBlock() {
    if (block_) GlobalFree(block_);
  }
  GlobalMemoryBlock(const GlobalMemoryBlock&) = delete;
  GlobalMemoryBlock& operator=(const GlobalMemoryBlock&) = delete;

  explicit operator bool() const noexcept { return block_ != nullptr; }
  HGLOBAL Get() const noexcept { return block_; }

  // Gives up ownership: the caller's new owner frees the block from now on.
  HGLOBAL Release() noexcept {
    HGLOBAL block = block_;
    block_ = nullptr;
    return block;
  }

 private:
  HGLOBAL block_;
};

// Holds one GlobalLock on a block for the lifetime of the object.
class LockedGlobal {
 public:
  explicit LockedGlobal(HGLOBAL block) noexcept
      : block_(block), data_(block ? GlobalLock(block) : nullptr) {}
  ~LockedGlobal() {
    if (data_) GlobalUnlock(block_);
  }
  LockedGlobal(const LockedGlobal&) = delete;
  LockedGlobal& operator=(const LockedGlobal&) = delete;

  // False when the block could not be locked (discarded, empty or no block).
  explicit operator bool() const noexcept { return data_ != nullptr; }
  void* Data() const noexcept { return data_; }

 private:
  HGLOBAL block_;
  void* data_;
};

}  // namespace tessavel
