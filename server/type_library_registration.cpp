#include "server/type_library_registration.h"

#include <oleauto.h>

#include <string>

#include "server/module_path.h"

namespace tessavel {
namespace {

class TypeLibAttributes {
 public:
  explicit TypeLibAttributes(ITypeLib* library) : library_(library) {}
  ~TypeLibAttributes() {
    if (attributes_) library_->ReleaseTLibAttr(attributes_);
  }
  TypeLibAttributes(const TypeLibAttributes&) = delete;
  TypeLibAttributes& operator=(const TypeLibAttributes&) = delete;

  HRESULT Load() { return library_->GetLibAttr(&attributes_); }
  const TLIBATTR& operator*() const { return *attributes_; }

 private:
  ITypeLib* library_;
  TLIBATTR* attributes_ = nullptr;
};

struct ReleaseOnExit {
  ITypeLib* library = nullptr;
  ~ReleaseOnExit() {
    if (library) library->Release();
  }
};

// The library from the DLL's own resource; failing that, from a .tlb file of
// the same name beside it.
HRESULT LoadServerTypeLibrary(const std::wstring& modulePath, ITypeLib** library) {
  HRESULT hr = LoadTypeLib(modulePath.c_str(), library);
  if (SUCCEEDED(hr)) return hr;
  std::wstring tlbPath = modulePath;
  const size_t separator = tlbPath.find_last_of(L"\\/");
  const size_t nameStart = separator == std::wstring::npos ? 0 : separator + 1;
  const size_t dot = tlbPath.rfind(L'.');
  if (dot != std::wstring::npos && dot >= nameStart) tlbPath.erase(dot);
  tlbPath += L".tlb";
  return LoadTypeLib(tlbPath.c_str(), library);
}

}  // namespace

HRESULT RegisterServerTypeLibrary() {
  std::wstring path;
  HRESULT hr = GetModulePath(path);
  if (FAILED(hr)) return hr;
  ReleaseOnExit library;
  hr = LoadServerTypeLibrary(path, &library.library);
  if (FAILED(hr)) return hr;
  // The library names no help file, so there is no help folder to give.
  return RegisterTypeLib(library.library, path.data(), nullptr);
}

HRESULT UnregisterServerTypeLibrary() {
  std::wstring path;
  HRESULT hr = GetModulePath(path);
  if (FAILED(hr)) return hr;
  ReleaseOnExit library;
  hr = LoadServerTypeLibrary(path, &library.library);
  if (FAILED(hr)) return hr;
  TypeLibAttributes attributes(library.library);
  if (FAILED(hr = attributes.Load())) return hr;
  return UnRegisterTypeLib((*attributes).guid, (*attributes).wMajorVerNum, (*attributes).wMinorVerNum,
                           (*attributes).lcid, (*attributes).syskind);
}

}  // namespace tessavel
