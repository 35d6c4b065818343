// A data object of the tests' own, for what a shell object cannot be made to do.
#pragma once

#include <windows.h>
#include <objidl.h>

#include <string>
#include <utility>
#include <vector>

#include "host/drop_list.h"

namespace tessavel::testing {

// A data object of the tests' own. It answers CF_HDROP requests as told, and
// counts what the handler does with it: its requests, its references and the
// media it gives back. It lives on the stack; its references must come back
// to one.
class DropListDataObject final : public IDataObject {
 public:
  enum class Answer {
    kDropList,        // a drop list of paths() in global memory
    kFailure,         // the request fails with failure()
    kUnlockableBlock, // success, but the block is discarded and cannot be locked
    kStreamMedium,    // success, but the drop list comes as a stream, not as global memory
    kGivenBlock,      // success: a block of exactly the bytes given to HandOutBlock
  };

  explicit DropListDataObject(std::vector<std::wstring> paths, Answer answer = Answer::kDropList);
  ~DropListDataObject();

  // From now on the drop list is these bytes as they are, in a moveable block
  // of their size: for lists that no well-behaved program builds.
  void HandOutBlock(std::vector<unsigned char> bytes) {
    m_givenBlock = std::move(bytes);
    m_answer = Answer::kGivenBlock;
  }

  int getDataCalls() const { return m_getDataCalls; }
  int mediaReleased() const { return m_releaseCounter.releases; }
  LONG references() const { return m_references; }
  const FORMATETC& lastRequest() const { return m_lastRequest; }
  // The block of the last medium handed out (kDropList, kUnlockableBlock).
  HGLOBAL lastBlock() const { return m_blocks.empty() ? nullptr : m_blocks.back(); }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_references)); }
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(InterlockedDecrement(&m_references)); }

  // IDataObject
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* request, STGMEDIUM* medium) override;
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* request) override;
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override;
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC** out) override;
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override;
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA** out) override;

 private:
  // Handed out as pUnkForRelease: ReleaseStgMedium then releases it instead
  // of freeing the memory, which lets the test count the media given back.
  struct ReleaseCounter final : IUnknown {
    int releases = 0;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override {
      ++releases;
      return 1;
    }
  };

  std::vector<std::wstring> m_paths;
  Answer m_answer;
  LONG m_references = 1;
  int m_getDataCalls = 0;
  FORMATETC m_lastRequest{};
  ReleaseCounter m_releaseCounter;
  std::vector<HGLOBAL> m_blocks;
  std::vector<unsigned char> m_givenBlock;
};

// The lock count of a moveable block.
UINT LockCount(HGLOBAL block);

}  // namespace tessavel::testing
