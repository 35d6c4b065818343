// A shell item array of the tests' own, whose items hand out the paths they
// were given at once: for what Wine's shell items cannot hold (a path past
// 260 characters), and for the benchmark, so that it times the command and
// not Wine's items. It counts the paths asked for.
#pragma once

#include <windows.h>
#include <shobjidl.h>

#include <optional>
#include <string>
#include <vector>

namespace tessavel::testing {

class PathItemArray final : public IShellItemArray {
 public:
  // One item per entry; an empty optional is an item without a file-system
  // path, as a zip folder's contents are.
  explicit PathItemArray(const std::vector<std::optional<std::wstring>>& paths);
  explicit PathItemArray(const std::vector<std::wstring>& paths);
  ~PathItemArray();
  PathItemArray(const PathItemArray&) = delete;
  PathItemArray& operator=(const PathItemArray&) = delete;

  // An array that lies, as a broken namespace's may: GetCount claims
  // `count` whatever the items, ...
  void ClaimCount(DWORD count) { m_claimedCount = count; }
  // ... and GetItemAt(`index`) fails with `failure` (S_OK: succeeds but
  // hands out no item), while the items after it are still given. Past the
  // items it holds, GetItemAt fails with E_INVALIDARG.
  void FailItemAt(DWORD index, HRESULT failure) {
    m_failingIndex = index;
    m_failure = failure;
  }

  // How often any item was asked for its SIGDN_FILESYSPATH name.
  long pathRequests() const { return m_pathRequests; }
  // How often GetItemAt was called.
  long itemRequests() const { return m_itemRequests; }
  // References beyond the owner's one, on the array and its items: back to
  // zero once the caller is done.
  long outstandingReferences() const;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++m_references); }
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--m_references); }

  // IShellItemArray
  HRESULT STDMETHODCALLTYPE BindToHandler(IBindCtx*, REFGUID, REFIID, void** out) override;
  HRESULT STDMETHODCALLTYPE GetPropertyStore(GETPROPERTYSTOREFLAGS, REFIID, void** out) override;
  HRESULT STDMETHODCALLTYPE GetPropertyDescriptionList(REFPROPERTYKEY, REFIID, void** out) override;
  HRESULT STDMETHODCALLTYPE GetAttributes(SIATTRIBFLAGS, SFGAOF, SFGAOF* attributes) override;
  HRESULT STDMETHODCALLTYPE GetCount(DWORD* count) override;
  HRESULT STDMETHODCALLTYPE GetItemAt(DWORD index, IShellItem** item) override;
  HRESULT STDMETHODCALLTYPE EnumItems(IEnumShellItems** out) override;

 private:
  class PathItem final : public IShellItem {
   public:
    PathItem(std::optional<std::wstring> path, long& pathRequests)
        : m_path(std::move(path)), m_pathRequests(&pathRequests) {}

    long references() const { return m_references; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++m_references); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--m_references); }

    HRESULT STDMETHODCALLTYPE BindToHandler(IBindCtx*, REFGUID, REFIID, void** out) override;
    HRESULT STDMETHODCALLTYPE GetParent(IShellItem** parent) override;
    HRESULT STDMETHODCALLTYPE GetDisplayName(SIGDN form, LPWSTR* name) override;
    HRESULT STDMETHODCALLTYPE GetAttributes(SFGAOF, SFGAOF* attributes) override;
    HRESULT STDMETHODCALLTYPE Compare(IShellItem*, SICHINTF, int* order) override;

   private:
    std::optional<std::wstring> m_path;
    long* m_pathRequests;
    long m_references = 0;
  };

  // Items live as long as the array; COM callers only borrow them.
  std::vector<PathItem> m_items;
  std::optional<DWORD> m_claimedCount;
  std::optional<DWORD> m_failingIndex;
  HRESULT m_failure = S_OK;
  long m_pathRequests = 0;
  long m_itemRequests = 0;
  long m_references = 1;
};

}  // namespace tessavel::testing
