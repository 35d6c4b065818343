// Reads the paths of a drop list (CF_HDROP) in one pass, each one whole.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tessavel {

// DragQueryFileW finds entry i by walking past the i entries before it, so
// reading a list by index costs the square of its length: seconds for a
// selection of ten thousand files, on every right-click. This reads the
// block once, and only inside the block: DragQueryFileW walks past its end
// when the list lacks its terminating nulls.
class DropListReader {
 public:
  // `block` is the locked drop list, `size` its size (GlobalSize).
  DropListReader(const void* block, SIZE_T size) noexcept
      : m_block(static_cast<const unsigned char*>(block)), m_size(size) {}

  // Every path that lies wholly inside the block, in list order, however
  // long: a path cut to a fixed buffer could name another existing file, whose
  // digests would then stand under the selected file's name. A narrow list
  // is converted with the ANSI code page, as DragQueryFileW does. Empty when
  // the block holds no list or a list without paths. Throws std::bad_alloc
  // when out of memory.
  std::vector<std::wstring> ReadPaths() const;

 private:
  const unsigned char* m_block;
  SIZE_T m_size;
};

}  // namespace tessavel
