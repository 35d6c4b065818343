#include "testing/drop_list_data_object.h"

#include <shlobj.h>

#include <cstring>

#include "host/drop_list.h"
#include "win32/global_memory_block.h"
#include "win32/locked_global.h"

namespace tessavel::testing {

UINT LockCount(HGLOBAL block) { return GlobalFlags(block) & GMEM_LOCKCOUNT; }

DropListDataObject::DropListDataObject(std::vector<std::wstring> paths, Answer answer)
    : m_paths(std::move(paths)), m_answer(answer) {}

DropListDataObject::~DropListDataObject() {
  for (HGLOBAL block : m_blocks) GlobalFree(block);
}

HRESULT DropListDataObject::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IDataObject) {
    *object = static_cast<IDataObject*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT DropListDataObject::ReleaseCounter::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = iid == IID_IUnknown ? static_cast<IUnknown*>(this) : nullptr;
  return *object ? S_OK : E_NOINTERFACE;
}

HRESULT DropListDataObject::GetData(FORMATETC* request, STGMEDIUM* medium) {
  ++m_getDataCalls;
  if (!request || !medium) return E_INVALIDARG;
  m_lastRequest = *request;
  if (m_answer == Answer::kFailure || request->cfFormat != CF_HDROP) return DV_E_FORMATETC;
  if (!(request->tymed & TYMED_HGLOBAL)) return DV_E_TYMED;

  *medium = STGMEDIUM{};
  medium->pUnkForRelease = &m_releaseCounter;
  switch (m_answer) {
    case Answer::kDropList:
      medium->tymed = TYMED_HGLOBAL;
      medium->hGlobal = host::BuildDropList(m_paths);
      m_blocks.push_back(medium->hGlobal);
      return S_OK;
    case Answer::kUnlockableBlock:
      medium->tymed = TYMED_HGLOBAL;
      medium->hGlobal = GlobalAlloc(GMEM_MOVEABLE, 0);
      m_blocks.push_back(medium->hGlobal);
      return S_OK;
    case Answer::kGivenBlock: {
      GlobalMemoryBlock block(GMEM_MOVEABLE, m_givenBlock.size());
      if (!block) return E_OUTOFMEMORY;
      {
        const LockedGlobal locked(block.Get());
        if (!locked) return E_OUTOFMEMORY;
        std::memcpy(locked.Data(), m_givenBlock.data(), m_givenBlock.size());
      }
      medium->tymed = TYMED_HGLOBAL;
      medium->hGlobal = block.Release();
      m_blocks.push_back(medium->hGlobal);
      return S_OK;
    }
    case Answer::kStreamMedium: {
      HGLOBAL list = host::BuildDropList(m_paths);
      IStream* stream = nullptr;
      // The stream frees the block when it is released.
      if (FAILED(CreateStreamOnHGlobal(list, TRUE, &stream))) return E_OUTOFMEMORY;
      medium->tymed = TYMED_ISTREAM;
      medium->pstm = stream;
      return S_OK;
    }
    case Answer::kFailure:
      break;
  }
  return DV_E_FORMATETC;
}

HRESULT DropListDataObject::QueryGetData(FORMATETC* request) {
  if (!request) return E_INVALIDARG;
  return m_answer != Answer::kFailure && request->cfFormat == CF_HDROP ? S_OK : DV_E_FORMATETC;
}

HRESULT DropListDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) {
  if (out) out->ptd = nullptr;
  return E_NOTIMPL;
}

HRESULT DropListDataObject::EnumFormatEtc(DWORD, IEnumFORMATETC** out) {
  if (out) *out = nullptr;
  return E_NOTIMPL;
}

HRESULT DropListDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD* connection) {
  if (connection) *connection = 0;
  return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT DropListDataObject::EnumDAdvise(IEnumSTATDATA** out) {
  if (out) *out = nullptr;
  return OLE_E_ADVISENOTSUPPORTED;
}

}  // namespace tessavel::testing
