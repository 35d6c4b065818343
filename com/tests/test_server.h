// A small in-process server built on the COM layer, for its tests: a class
// shaped like the shell extension (a member-less dual interface, then
// IShellExtInit and IContextMenu), a class whose dual interface has members
// for IDispatch to reach, and the module with their class table.
#pragma once

#include <windows.h>
#include <shlobj.h>

#include <atomic>
#include <string>
#include <vector>

#include "com/co_class.h"
#include "com/dispatch_impl.h"
#include "com/dll_module.h"
#include "com/object_root.h"
#include "com/tests/com_test_h.h"

namespace tessavel::com::test {

// Identifiers that only the C++ side knows.
extern const GUID APPID_ComTest;
// Answered by the class table with a class factory that counts its creation
// and takes its time about it, so that concurrent first requests overlap.
extern const CLSID CLSID_TestSlowFactory;
// In no table at all.
extern const CLSID CLSID_TestNowhere;

class CTestShellObject
    : public CComObjectRootEx<CComSingleThreadModel>,
      public CComCoClass<CTestShellObject, &CLSID_TestShellObject>,
      public IDispatchImpl<ITestEmpty, &IID_ITestEmpty, &LIBID_TessavelComTestLib, 1, 0,
                           CComTypeInfoHolder>,
      public IShellExtInit,
      public IContextMenu {
 public:
  // Three entries: the member-less dual interface itself has none.
  static constexpr InterfaceMapEntry<CTestShellObject> kInterfaceMap[] = {
      InterfaceEntry<CTestShellObject, IDispatch>(IID_IDispatch),
      InterfaceEntry<CTestShellObject, IShellExtInit>(IID_IShellExtInit),
      InterfaceEntry<CTestShellObject, IContextMenu>(IID_IContextMenu),
  };

  CTestShellObject() noexcept { ++s_constructed; }

  // Objects constructed so far, to tell a refused request from one that made
  // an object and threw it away.
  static inline std::atomic<int> s_constructed{0};

  // IShellExtInit
  STDMETHODIMP Initialize(PCIDLIST_ABSOLUTE, IDataObject*, HKEY) noexcept override { return S_OK; }
  // IContextMenu
  STDMETHODIMP QueryContextMenu(HMENU, UINT, UINT, UINT, UINT) noexcept override {
    return MAKE_HRESULT(SEVERITY_SUCCESS, 0, 0);
  }
  STDMETHODIMP InvokeCommand(CMINVOKECOMMANDINFO*) noexcept override { return E_FAIL; }
  STDMETHODIMP GetCommandString(UINT_PTR, UINT, UINT*, CHAR*, UINT) noexcept override {
    return E_INVALIDARG;
  }
};

class CTestCounter : public CComObjectRootEx<CComSingleThreadModel>,
                     public CComCoClass<CTestCounter, &CLSID_TestCounter>,
                     public IDispatchImpl<ITestCounter, &IID_ITestCounter,
                                          &LIBID_TessavelComTestLib, 1, 0, CComTypeInfoHolder> {
 public:
  static constexpr InterfaceMapEntry<CTestCounter> kInterfaceMap[] = {
      InterfaceEntry<CTestCounter, IDispatch>(IID_IDispatch),
      InterfaceEntry<CTestCounter, ITestCounter>(IID_ITestCounter),
  };

  STDMETHODIMP get_Count(LONG* value) noexcept override;
  STDMETHODIMP Add(LONG amount) noexcept override;

 private:
  LONG m_count = 0;
};

// Registration functions of the table's entries. Each appends a line such as
// "shell object: register" to g_registrationLog, then returns its class's
// entry of g_registrationResults.
HRESULT UpdateShellObjectRegistry(bool registering) noexcept;
HRESULT UpdateCounterRegistry(bool registering) noexcept;
extern std::vector<std::string> g_registrationLog;
struct RegistrationResults {
  HRESULT shellObject = S_OK;
  HRESULT counter = S_OK;
};
extern RegistrationResults g_registrationResults;

// The creator behind CLSID_TestSlowFactory: counts its calls, waits a little
// and makes the standard class factory.
HRESULT CreateSlowClassObject(InstanceCreator createInstance, REFIID riid, void** ppv) noexcept;
extern std::atomic<int> g_slowFactoriesCreated;

class CTestModule : public CAtlDllModuleT<CTestModule> {
 public:
  static constexpr const GUID* kLibId = &LIBID_TessavelComTestLib;
  static constexpr const GUID* kAppId = &APPID_ComTest;
  static inline const ClassTableEntry kClassTable[] = {
      ClassEntry<CTestShellObject>(&UpdateShellObjectRegistry),
      ClassEntry<CTestCounter>(&UpdateCounterRegistry),
      {&CLSID_TestSlowFactory, nullptr, &CreateSlowClassObject,
       &CTestCounter::CreateObjectInstance},
  };
};

extern CTestModule g_testModule;

}  // namespace tessavel::com::test
