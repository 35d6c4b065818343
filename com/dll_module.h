// CAtlDllModuleT<T>: the module of an in-process server. It owns the class
// table and answers the DLL's entry points; the DLL exports thin functions
// that forward to these members:
//
//   class CMyModule : public CAtlDllModuleT<CMyModule> {
//    public:
//     static constexpr const GUID* kLibId = &LIBID_MyLib;
//     static constexpr const GUID* kAppId = &APPID_MyServer;
//     static inline const ClassTableEntry kClassTable[] = {
//         ClassEntry<CMyClass>(&RegisterMyClass),
//     };
//   };
//   CMyModule g_module;
//
//   extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
//     return g_module.DllMain(reason, reserved);
//   }
//   STDAPI DllCanUnloadNow() { return g_module.DllCanUnloadNow(); }
//   STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* ppv) {
//     return g_module.DllGetClassObject(clsid, riid, ppv);
//   }
#pragma once

#include <windows.h>

#include "com/class_table.h"
#include "com/module_t.h"

namespace tessavel::com {

template <class T>
class CAtlDllModuleT : public CAtlModuleT<T> {
 public:
  CAtlDllModuleT() noexcept : m_classTable(T::kClassTable) {
    if (FAILED(m_classTable.Init())) CAtlModule::SetInitFailed(true);
  }
  // Runs after DllMain has seen DLL_PROCESS_DETACH (the C runtime destroys
  // static objects after calling DllMain): the clean-up of unload.
  ~CAtlDllModuleT() { Term(); }

  // FALSE refuses the load when the module could not be set up; every other
  // notification, thread ones included, is accepted and nothing is stored.
  BOOL DllMain(DWORD reason, LPVOID /*reserved*/) noexcept {
    if (reason == DLL_PROCESS_ATTACH && CAtlModule::InitFailed()) return FALSE;
    return TRUE;
  }

  // S_OK once no object is alive, no caller other than the class table holds
  // a class object and no LockServer lock is outstanding.
  HRESULT DllCanUnloadNow() noexcept { return this->GetLockCount() == 0 ? S_OK : S_FALSE; }

  HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* ppv) noexcept {
    return m_classTable.GetClassObject(clsid, riid, ppv);
  }

  // Registration walks the same table: each entry's registration function.
  ClassTable& GetClassTable() noexcept { return m_classTable; }

  // The clean-up of unload: the module's clean-up functions (the cached type
  // information) run, then the class table gives back its class objects.
  void Term() noexcept {
    CAtlModule::Term();
    m_classTable.ReleaseClassObjects();
  }

 private:
  ClassTable m_classTable;
};

}  // namespace tessavel::com
