#include "testing/path_item_array.h"

#include <shlwapi.h>

namespace tessavel::testing {
namespace {

std::vector<std::optional<std::wstring>> AllWithPaths(const std::vector<std::wstring>& paths) {
  return std::vector<std::optional<std::wstring>>(paths.begin(), paths.end());
}

template <class Out>
HRESULT NotOffered(Out** out) {
  if (out) *out = nullptr;
  return E_NOTIMPL;
}

}  // namespace

PathItemArray::PathItemArray(const std::vector<std::optional<std::wstring>>& paths) {
  m_items.reserve(paths.size());
  for (const auto& path : paths) m_items.emplace_back(path, m_pathRequests);
}

PathItemArray::PathItemArray(const std::vector<std::wstring>& paths) : PathItemArray(AllWithPaths(paths)) {}

PathItemArray::~PathItemArray() = default;

long PathItemArray::outstandingReferences() const {
  long outstanding = m_references - 1;
  for (const auto& item : m_items) outstanding += item.references();
  return outstanding;
}

HRESULT PathItemArray::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IShellItemArray) {
    *object = static_cast<IShellItemArray*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT PathItemArray::BindToHandler(IBindCtx*, REFGUID, REFIID, void** out) { return NotOffered(out); }
HRESULT PathItemArray::GetPropertyStore(GETPROPERTYSTOREFLAGS, REFIID, void** out) { return NotOffered(out); }
HRESULT PathItemArray::GetPropertyDescriptionList(REFPROPERTYKEY, REFIID, void** out) { return NotOffered(out); }
HRESULT PathItemArray::EnumItems(IEnumShellItems** out) { return NotOffered(out); }

HRESULT PathItemArray::GetAttributes(SIATTRIBFLAGS, SFGAOF, SFGAOF* attributes) {
  if (attributes) *attributes = 0;
  return E_NOTIMPL;
}

HRESULT PathItemArray::GetCount(DWORD* count) {
  if (!count) return E_POINTER;
  *count = m_claimedCount.value_or(static_cast<DWORD>(m_items.size()));
  return S_OK;
}

HRESULT PathItemArray::GetItemAt(DWORD index, IShellItem** item) {
  ++m_itemRequests;
  if (!item) return E_POINTER;
  *item = nullptr;
  if (m_failingIndex == index) return m_failure;
  if (index >= m_items.size()) return E_INVALIDARG;
  *item = &m_items[index];
  (*item)->AddRef();
  return S_OK;
}

HRESULT PathItemArray::PathItem::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IShellItem) {
    *object = static_cast<IShellItem*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT PathItemArray::PathItem::BindToHandler(IBindCtx*, REFGUID, REFIID, void** out) { return NotOffered(out); }
HRESULT PathItemArray::PathItem::GetParent(IShellItem** parent) { return NotOffered(parent); }

HRESULT PathItemArray::PathItem::GetDisplayName(SIGDN form, LPWSTR* name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  if (form == SIGDN_FILESYSPATH) ++*m_pathRequests;
  // What a shell item without a file-system path answers.
  if (!m_path) return E_INVALIDARG;
  if (form != SIGDN_FILESYSPATH && form != SIGDN_DESKTOPABSOLUTEPARSING) return E_NOTIMPL;
  return SHStrDupW(m_path->c_str(), name);
}

HRESULT PathItemArray::PathItem::GetAttributes(SFGAOF, SFGAOF* attributes) {
  if (attributes) *attributes = 0;
  return E_NOTIMPL;
}

HRESULT PathItemArray::PathItem::Compare(IShellItem*, SICHINTF, int* order) {
  if (order) *order = 0;
  return E_NOTIMPL;
}

}  // namespace tessavel::testing
