#include "bench/prebuilt_drop_list.h"

#include <shlobj.h>

#include <cstring>

namespace tessavel::bench {

HGLOBAL BuildWideDropList(const std::vector<std::wstring>& paths) {
  std::wstring list;
  for (const auto& path : paths) {
    list += path;
    list += L'\0';
  }
  list += L'\0';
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

HRESULT PrebuiltDropList::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IDataObject) {
    *object = static_cast<IDataObject*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT PrebuiltDropList::GetData(FORMATETC* request, STGMEDIUM* medium) {
  if (!request || !medium) return E_INVALIDARG;
  if (request->cfFormat != CF_HDROP || !(request->tymed & TYMED_HGLOBAL)) return DV_E_FORMATETC;
  *medium = STGMEDIUM{};
  medium->tymed = TYMED_HGLOBAL;
  medium->hGlobal = m_block;
  medium->pUnkForRelease = static_cast<IDataObject*>(this);
  return S_OK;
}

HRESULT PrebuiltDropList::QueryGetData(FORMATETC* request) {
  return request && request->cfFormat == CF_HDROP ? S_OK : DV_E_FORMATETC;
}

}  // namespace tessavel::bench
