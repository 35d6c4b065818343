// An in-process server DLL loaded the way COM loads one, by LoadLibraryW on
// its path, with its four entry points found by GetProcAddress: the tests call
// them directly and see their HRESULTs, which regsvr32 does not pass on.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <shobjidl.h>

#include <string>

#include "win32/com_ptr.h"

namespace tessavel::testing {

// The loaded DLL; unloaded again by the destructor.
class LoadedServer {
 public:
  explicit LoadedServer(const std::wstring& path);
  ~LoadedServer();
  LoadedServer(const LoadedServer&) = delete;
  LoadedServer& operator=(const LoadedServer&) = delete;

  // Whether the DLL loaded and exports all four entry points.
  bool loaded() const;
  // Whether it loaded and exports the two that every in-process server has,
  // DllGetClassObject and DllCanUnloadNow: all that TessavelCommand.dll has.
  bool loadedAsClassServer() const;
  DWORD loadError() const { return m_loadError; }
  HMODULE module() const { return m_module; }

  // The entry points; one the DLL does not export answers E_NOTIMPL.
  HRESULT DllCanUnloadNow() const { return m_canUnloadNow ? m_canUnloadNow() : E_NOTIMPL; }
  HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) const {
    return m_getClassObject ? m_getClassObject(clsid, riid, ppv) : E_NOTIMPL;
  }
  HRESULT DllRegisterServer() const { return m_registerServer ? m_registerServer() : E_NOTIMPL; }
  HRESULT DllUnregisterServer() const { return m_unregisterServer ? m_unregisterServer() : E_NOTIMPL; }

  // The class factory of CLSID_CreateHash, or null.
  ComPtr<IClassFactory> Factory() const;
  // The class factory of `clsid`, or null.
  ComPtr<IClassFactory> Factory(REFCLSID clsid) const;
  // A new object from that factory, as the shell makes one for each context
  // menu (the factory is released again at once), or null.
  ComPtr<IShellExtInit> NewHandler() const;
  // The same for the Windows 11 menu: a new object of CLSID_ExplorerCommand.
  ComPtr<IExplorerCommand> NewExplorerCommand() const;

  // Unloads the DLL now; afterwards loaded() is false.
  void Unload();

 private:
  using CanUnloadNowFunction = HRESULT(STDAPICALLTYPE*)();
  using GetClassObjectFunction = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, LPVOID*);
  using RegistrationFunction = HRESULT(STDAPICALLTYPE*)();

  HMODULE m_module = nullptr;
  DWORD m_loadError = 0;
  CanUnloadNowFunction m_canUnloadNow = nullptr;
  GetClassObjectFunction m_getClassObject = nullptr;
  RegistrationFunction m_registerServer = nullptr;
  RegistrationFunction m_unregisterServer = nullptr;
};

}  // namespace tessavel::testing
