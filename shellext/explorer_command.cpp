#include "shellext/explorer_command.h"

#include <shlwapi.h>

#include <string>
#include <vector>

#include "com/catch_as_hresult.h"
#include "shellext/checksum_command.h"
#include "shellext/command_texts.h"
#include "shellext/explorer_command_icon.h"
#include "shellext/shell_item_selection.h"
#include "shellext/site_window.h"
#include "win32/module_path.h"

namespace tessavel {
namespace {

// The strings handed to Explorer are its to free, with CoTaskMemFree.
HRESULT HandOut(const wchar_t* text, LPWSTR* out) noexcept {
  return SHStrDupW(text, out);
}

// The title needs to know only whether there is exactly one file.
constexpr std::size_t kFilesDecidingTheTitle = 2;
// The state only whether there is any.
constexpr std::size_t kFilesDecidingTheState = 1;
constexpr std::size_t kEveryItem = static_cast<std::size_t>(-1);

}  // namespace

STDMETHODIMP CExplorerCommand::GetTitle(IShellItemArray* psiItemArray, LPWSTR* ppszName) noexcept {
  return com::CatchAsHresult([&]() -> HRESULT {
    if (!ppszName) return E_POINTER;
    *ppszName = nullptr;
    FileTally tally;
    const HRESULT result =
        TallyFiles(psiItemArray, kFilesDecidingTheTitle, kItemsExaminedOnUserInterfaceThread, tally);
    if (FAILED(result)) return result;
    // Not decided within the items examined: the selection holds more items
    // than that, and only a single file behind all of them would take the
    // singular.
    return HandOut(tally.complete ? MenuTextFor(tally.files) : kMenuTextSeveralFiles, ppszName);
  });
}

STDMETHODIMP CExplorerCommand::GetIcon(IShellItemArray* /*psiItemArray*/, LPWSTR* ppszIcon) noexcept {
  return com::CatchAsHresult([&]() -> HRESULT {
    if (!ppszIcon) return E_POINTER;
    *ppszIcon = nullptr;
    // An icon location: this DLL's path and the icon's resource identifier,
    // negative so that it names the identifier rather than an index.
    std::wstring location;
    const HRESULT result = GetModulePath(location);
    if (FAILED(result)) return result;
    location += L",-" + std::to_wstring(IDI_TESSAVEL_ICON);
    return HandOut(location.c_str(), ppszIcon);
  });
}

STDMETHODIMP CExplorerCommand::GetToolTip(IShellItemArray* /*psiItemArray*/, LPWSTR* ppszInfotip) noexcept {
  return com::CatchAsHresult([&]() -> HRESULT {
    if (!ppszInfotip) return E_POINTER;
    *ppszInfotip = nullptr;
    return HandOut(kHelpTextWide, ppszInfotip);
  });
}

STDMETHODIMP CExplorerCommand::GetCanonicalName(GUID* pguidCommandName) noexcept {
  return com::CatchAsHresult([&]() -> HRESULT {
    if (!pguidCommandName) return E_POINTER;
    *pguidCommandName = GUID_CommandCanonicalName;
    return S_OK;
  });
}

STDMETHODIMP CExplorerCommand::GetState(IShellItemArray* psiItemArray, BOOL fOkToBeSlow,
                                        EXPCMDSTATE* pCmdState) noexcept {
  return com::CatchAsHresult([&]() -> HRESULT {
    if (!pCmdState) return E_POINTER;
    *pCmdState = ECS_HIDDEN;
    FileTally tally;
    const HRESULT result = TallyFiles(psiItemArray, kFilesDecidingTheState,
                                      fOkToBeSlow ? kEveryItem : kItemsExaminedOnUserInterfaceThread, tally);
    if (FAILED(result)) return result;
    if (!tally.complete) {
      // Until the answer from Explorer's other thread: what a selection this
      // large almost always gets.
      *pCmdState = ECS_ENABLED;
      return E_PENDING;
    }
    *pCmdState = tally.files > 0 ? ECS_ENABLED : ECS_HIDDEN;
    return S_OK;
  });
}

STDMETHODIMP CExplorerCommand::Invoke(IShellItemArray* psiItemArray, IBindCtx* /*pbc*/) noexcept {
  return com::CatchAsHresult([&]() -> HRESULT {
    std::vector<std::wstring> files;
    const HRESULT result = ReadSelectedFiles(psiItemArray, files);
    if (FAILED(result)) return result;
    // Like the classic command with an empty list, an empty selection still
    // runs: an empty clipboard text and the summary of no files.
    return RunChecksumCommand(OwnerWindowOf(m_site.Get()), files);
  });
}

STDMETHODIMP CExplorerCommand::GetFlags(EXPCMDFLAGS* pFlags) noexcept {
  return com::CatchAsHresult([&]() -> HRESULT {
    if (!pFlags) return E_POINTER;
    *pFlags = ECF_DEFAULT;
    return S_OK;
  });
}

STDMETHODIMP CExplorerCommand::EnumSubCommands(IEnumExplorerCommand** ppEnum) noexcept {
  return com::CatchAsHresult([&]() -> HRESULT {
    if (!ppEnum) return E_POINTER;
    // One command, no sub-commands, and GetFlags claims none.
    *ppEnum = nullptr;
    return E_NOTIMPL;
  });
}

STDMETHODIMP CExplorerCommand::SetSite(IUnknown* pUnkSite) noexcept {
  return com::CatchAsHresult([&]() -> HRESULT {
    // Explorer sets the site before it asks anything and clears it with null
    // before its last release, which breaks the cycle of references between
    // the two.
    m_site = pUnkSite;
    return S_OK;
  });
}

STDMETHODIMP CExplorerCommand::GetSite(REFIID riid, void** ppvSite) noexcept {
  return com::CatchAsHresult([&]() -> HRESULT {
    if (!ppvSite) return E_POINTER;
    *ppvSite = nullptr;
    // What IObjectWithSite::GetSite answers when no site was set.
    if (!m_site) return E_FAIL;
    return m_site->QueryInterface(riid, ppvSite);
  });
}

}  // namespace tessavel
