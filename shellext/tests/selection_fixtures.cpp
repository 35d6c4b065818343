#include "shellext/tests/selection_fixtures.h"

#include <shlobj.h>

#include <cstring>
#include <memory>

namespace tessavel::testing {
namespace {

using Microsoft::WRL::ComPtr;

// The prefix lifts the MAX_PATH limit and stops Win32 from rewriting a name, so "twin." keeps its
// dot. A path that already has it is returned as it is, since a second prefix would make it
// invalid. The path must be full and use backslashes, because nothing is resolved behind the
// prefix.
std::wstring LongForm(const std::wstring& path) {
  if (path.rfind(L"\\\\?\\", 0) == 0) return path;
  return L"\\\\?\\" + path;
}

// Deletes a tree whose paths may be longer than MAX_PATH.
void DeleteTree(const std::wstring& longFormPath) {
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW((longFormPath + L"\\*").c_str(), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = entry.cFileName;
      // Following these two entries would send the recursion back into this folder or up to its
      // parent.
      if (name == L"." || name == L"..") continue;
      const std::wstring child = longFormPath + L"\\" + name;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        DeleteTree(child);
      } else {
        // DeleteFileW refuses a read-only file, so the attribute is cleared first.
        SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(child.c_str());
      }
    } while (FindNextFileW(search, &entry));
    // An open search handle can keep the folder from being removed, so it is closed before
    // RemoveDirectoryW, which also needs the folder to be empty.
    FindClose(search);
  }
  RemoveDirectoryW(longFormPath.c_str());
}

// The shell allocates item ID lists with the COM task allocator, so they must go back through
// CoTaskMemFree and not delete.
struct PidlDeleter {
  void operator()(ITEMIDLIST* pidl) const { CoTaskMemFree(pidl); }
};

}  // namespace

