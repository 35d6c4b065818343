// The server DLL loaded into the test process, for calling its entry points
// directly and seeing their HRESULTs, which regsvr32 does not pass on.
#pragma once

#include <windows.h>

#include <string>

namespace tessavel::testing {

class LoadedServer {
 public:
  explicit LoadedServer(const std::wstring& path) : module_(LoadLibraryW(path.c_str())) {}
  ~LoadedServer() {
    if (module_) FreeLibrary(module_);
  }
  LoadedServer(const LoadedServer&) = delete;
  LoadedServer& operator=(const LoadedServer&) = delete;

  explicit operator bool() const { return module_ != nullptr; }

  HRESULT Register() const { return Call("DllRegisterServer"); }
  HRESULT Unregister() const { return Call("DllUnregisterServer"); }

  HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** object) const {
    using Entry = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    const auto entry = reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(module_, "DllGetClassObject")));
    return entry ? entry(clsid, iid, object) : E_NOTIMPL;
  }

 private:
  HRESULT Call(const char* name) const {
    using Entry = HRESULT(STDAPICALLTYPE*)();
    const auto entry = reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
    return entry ? entry() : E_NOTIMPL;
  }

  HMODULE module_;
};

}  // namespace tessavel::testing
