#include "server/type_library_registration.h"

#include <oleauto.h>

#include <new>
#include <string>

#include "com/catch_as_hresult.h"
#include "server/module_path.h"
#include "win32/com_ptr.h"
#include "win32/type_lib_attributes.h"

namespace tessavel {
namespace {

// The library from the DLL's own resource; failing that, from a .tlb file of
// the same name beside it (the extension from the name's last full stop on
// replaced, or added when the name has none). `libraryPath` ends up naming the
// file the library came from: clients (LoadRegTypeLib) and UnRegisterTypeLib
// load the library from the file registered for it, so registering the DLL's
// path for a library read from the .tlb would leave it unloadable, and the
// server impossible to unregister.
HRESULT LoadServerTypeLibrary(std::wstring& libraryPath, ComPtr<ITypeLib>& library) {
  HRESULT hr = GetModulePath(libraryPath);
  if (FAILED(hr)) return hr;
  hr = LoadTypeLib(libraryPath.c_str(), &library);
  if (SUCCEEDED(hr)) return hr;
  std::wstring tlbPath = libraryPath;
  const size_t separator = tlbPath.find_last_of(L"\\/");
  const size_t nameStart = separator == std::wstring::npos ? 0 : separator + 1;
  const size_t dot = tlbPath.rfind(L'.');
  if (dot != std::wstring::npos && dot >= nameStart) tlbPath.erase(dot);
  tlbPath += L".tlb";
  hr = LoadTypeLib(tlbPath.c_str(), &library);
  if (SUCCEEDED(hr)) libraryPath = tlbPath;
  return hr;
}

}  // namespace

HRESULT RegisterServerTypeLibrary() noexcept {
  return com::CatchAsHresult([]() -> HRESULT {
    std::wstring path;
    ComPtr<ITypeLib> library;
    const HRESULT hr = LoadServerTypeLibrary(path, library);
    if (FAILED(hr)) return hr;
    // The library names no help file, so there is no help folder to give.
    return RegisterTypeLib(library.Get(), path.data(), nullptr);
  });
}

HRESULT UnregisterServerTypeLibrary() noexcept {
  return com::CatchAsHresult([]() -> HRESULT {
    std::wstring path;
    ComPtr<ITypeLib> library;
    HRESULT hr = LoadServerTypeLibrary(path, library);
    if (FAILED(hr)) return hr;
    TypeLibAttributes attributes(library.Get());
    if (FAILED(hr = attributes.Load())) return hr;
    return UnRegisterTypeLib(attributes->guid, attributes->wMajorVerNum, attributes->wMinorVerNum,
                             attributes->lcid, attributes->syskind);
  });
}

}  // namespace tessavel
