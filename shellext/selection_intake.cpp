// IShellExtInit::Initialize: the shell's selection becomes m_files.
#include <string>
#include <utility>
#include <vector>

#include "com/catch_as_hresult.h"
#include "shellext/create_hash.h"
#include "shellext/drop_list_reader.h"
#include "shellext/file_selection.h"
#include "win32/locked_global.h"
#include "win32/stg_medium_guard.h"

namespace tessavel {

STDMETHODIMP CCreateHash::Initialize(PCIDLIST_ABSOLUTE /*pidlFolder*/, IDataObject* pdtobj,
                                     HKEY /*hkeyProgID*/) noexcept {
  return com::CatchAsHresult([&]() -> HRESULT {
    if (!pdtobj) return E_INVALIDARG;

    FORMATETC request{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM received{};
    received.tymed = TYMED_HGLOBAL;
    received.hGlobal = nullptr;
    received.pUnkForRelease = nullptr;
    // A failed request leaves nothing to give back.
    if (FAILED(pdtobj->GetData(&request, &received))) return E_INVALIDARG;
    const StgMediumGuard medium(received);
    // A data object that answers with some other medium than the one asked
    // for has no drop list in hGlobal; reading one there could crash the host.
    if (medium.Get().tymed != TYMED_HGLOBAL) return E_INVALIDARG;

    // Declared after the medium, so the memory is unlocked before the medium
    // is released.
    const LockedGlobal locked(medium.Get().hGlobal);
    if (!locked) return E_INVALIDARG;

    // The list is read only inside the block, so a list that lacks its
    // terminating nulls ends where the block does.
    const DropListReader dropList(locked.Data(), GlobalSize(medium.Get().hGlobal));
    std::vector<std::wstring> paths = dropList.ReadPaths();
    if (paths.empty()) return E_INVALIDARG;

    // Built aside, so that running out of memory leaves the earlier list.
    // Each path keeps the shell's own form; the rule queries it as named,
    // trailing dot or space and any length.
    std::vector<std::wstring> files = SelectFiles(std::move(paths));
    m_files.swap(files);
    return S_OK;
  });
}

}  // namespace tessavel