bool CreateFileAt(const std::wstring& path, const std::string& contents) {
  HANDLE file = CreateFileW(LongForm(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(file, contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr) &&
                  written == contents.size();
  // CloseHandle stands first so that it runs after a failed write as well.
  return CloseHandle(file) && ok;
}

bool CreateFolderAt(const std::wstring& path) {
  return CreateDirectoryW(LongForm(path).c_str(), nullptr) != FALSE;
}

TempFolder::TempFolder() {
  wchar_t temp[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, temp);
  // The shell reports long names; the temporary folder may be given in short ones.
  wchar_t longTemp[MAX_PATH + 1] = {};
  if (!GetLongPathNameW(temp, longTemp, MAX_PATH + 1)) lstrcpynW(longTemp, temp, MAX_PATH + 1);
  std::wstring base = longTemp;
  // GetTempPathW ends its path with a backslash; without this the folder's path would hold two in
  // a row and differ from what the shell reports.
  if (!base.empty() && base.back() == L'\\') base.pop_back();
  // Shared by all instances, so several folders in one process get different numbers. If "-1" is
  // left from an earlier process with the same id, the loop goes on to "-2"; an error other than
  // an existing folder ends it.
  static int counter = 0;
  for (;;) {
    path_ = base + L"\\tessavel-shellext-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(++counter);
    if (CreateDirectoryW(path_.c_str(), nullptr) || GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
}

TempFolder::~TempFolder() { DeleteTree(LongForm(path_)); }

std::wstring TempFolder::AddFile(const std::wstring& relative, const std::string& contents) const {
  const std::wstring path = relative.rfind(L"\\\\?\\", 0) == 0 ? relative : PathOf(relative);
  return CreateFileAt(path, contents) ? path : std::wstring();
}

std::wstring TempFolder::AddFolder(const std::wstring& relative) const {
  const std::wstring path = relative.rfind(L"\\\\?\\", 0) == 0 ? relative : PathOf(relative);
  return CreateFolderAt(path) ? path : std::wstring();
}

ComPtr<IDataObject> ShellDataObject(const std::wstring& folder, const std::vector<std::wstring>& names) {
  ComPtr<IShellFolder> desktop;
  if (FAILED(SHGetDesktopFolder(&desktop))) return nullptr;
  // ParseDisplayName takes a writable buffer, hence the copy here and for each child name.
  std::wstring folderName = folder;
  PIDLIST_RELATIVE folderPidl = nullptr;
  if (FAILED(desktop->ParseDisplayName(nullptr, nullptr, folderName.data(), nullptr, &folderPidl, nullptr))) {
    return nullptr;
  }
  // Takes ownership at once, so each later return frees the list.
  std::unique_ptr<ITEMIDLIST, PidlDeleter> folderItem(folderPidl);
  ComPtr<IShellFolder> shellFolder;
  if (FAILED(desktop->BindToObject(folderPidl, nullptr, IID_PPV_ARGS(&shellFolder)))) return nullptr;

  // children owns the item lists and childPointers only borrows them, in the same order, as the
  // plain array that GetUIObjectOf expects. One name that cannot be parsed gives up the whole
  // selection.
  std::vector<std::unique_ptr<ITEMIDLIST, PidlDeleter>> children;
  std::vector<PCUITEMID_CHILD> childPointers;
  for (const auto& name : names) {
    std::wstring childName = name;
    PIDLIST_RELATIVE child = nullptr;
    if (FAILED(shellFolder->ParseDisplayName(nullptr, nullptr, childName.data(), nullptr, &child, nullptr))) {
      return nullptr;
    }
    children.emplace_back(child);
    childPointers.push_back(child);
  }
  ComPtr<IDataObject> dataObject;
  if (FAILED(shellFolder->GetUIObjectOf(nullptr, static_cast<UINT>(childPointers.size()), childPointers.data(),
                                        IID_IDataObject, nullptr, &dataObject))) {
    return nullptr;
  }
  return dataObject;
}

// Returns a block that the caller must free, or null when it cannot be allocated. For the one path
// "C:\a" the list is 4 units and two nulls, so the block is 20 bytes of header plus 12, 32 in all;
// without paths it is 20 + 4.
HGLOBAL BuildDropList(const std::vector<std::wstring>& paths) {
  std::wstring list;
  for (const auto& path : paths) {
    list += path;
    list += L'\0';
  }
  // The list ends with an empty entry: two zeros in a row, even with no path.
  list += L'\0';
  if (paths.empty()) list += L'\0';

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

// Zero when each GlobalLock has been matched by a GlobalUnlock.
UINT LockCount(HGLOBAL block) { return GlobalFlags(block) & GMEM_LOCKCOUNT; }

DropListDataObject::DropListDataObject(std::vector<std::wstring> paths, Answer answer)
    : paths_(std::move(paths)), answer_(answer) {}

DropListDataObject::~DropListDataObject() {
  // Freed here and not when the medium is released, because tests read the size and lock count of
  // a block after Initialize has returned.
  for (HGLOBAL block : blocks_) GlobalFree(block);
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
  // Counted before the checks, so refused requests are included.
  ++getDataCalls_;
  if (!request || !medium) return E_INVALIDARG;
  lastRequest_ = *request;
  if (answer_ == Answer::kFailure || request->cfFormat != CF_HDROP) return DV_E_FORMATETC;
  // tymed is a set of bits, and a caller may offer several media at once.
  if (!(request->tymed & TYMED_HGLOBAL)) return DV_E_TYMED;

  *medium = STGMEDIUM{};
  // With this set, ReleaseStgMedium calls Release on the counter instead of freeing the global
  // block. That both counts the releases and leaves the block to blocks_.
  medium->pUnkForRelease = &releaseCounter_;
  switch (answer_) {
    case Answer::kDropList:
      medium->tymed = TYMED_HGLOBAL;
      medium->hGlobal = BuildDropList(paths_);
      blocks_.push_back(medium->hGlobal);
      return S_OK;
    case Answer::kUnlockableBlock:
      medium->tymed = TYMED_HGLOBAL;
      // A movable block of size zero is created as discarded: the handle is valid, but GlobalLock
      // gives null.
      medium->hGlobal = GlobalAlloc(GMEM_MOVEABLE, 0);
      blocks_.push_back(medium->hGlobal);
      return S_OK;
    case Answer::kGivenBlock: {
      medium->tymed = TYMED_HGLOBAL;
      // Exactly the given bytes with no null added, so a list that runs to the block's end stays
      // unterminated.
      medium->hGlobal = GlobalAlloc(GMEM_MOVEABLE, givenBlock_.size());
      if (!medium->hGlobal) return E_OUTOFMEMORY;
      blocks_.push_back(medium->hGlobal);
      if (void* data = GlobalLock(medium->hGlobal)) {
        std::memcpy(data, givenBlock_.data(), givenBlock_.size());
        GlobalUnlock(medium->hGlobal);
      }
      return S_OK;
    }
    case Answer::kStreamMedium: {
      // Not added to blocks_: the stream owns this block, and freeing it in the destructor too
      // would free it twice.
      HGLOBAL list = BuildDropList(paths_);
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
  return answer_ != Answer::kFailure && request->cfFormat == CF_HDROP ? S_OK : DV_E_FORMATETC;
}

HRESULT DropListDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) {
  if (out) out->ptd = nullptr;
  return E_NOTIMPL;
}

HRESULT DropListDataObject::EnumFormatEtc(DWORD, IEnumFORMATETC** out) {
  // COM callers may look at an out pointer even after a failure, so it is cleared here and in the
  // advise methods below.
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
