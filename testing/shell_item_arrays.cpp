#include "testing/shell_item_arrays.h"

#include <shlwapi.h>

#include <utility>

namespace tessavel::testing {

ComPtr<IShellItemArray> ItemArrayFromDataObject(IDataObject* dataObject) {
  ComPtr<IShellItemArray> items;
  if (FAILED(SHCreateShellItemArrayFromDataObject(dataObject, IID_PPV_ARGS(&items)))) return nullptr;
  return items;
}

bool ItemIdLists::AddEnumerated(const std::wstring& path) {
  // The drive ("C:\") parses; every name below it is found by enumeration.
  std::size_t end = path.find(L'\\');
  if (end == std::wstring::npos) return false;
  PIDLIST_ABSOLUTE parsed = nullptr;
  if (FAILED(SHParseDisplayName(path.substr(0, end + 1).c_str(), nullptr, &parsed, 0, nullptr)) || !parsed) {
    return false;
  }
  OwnedIdList current(parsed);
  for (std::size_t start = end + 1; start < path.size(); start = end + 1) {
    end = path.find(L'\\', start);
    if (end == std::wstring::npos) end = path.size();
    const std::wstring name = path.substr(start, end - start);
    std::vector<OwnedIdList> found = ChildrenOf(current.Get(), &name, 1);
    if (found.empty()) return false;
    current = std::move(found.front());
  }
  m_lists.push_back(std::move(current));
  return true;
}

bool ItemIdLists::AddFolderContents(const std::wstring& folder, std::size_t atMost) {
  PIDLIST_ABSOLUTE parsed = nullptr;
  if (FAILED(SHParseDisplayName(folder.c_str(), nullptr, &parsed, 0, nullptr)) || !parsed) return false;
  const OwnedIdList folderList(parsed);
  std::vector<OwnedIdList> children = ChildrenOf(folderList.Get(), nullptr, atMost);
  if (children.empty()) return false;
  for (auto& child : children) m_lists.push_back(std::move(child));
  return true;
}

bool ItemIdLists::AddComputer() {
  PIDLIST_ABSOLUTE computer = nullptr;
  if (FAILED(SHGetFolderLocation(nullptr, CSIDL_DRIVES, nullptr, 0, &computer)) || !computer) return false;
  m_lists.emplace_back(computer);
  return true;
}

std::vector<ItemIdLists::OwnedIdList> ItemIdLists::ChildrenOf(const ITEMIDLIST* folderList,
                                                              const std::wstring* name, std::size_t atMost) {
  std::vector<OwnedIdList> found;
  ComPtr<IShellFolder> desktop;
  if (FAILED(SHGetDesktopFolder(&desktop))) return found;
  ComPtr<IShellFolder> shellFolder;
  if (FAILED(desktop->BindToObject(folderList, nullptr, IID_PPV_ARGS(&shellFolder)))) return found;
  ComPtr<IEnumIDList> children;
  if (shellFolder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN, &children) !=
          S_OK ||
      !children) {
    return found;
  }
  PITEMID_CHILD child = nullptr;
  while (found.size() < atMost && children->Next(1, &child, nullptr) == S_OK) {
    const OwnedIdList owned(child);
    if (name) {
      STRRET parsingName{};
      if (FAILED(shellFolder->GetDisplayNameOf(child, SHGDN_INFOLDER | SHGDN_FORPARSING, &parsingName))) continue;
      TaskMemoryString text;
      if (FAILED(StrRetToStrW(&parsingName, child, text.Put())) || !text) continue;
      if (*name != text.Get()) continue;
    }
    found.emplace_back(ILCombine(folderList, child));
    if (!found.back()) {
      found.clear();
      return found;
    }
  }
  return found;
}

ComPtr<IShellItemArray> ItemIdLists::ItemArray() const {
  std::vector<PCIDLIST_ABSOLUTE> lists;
  for (const auto& list : m_lists) lists.push_back(list.Get());
  ComPtr<IShellItemArray> items;
  if (FAILED(SHCreateShellItemArrayFromIDLists(static_cast<UINT>(lists.size()), lists.data(), &items))) return nullptr;
  return items;
}

}  // namespace tessavel::testing
