// Test support: Tessavel.dll loaded the way COM loads an in-process server,
// by LoadLibraryW on its path, with its entry points found by GetProcAddress.
#pragma once

#include <windows.h>
#include <objbase.h>
#include "win32/com_ptr.h"

#include <string>

namespace tessavel::testing {

// The DLL's path in the form Windows programs take (the build gives a Linux
// path; under Wine its files are on drive Z:).
std::wstring DllPath();

// A path of the build turned into one a Windows program can open.
std::wstring WindowsPathOf(const char* buildPath);

// A pointer value no call hands out: an output that still holds it after a
// call was never written.
inline void* const kUnwritten = reinterpret_cast<void*>(static_cast<UINT_PTR>(0x0BADF00D));

// The loaded DLL; unloaded again by the destructor.
class LoadedServer {
 public:
  LoadedServer();
  ~LoadedServer();
  LoadedServer(const LoadedServer&) = delete;
  LoadedServer& operator=(const LoadedServer&) = delete;

  // Whether the DLL loaded and exports all four entry points.
  bool loaded() const;
  DWORD loadError() const { return loadError_; }
  HMODULE module() const { return module_; }

  HRESULT DllCanUnloadNow() const { return canUnloadNow_(); }
  HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) const {
    return getClassObject_(clsid, riid, ppv);
  }

  // The class factory of CLSID_CreateHash, or null.
  Microsoft::WRL::ComPtr<IClassFactory> Factory() const;

  // Unloads the DLL now; afterwards loaded() is false.
  void Unload();

 private:
  using CanUnloadNowFunction = HRESULT(STDAPICALLTYPE*)();
  using GetClassObjectFunction = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, LPVOID*);
  using RegistrationFunction = HRESULT(STDAPICALLTYPE*)();

  HMODULE module_ = nullptr;
  DWORD loadError_ = 0;
  CanUnloadNowFunction canUnloadNow_ = nullptr;
  GetClassObjectFunction getClassObject_ = nullptr;
  RegistrationFunction registerServer_ = nullptr;
  RegistrationFunction unregisterServer_ = nullptr;
};

}  // namespace tessavel::testing
