#include "shellext/shell_item_selection.h"

#include <objbase.h>

#include <utility>

#include "shellext/file_selection.h"
#include "win32/com_ptr.h"
#include "win32/task_memory.h"

namespace tessavel {
namespace {

// Item `index` of the array: `hasPath` with its file-system path in `path`,
// or without one (an item that has none is left out like a folder). A failed
// GetItemAt, or one that hands out no item, is the array's failure: an array
// that cannot give the item it counted is broken from there on, and the
// caller ends its walk.
HRESULT FileSystemPathAt(IShellItemArray* items, DWORD index, std::wstring& path, bool& hasPath) {
  hasPath = false;
  ComPtr<IShellItem> item;
  const HRESULT given = items->GetItemAt(index, &item);
  if (FAILED(given)) return given;
  if (!item) return E_UNEXPECTED;
  TaskMemoryString name;
  if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, name.Put())) || !name) return S_OK;
  path.assign(name.Get());
  hasPath = true;
  return S_OK;
}

HRESULT CountOf(IShellItemArray* items, DWORD& count) {
  count = 0;
  if (!items) return S_OK;
  const HRESULT result = items->GetCount(&count);
  if (FAILED(result)) count = 0;
  return result;
}

}  // namespace

HRESULT ReadSelectedFiles(IShellItemArray* items, std::vector<std::wstring>& files) {
  DWORD count = 0;
  HRESULT result = CountOf(items, count);
  if (FAILED(result)) return result;
  // Grown with the items that come, never reserved from the count: an array
  // may claim 0xFFFFFFFF items and hold one.
  std::vector<std::wstring> paths;
  std::wstring path;
  for (DWORD index = 0; index < count; ++index) {
    bool hasPath = false;
    result = FileSystemPathAt(items, index, path, hasPath);
    if (FAILED(result)) return result;
    if (hasPath) paths.push_back(std::move(path));
  }
  files = SelectFiles(std::move(paths));
  return S_OK;
}

HRESULT TallyFiles(IShellItemArray* items, std::size_t enough, std::size_t examineAtMost, FileTally& tally) {
  tally = FileTally{};
  DWORD count = 0;
  const HRESULT result = CountOf(items, count);
  if (FAILED(result)) return result;
  std::wstring path;
  for (DWORD index = 0; index < count && tally.files < enough; ++index) {
    if (index == examineAtMost) {
      tally.complete = false;
      break;
    }
    bool hasPath = false;
    // A broken array holds nothing past the break: the count is what came
    // before it, and it is complete.
    if (FAILED(FileSystemPathAt(items, index, path, hasPath))) break;
    if (hasPath && IsSelectableFile(path)) ++tally.files;
  }
  return S_OK;
}

}  // namespace tessavel
