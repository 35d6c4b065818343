// Reads the paths of a drop list (CF_HDROP), each one whole.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>

namespace tessavel {

class DropListReader {
 public:
  explicit DropListReader(HDROP drop) noexcept : drop_(drop) {}

  // The number of entries the list holds.
  UINT CountEntries() const noexcept;

  // Entry `index` in full, however long: a path cut to a fixed buffer could
  // name another existing file, whose digests would then stand under the
  // selected file's name. Throws std::bad_alloc when out of memory.
  std::wstring ReadPath(UINT index) const;

 private:
  HDROP drop_;
};

}  // namespace tessavel
