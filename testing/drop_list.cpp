#include "testing/drop_list.h"

#include <shlobj.h>

#include <cstring>

#include "win32/global_memory_block.h"
#include "win32/locked_global.h"

namespace tessavel::testing {

HGLOBAL BuildDropList(const std::vector<std::wstring>& paths) {
  std::wstring list;
  for (const auto& path : paths) {
    list += path;
    list += L'\0';
  }
  // The list ends with an empty entry: two zeros in a row, even with no path.
  list += L'\0';
  if (paths.empty()) list += L'\0';

  const SIZE_T bytes = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
  GlobalMemoryBlock block(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  if (!block) return nullptr;
  {
    const LockedGlobal locked(block.Get());
    if (!locked) return nullptr;
    auto* header = static_cast<DROPFILES*>(locked.Data());
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    std::memcpy(reinterpret_cast<unsigned char*>(header) + sizeof(DROPFILES), list.data(),
                list.size() * sizeof(wchar_t));
  }
  // The caller, or the medium's receiver, frees the block from here on.
  return block.Release();
}

}  // namespace tessavel::testing
