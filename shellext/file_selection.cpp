#include "shellext/file_selection.h"

#include <windows.h>

#include <utility>

#include "shellext/code_unit_order.h"
#include "win32/file_system_path.h"

namespace tessavel {

bool IsSelectableFile(const std::wstring& path) {
  // A path that is not full would be resolved against the host's current
  // folder (Explorer's), and whatever file it named there hashed and
  // reported under the given name: it is never queried.
  if (!IsFullPath(path)) return false;
  // INVALID_FILE_ATTRIBUTES has every bit set, so an entry that cannot be
  // queried (gone, or no path at all) is left out with the folders.
  return !(GetFileAttributesW(FileSystemPath(path).c_str()) & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<std::wstring> SelectFiles(std::vector<std::wstring> paths) {
  std::vector<std::wstring> files;
  files.reserve(paths.size());
  for (std::wstring& path : paths) {
    if (IsSelectableFile(path)) files.push_back(std::move(path));
  }
  SortInCodeUnitOrder(files);
  return files;
}

}  // namespace tessavel
