// CCreateHash: the shell extension object. Initialize takes the selection
// from the shell, QueryContextMenu offers the command, GetCommandString hands
// out its help text and InvokeCommand runs it.
//
// COM sees it as CComObject<CCreateHash>: an apartment-threaded object whose
// IDispatch pointer also answers IUnknown, created by the standard class
// factory of CLSID_CreateHash. ICreateHash is implemented but not handed out:
// the interface map has no entry for it.
#pragma once

#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <string>
#include <vector>

#include "com/co_class.h"
#include "com/dispatch_impl.h"
#include "com/interface_map.h"
#include "com/object_root.h"
#include "com/thread_models.h"
#include "digest/compute_digests.h"
#include "report/checksum_report.h"
#include "report/clipboard_text.h"
#include "report/summary_box.h"
#include "tessavel_h.h"

namespace tessavel {

class CCreateHash
    : public com::CComObjectRootEx<com::CComSingleThreadModel>,
      public com::CComCoClass<CCreateHash, &CLSID_CreateHash>,
      public com::IDispatchImpl<ICreateHash, &IID_ICreateHash, &LIBID_TessavelLib, 1, 0, com::CComTypeInfoHolder>,
      public IShellExtInit,
      public IContextMenu {
 public:
  static constexpr com::InterfaceMapEntry<CCreateHash> kInterfaceMap[] = {
      com::InterfaceEntry<CCreateHash, IDispatch>(IID_IDispatch),
      com::InterfaceEntry<CCreateHash, IShellExtInit>(IID_IShellExtInit),
      com::InterfaceEntry<CCreateHash, IContextMenu>(IID_IContextMenu),
  };

  CCreateHash() = default;
  CCreateHash(const CCreateHash&) = delete;
  CCreateHash& operator=(const CCreateHash&) = delete;

  // IShellExtInit
  STDMETHODIMP Initialize(PCIDLIST_ABSOLUTE pidlFolder, IDataObject* pdtobj, HKEY hkeyProgID) noexcept override;

  // IContextMenu
  STDMETHODIMP QueryContextMenu(HMENU hmenu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast,
                                UINT uFlags) noexcept override;
  STDMETHODIMP InvokeCommand(CMINVOKECOMMANDINFO* pici) noexcept override;
  STDMETHODIMP GetCommandString(UINT_PTR idCmd, UINT uType, UINT* pReserved, CHAR* pszName,
                                UINT cchMax) noexcept override;

  // The selected files, folders left out, in code-unit order.
  const std::vector<std::wstring>& GetFiles() const noexcept { return m_files; }

  // The operations of the lower layers, as members: the class's stated
  // interface, kept whether or not anything calls them through the class
  // (the command calls the lower layers directly). None of them uses the
  // object's state.
  static bool ComputeDigests(const std::wstring& path, std::vector<std::wstring>& names,
                             std::vector<std::wstring>& digests) {
    return ::tessavel::ComputeDigests(path, names, digests);
  }
  static std::string NarrowString(const std::wstring& text) { return ::tessavel::NarrowString(text); }
  static std::wstring WidenString(const std::string& text) { return ::tessavel::WidenString(text); }
  static ChecksumReport BuildChecksumReport(const std::vector<std::wstring>& files) {
    return ::tessavel::BuildChecksumReport(files);
  }
  static std::wstring GetFileName(const std::wstring& path) { return ::tessavel::GetFileName(path); }
  static std::wstring AbbreviateDigest(const std::wstring& digest) {
    return ::tessavel::AbbreviateDigest(digest);
  }
  static bool SetClipboardText(HWND owner, const std::wstring& text) noexcept {
    return ::tessavel::SetClipboardText(owner, text);
  }
  static HRESULT ShowSummary(HWND owner, const std::wstring& summary) noexcept {
    return ::tessavel::ShowSummary(owner, summary);
  }

 private:
  std::vector<std::wstring> m_files;
};

}  // namespace tessavel
