// IContextMenu: the one command, its help text and running it.
#include <climits>
#include <cstdint>

#include "com/catch_as_hresult.h"
#include "shellext/checksum_command.h"
#include "shellext/command_texts.h"
#include "shellext/create_hash.h"

namespace tessavel {
namespace {

// Offset 0 of the granted range carries no item; the command sits at 1 and
// both offsets count as used.
constexpr UINT kCommandOffset = 1;
constexpr USHORT kCommandIdsUsed = 2;

// lstrcpyn takes the buffer size as an int.
int CopyLimit(UINT cchMax) noexcept {
  return cchMax > static_cast<UINT>(INT_MAX) ? INT_MAX : static_cast<int>(cchMax);
}

}  // namespace

STDMETHODIMP CCreateHash::QueryContextMenu(HMENU hmenu, UINT indexMenu, UINT idCmdFirst,
                                           UINT idCmdLast, UINT uFlags) noexcept {
  return com::CatchAsHresult([&]() -> HRESULT {
    // The shell asks for the default item only; this handler has none.
    if (uFlags & CMF_DEFAULTONLY) return S_OK;
    if (m_files.empty()) return S_OK;
    // The identifiers past idCmdLast (and those a wrap past 0xFFFFFFFF lands
    // on) belong to other handlers: an item there would run another handler's
    // command when picked. Too small a range gets no item and no identifier.
    if (std::uint64_t{idCmdFirst} + kCommandOffset > idCmdLast) return MAKE_HRESULT(SEVERITY_SUCCESS, 0, 0);
    const wchar_t* text = MenuTextFor(m_files.size());
    // A failed insertion is not the shell's concern: the identifiers still
    // count as used.
    InsertMenuW(hmenu, indexMenu, MF_BYPOSITION, idCmdFirst + kCommandOffset, text);
    return MAKE_HRESULT(SEVERITY_SUCCESS, 0, kCommandIdsUsed);
  });
}

STDMETHODIMP CCreateHash::GetCommandString(UINT_PTR idCmd, UINT uType, UINT* /*pReserved*/,
                                           CHAR* pszName, UINT cchMax) noexcept {
  return com::CatchAsHresult([&]() -> HRESULT {
    if (idCmd != 0 && idCmd != kCommandOffset) return E_INVALIDARG;
    // Help text is all there is: the verb requests (GCS_VERBA, GCS_VALIDATEA)
    // are refused, and every wide request is answered with the help text.
    if (!(uType & (GCS_HELPTEXTA | GCS_UNICODE))) return E_INVALIDARG;
    // lstrcpyn would write nothing here either, but through a null pointer
    // only under its fault handler.
    if (!pszName || cchMax == 0) return S_OK;
    if (uType & GCS_UNICODE) {
      lstrcpynW(reinterpret_cast<LPWSTR>(pszName), kHelpTextWide, CopyLimit(cchMax));
    } else {
      lstrcpynA(pszName, kHelpTextNarrow, CopyLimit(cchMax));
    }
    return S_OK;
  });
}

STDMETHODIMP CCreateHash::InvokeCommand(CMINVOKECOMMANDINFO* pici) noexcept {
  return com::CatchAsHresult([&]() -> HRESULT {
    if (!pici) return E_INVALIDARG;
    const auto verb = reinterpret_cast<UINT_PTR>(pici->lpVerb);
    // Bits above the low 16 mean lpVerb points to a verb string, and this
    // handler offers no verb by name.
    if (verb >> 16 != 0) return E_INVALIDARG;
    if (LOWORD(verb) != kCommandOffset) return E_INVALIDARG;

    // The same command as the Windows 11 menu's, owned by the window the
    // shell names while it is one.
    return RunChecksumCommand(pici->hwnd, m_files);
  });
}

}  // namespace tessavel
