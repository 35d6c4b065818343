#include "server/tests/dll/loaded_server.h"

#include "tessavel_h.h"

namespace tessavel::testing {
namespace {

template <class Function>
Function Export(HMODULE module, const char* name) {
  // FARPROC to the real signature: by way of void*, which GCC lets pass
  // without a cast-function-type warning.
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

std::wstring WindowsPathOf(const char* buildPath) {
  std::wstring path;
  for (const char* c = buildPath; *c; ++c) path += static_cast<wchar_t>(static_cast<unsigned char>(*c));
  if (!path.empty() && path[0] == L'/') {
    // Wine maps the Linux root to Z:. A full drive path also keeps
    // LoadTypeLib from registering what it loads.
    for (auto& c : path) {
      if (c == L'/') c = L'\\';
    }
    path = L"Z:" + path;
  }
  return path;
}

std::wstring DllPath() { return WindowsPathOf(TESSAVEL_DLL_PATH); }

LoadedServer::LoadedServer() {
  module_ = LoadLibraryW(DllPath().c_str());
  if (!module_) {
    loadError_ = GetLastError();
    return;
  }
  canUnloadNow_ = Export<CanUnloadNowFunction>(module_, "DllCanUnloadNow");
  getClassObject_ = Export<GetClassObjectFunction>(module_, "DllGetClassObject");
  registerServer_ = Export<RegistrationFunction>(module_, "DllRegisterServer");
  unregisterServer_ = Export<RegistrationFunction>(module_, "DllUnregisterServer");
}

LoadedServer::~LoadedServer() { Unload(); }

bool LoadedServer::loaded() const {
  return module_ && canUnloadNow_ && getClassObject_ && registerServer_ && unregisterServer_;
}

Microsoft::WRL::ComPtr<IClassFactory> LoadedServer::Factory() const {
  Microsoft::WRL::ComPtr<IClassFactory> factory;
  if (FAILED(DllGetClassObject(CLSID_CreateHash, IID_IClassFactory,
                               reinterpret_cast<void**>(factory.GetAddressOf())))) {
    return nullptr;
  }
  return factory;
}

void LoadedServer::Unload() {
  if (module_) FreeLibrary(module_);
  module_ = nullptr;
  canUnloadNow_ = nullptr;
  getClassObject_ = nullptr;
  registerServer_ = nullptr;
  unregisterServer_ = nullptr;
}

}  // namespace tessavel::testing
