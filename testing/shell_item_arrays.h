// Shell item arrays as Wine's shell32 builds them, for the tests of the
// Windows 11 command: from a data object, or from the ID lists of items as
// their folders enumerate them, the form Explorer holds them in.
#pragma once

#include <windows.h>
#include <objidl.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <string>
#include <vector>

#include "win32/com_ptr.h"
#include "win32/task_memory.h"

namespace tessavel::testing {

// SHCreateShellItemArrayFromDataObject over `dataObject`, or null.
ComPtr<IShellItemArray> ItemArrayFromDataObject(IDataObject* dataObject);

// Absolute ID lists, collected one by one and made into one item array
// (SHCreateShellItemArrayFromIDLists). Each Add answers false when the item
// could not be found.
class ItemIdLists {
 public:
  // The item of `path` as enumeration finds it, folder by folder from the
  // drive down, as Explorer holds an item the user browsed to. (Wine's
  // ILCreateFromPathW fails on a name ending in a dot or a space, and its
  // parsing on a folder near 260 characters; the enumerated child keeps the
  // name and gives the right file-system path.)
  bool AddEnumerated(const std::wstring& path);
  // The items in `folder`, in the order its enumeration gives them: all of
  // them, or the first `atMost`.
  bool AddFolderContents(const std::wstring& folder, std::size_t atMost = static_cast<std::size_t>(-1));
  // The Computer folder: an item without a file-system path.
  bool AddComputer();

  std::size_t size() const { return m_lists.size(); }
  // The item array of everything added, in the order added, or null.
  ComPtr<IShellItemArray> ItemArray() const;

 private:
  using OwnedIdList = TaskMemory<ITEMIDLIST>;

  // The child of the folder `folderList` whose parsing name is `name`, or
  // when `name` is null its first `atMost` children, as absolute ID lists;
  // none when the folder cannot be read.
  static std::vector<OwnedIdList> ChildrenOf(const ITEMIDLIST* folderList, const std::wstring* name,
                                             std::size_t atMost);

  std::vector<OwnedIdList> m_lists;
};

}  // namespace tessavel::testing
