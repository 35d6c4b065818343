#include "testing/loaded_server.h"

#include "command_identifiers.h"
#include "tessavel_h.h"
#include "win32/com_ptr.h"

namespace tessavel::testing {
namespace {

template <class Function>
Function Export(HMODULE module, const char* name) {
  // FARPROC to the real signature: by way of void*, which GCC lets pass
  // without a cast-function-type warning.
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

LoadedServer::LoadedServer(const std::wstring& path) {
  m_module = LoadLibraryW(path.c_str());
  if (!m_module) {
    m_loadError = GetLastError();
    return;
  }
  m_canUnloadNow = Export<CanUnloadNowFunction>(m_module, "DllCanUnloadNow");
  m_getClassObject = Export<GetClassObjectFunction>(m_module, "DllGetClassObject");
  m_registerServer = Export<RegistrationFunction>(m_module, "DllRegisterServer");
  m_unregisterServer = Export<RegistrationFunction>(m_module, "DllUnregisterServer");
}

LoadedServer::~LoadedServer() { Unload(); }

bool LoadedServer::loaded() const {
  return m_module && m_canUnloadNow && m_getClassObject && m_registerServer && m_unregisterServer;
}

bool LoadedServer::loadedAsClassServer() const { return m_module && m_canUnloadNow && m_getClassObject; }

ComPtr<IClassFactory> LoadedServer::Factory() const { return Factory(CLSID_CreateHash); }

ComPtr<IClassFactory> LoadedServer::Factory(REFCLSID clsid) const {
  ComPtr<IClassFactory> factory;
  if (FAILED(DllGetClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(factory.GetAddressOf())))) {
    return nullptr;
  }
  return factory;
}

ComPtr<IShellExtInit> LoadedServer::NewHandler() const {
  const ComPtr<IClassFactory> factory = Factory();
  ComPtr<IShellExtInit> handler;
  if (!factory || FAILED(factory->CreateInstance(nullptr, IID_IShellExtInit,
                                                 reinterpret_cast<void**>(handler.GetAddressOf())))) {
    return nullptr;
  }
  return handler;
}

ComPtr<IExplorerCommand> LoadedServer::NewExplorerCommand() const {
  const ComPtr<IClassFactory> factory = Factory(CLSID_ExplorerCommand);
  ComPtr<IExplorerCommand> command;
  if (!factory || FAILED(factory->CreateInstance(nullptr, IID_IExplorerCommand,
                                                 reinterpret_cast<void**>(command.GetAddressOf())))) {
    return nullptr;
  }
  return command;
}

void LoadedServer::Unload() {
  if (m_module) FreeLibrary(m_module);
  m_module = nullptr;
  m_canUnloadNow = nullptr;
  m_getClassObject = nullptr;
  m_registerServer = nullptr;
  m_unregisterServer = nullptr;
}

}  // namespace tessavel::testing
