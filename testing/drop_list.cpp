#include "testing/drop_list.h"

#include <shlobj.h>

#include <cstring>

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
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  if (!block) return nullptr;
  auto* header = static_cast<DROPFILES*>(GlobalLock(block));
  header->pFiles = sizeof(DROPFILES);
  header->fWide = TRUE;
  std::memcpy(reinterpret_cast<unsigned char*>(header) + sizeof(DROPFILES), list.data(),
              list.size() * sizeof(wchar_t));
  GlobalUnlock(block);
  return block;
}

}  // namespace tessavel::testing
