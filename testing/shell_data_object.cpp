#include "testing/shell_data_object.h"

#include <shlobj.h>

#include "win32/com_ptr.h"
#include "win32/task_memory.h"

namespace tessavel::testing {

ComPtr<IDataObject> ShellDataObject(const std::wstring& folder, const std::vector<std::wstring>& names) {
  ComPtr<IShellFolder> desktop;
  if (FAILED(SHGetDesktopFolder(&desktop))) return nullptr;
  std::wstring folderName = folder;
  PIDLIST_RELATIVE folderPidl = nullptr;
  if (FAILED(desktop->ParseDisplayName(nullptr, nullptr, folderName.data(), nullptr, &folderPidl, nullptr))) {
    return nullptr;
  }
  const TaskMemory<ITEMIDLIST> folderItem(folderPidl);
  ComPtr<IShellFolder> shellFolder;
  if (FAILED(desktop->BindToObject(folderPidl, nullptr, IID_PPV_ARGS(&shellFolder)))) return nullptr;

  std::vector<TaskMemory<ITEMIDLIST>> children;
  std::vector<PCUITEMID_CHILD> childPointers;
  for (const auto& name : names) {
    std::wstring childName = name;
    PIDLIST_RELATIVE child = nullptr;
    if (FAILED(shellFolder->ParseDisplayName(nullptr, nullptr, childName.data(), nullptr, &child, nullptr))) {
      return nullptr;
    }
    children.emplace_back(child);
    childPointers.push_back(child);
  }
  ComPtr<IDataObject> dataObject;
  if (FAILED(shellFolder->GetUIObjectOf(nullptr, static_cast<UINT>(childPointers.size()), childPointers.data(),
                                        IID_IDataObject, nullptr, &dataObject))) {
    return nullptr;
  }
  return dataObject;
}

}  // namespace tessavel::testing
