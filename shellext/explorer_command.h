// CExplorerCommand: the checksum command in Windows 11's first-level context
// menu, which offers only commands of packaged COM classes implementing
// IExplorerCommand. It is an adapter and nothing more: the selection rule,
// the texts and the command are the classic handler's own (file_selection.h,
// command_texts.h, checksum_command.h), so both menus give the same title for
// a selection and the same clipboard text and box for it.
//
// COM sees it as CComObject<CExplorerCommand>, apartment-threaded, created by
// the standard class factory of CLSID_ExplorerCommand in TessavelCommand.dll.
// IObjectWithSite takes Explorer's site, through which the owner window of
// the box is found.
#pragma once

#include <windows.h>
#include <ocidl.h>
#include <shobjidl.h>

#include <cstddef>

#include "com/co_class.h"
#include "com/interface_map.h"
#include "com/object_root.h"
#include "com/thread_models.h"
#include "command_identifiers.h"
#include "win32/com_ptr.h"

namespace tessavel {

class CExplorerCommand
    : public com::CComObjectRootEx<com::CComSingleThreadModel>,
      public com::CComCoClass<CExplorerCommand, &CLSID_ExplorerCommand>,
      public IExplorerCommand,
      public IObjectWithSite {
 public:
  static constexpr com::InterfaceMapEntry<CExplorerCommand> kInterfaceMap[] = {
      com::InterfaceEntry<CExplorerCommand, IExplorerCommand>(IID_IExplorerCommand),
      com::InterfaceEntry<CExplorerCommand, IObjectWithSite>(IID_IObjectWithSite),
  };

  // Explorer asks for the state first on its user-interface thread
  // (fOkToBeSlow FALSE), and for the title there each time the menu opens.
  // There, at most this many items are examined; a state not decided by
  // then is answered E_PENDING, and Explorer asks again from a thread of its
  // own; a title not decided by then is "Create Checksums" (the selection
  // holds more items than this, and only a single file behind all of them
  // would take the singular), since Explorer asks for no title again. Each
  // item costs one path and one attribute query: microseconds on a local
  // disk, a millisecond or more on a network share or a disk that has to
  // wake, so a hundred keep the menu's opening within about a tenth of a
  // second even then. The first file decides the state and the second the
  // title, so a selection of files is answered by its first item or two,
  // however large it is.
  static constexpr std::size_t kItemsExaminedOnUserInterfaceThread = 100;

  // An item array whose GetItemAt fails (or hands out no item) is broken
  // from that item on, whatever count it claimed. The title and the state
  // answer from the items before it. Invoke returns that failure and runs
  // nothing: the files before the break are not the selection the user
  // chose, and a report of them alone, with the summary saying the results
  // were placed, would pass a part of the selection off as all of it.
  // Nothing is sized from the count an array claims, so the same array
  // gives the same result on x86 and x64.

  CExplorerCommand() = default;
  CExplorerCommand(const CExplorerCommand&) = delete;
  CExplorerCommand& operator=(const CExplorerCommand&) = delete;

  // IExplorerCommand
  STDMETHODIMP GetTitle(IShellItemArray* psiItemArray, LPWSTR* ppszName) noexcept override;
  STDMETHODIMP GetIcon(IShellItemArray* psiItemArray, LPWSTR* ppszIcon) noexcept override;
  STDMETHODIMP GetToolTip(IShellItemArray* psiItemArray, LPWSTR* ppszInfotip) noexcept override;
  STDMETHODIMP GetCanonicalName(GUID* pguidCommandName) noexcept override;
  STDMETHODIMP GetState(IShellItemArray* psiItemArray, BOOL fOkToBeSlow, EXPCMDSTATE* pCmdState) noexcept override;
  STDMETHODIMP Invoke(IShellItemArray* psiItemArray, IBindCtx* pbc) noexcept override;
  STDMETHODIMP GetFlags(EXPCMDFLAGS* pFlags) noexcept override;
  STDMETHODIMP EnumSubCommands(IEnumExplorerCommand** ppEnum) noexcept override;

  // IObjectWithSite
  STDMETHODIMP SetSite(IUnknown* pUnkSite) noexcept override;
  STDMETHODIMP GetSite(REFIID riid, void** ppvSite) noexcept override;

 private:
  ComPtr<IUnknown> m_site;
};

}  // namespace tessavel
