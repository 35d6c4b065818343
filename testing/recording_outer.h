// An outer unknown that records whether a factory ever called it: one asked
// to aggregate must refuse before anything could talk to the outer object.
#pragma once

#include <windows.h>
#include <unknwn.h>

namespace tessavel::testing {

class RecordingOuter final : public IUnknown {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
    ++calls;
    if (object) *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override {
    ++calls;
    return 2;
  }
  ULONG STDMETHODCALLTYPE Release() override {
    ++calls;
    return 1;
  }
  int calls = 0;
};

}  // namespace tessavel::testing
