#include "shellext/shell_item_selection.h"

#include <objbase.h>

#include <memory>
#include <new>
#include <utility>

#include "shellext/file_selection.h"
#include "win32/com_ptr.h"

namespace tessavel {
namespace {

struct TaskMemoryDeleter {
  void operator()(wchar_t* text) const noexcept { CoTaskMemFree(text); }
};

// The file-system path of item `index`, or false for an item that has none
// (or that the array cannot hand out).
bool FileSystemPathAt(IShellItemArray* items, DWORD index, std::wstring& path) {
  ComPtr<IShellItem> item;
  if (FAILED(items->GetItemAt(index, &item)) || !item) return false;
  wchar_t* name = nullptr;
  const HRESULT result = item->GetDisplayName(SIGDN_FILESYSPATH, &name);
  const std::unique_ptr<wchar_t, TaskMemoryDeleter> owned(name);
  if (FAILED(result) || !name) return false;
  path.assign(name);
  return true;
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
  const HRESULT result = CountOf(items, count);
  if (FAILED(result)) return result;
  std::vector<std::wstring> paths;
  paths.reserve(count);
  std::wstring path;
  for (DWORD index = 0; index < count; ++index) {
    if (FileSystemPathAt(items, index, path)) paths.push_back(std::move(path));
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
    if (FileSystemPathAt(items, index, path) && IsSelectableFile(path)) ++tally.files;
  }
  return S_OK;
}

}  // namespace tessavel
