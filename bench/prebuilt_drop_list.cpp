/*
 * Serves one prepared memory block as a CF_HDROP data object, lending out the handle without
 * copying, so a request costs the same whatever the list's length.
 */
#include "bench/prebuilt_drop_list.h"

#include <shlobj.h>


namespace tessavel::bench {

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
  // tymed is a bit mask: a caller accepting several media is served if TYMED_HGLOBAL is among
  // them.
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
