#include "host/drop_list.h"

#include <shlobj.h>

#include <cstring>

#include "win32/global_memory_block.h"
#include "win32/locked_global.h"

namespace tessavel::host {

namespace {

// DROPFILES, then the list as given: a list ends with an empty entry, two
// zeros in a row, even with no path.
template <typename Char>
HGLOBAL BuildBlock(const std::vector<std::basic_string<Char>>& paths, BOOL wide) {
  std::basic_string<Char> list;
  for (const auto& path : paths) {
    list += path;
    list += Char{0};
  }
  list += Char{0};
  if (paths.empty()) list += Char{0};

  const SIZE_T bytes = sizeof(DROPFILES) + list.size() * sizeof(Char);
  GlobalMemoryBlock block(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  if (!block) return nullptr;
  {
    const LockedGlobal locked(block.Get());
    if (!locked) return nullptr;
    auto* header = static_cast<DROPFILES*>(locked.Data());
    header->pFiles = sizeof(DROPFILES);
    header->fWide = wide;
    std::memcpy(reinterpret_cast<unsigned char*>(header) + sizeof(DROPFILES), list.data(),
                list.size() * sizeof(Char));
  }
  // The caller, or the medium's receiver, frees the block from here on.
  return block.Release();
}

}  // namespace

HGLOBAL BuildDropList(const std::vector<std::wstring>& paths) { return BuildBlock(paths, TRUE); }

HGLOBAL BuildNarrowDropList(const std::vector<std::string>& paths) { return BuildBlock(paths, FALSE); }

}  // namespace tessavel::host
