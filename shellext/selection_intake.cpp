// IShellExtInit::Initialize: the shell's selection becomes m_files.
#include <string>
#include <utility>
#include <vector>

#include "com/catch_as_hresult.h"
#include "shellext/code_unit_order.h"
#include "shellext/create_hash.h"
#include "shellext/drop_list_reader.h"
#include "win32/file_system_path.h"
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
    std::vector<std::wstring> files;
    files.reserve(paths.size());
    for (std::wstring& path : paths) {
      // INVALID_FILE_ATTRIBUTES has every bit set, so an entry that cannot
      // be queried (gone, or no path at all) is left out with the folders.
      // The query sees the name as the shell gave it, trailing dot or space
      // and any length; the list keeps the shell's own form of the path.
      if (GetFileAttributesW(FileSystemPath(path).c_str()) & FILE_ATTRIBUTE_DIRECTORY) continue;
      files.push_back(std::move(path));
    }
    SortInCodeUnitOrder(files);
    m_files.swap(files);
    return S_OK;
  });
}

}  // namespace tessavel
