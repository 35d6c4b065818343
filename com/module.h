// The module: what the whole server shares, one object per process. It
// counts the locks that keep the DLL loaded (live objects, held class
// factories, LockServer), records the server's settings, owns the critical
// section that guards one-time loading of shared data such as type
// information, and runs the clean-up functions registered for unload.
//
// The module's class is declared by the server as
//   class CMyModule : public CAtlDllModuleT<CMyModule> { ... };
// and one object of it is defined at namespace scope; its constructor makes
// it the module that every object, class factory and type-information holder
// of the process reports to.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <vector>

#include "com/critical_section.h"

namespace tessavel::com {

// Runs once at unload; data is what was given to AddTermFunc.
using TermFunction = void (*)(void* data) noexcept;

// The module's data: the lock count, the clean-up functions and the module's
// critical section. Its behaviour is CAtlModule's.
struct _ATL_MODULE70 {
  struct TermFunctionEntry {
    TermFunction function;
    void* data;
  };

  // Only ever changed by interlocked increment and decrement: DllCanUnloadNow,
  // DllGetClassObject and LockServer arrive on any thread.
  LONG volatile m_lockCount = 0;
  std::vector<TermFunctionEntry> m_termFunctions;
  // Guards one-time initialisation of data shared by the whole process (the
  // cached type information) and the list of clean-up functions.
  CComCriticalSection m_moduleCriticalSection;
};

class CAtlModule : public _ATL_MODULE70 {
 public:
  CAtlModule() noexcept;
  ~CAtlModule();
  CAtlModule(const CAtlModule&) = delete;
  CAtlModule& operator=(const CAtlModule&) = delete;

  // The one module of this process, or null before it is constructed and
  // after it is destroyed.
  static CAtlModule* Current() noexcept { return s_current; }

  // Set during start-up when any of the module's critical sections could not
  // be created; the DLL then refuses to load (DllMain returns FALSE).
  static bool InitFailed() noexcept { return s_initFailed; }
  static void SetInitFailed(bool failed) noexcept { s_initFailed = failed; }

  LONG Lock() noexcept { return InterlockedIncrement(&m_lockCount); }
  LONG Unlock() noexcept { return InterlockedDecrement(&m_lockCount); }
  LONG GetLockCount() const noexcept { return m_lockCount; }

  CComCriticalSection& ModuleCriticalSection() noexcept { return m_moduleCriticalSection; }

  // The server's settings: its type library and its AppID.
  const GUID& GetLibId() const noexcept { return m_libId; }
  const GUID& GetAppId() const noexcept { return m_appId; }

  // Registers a function to run at clean-up; E_OUTOFMEMORY when the list
  // cannot grow, in which case the function will not run.
  HRESULT AddTermFunc(TermFunction function, void* data) noexcept;

  // Runs the registered clean-up functions, the last registered first, and
  // forgets them. The DLL module runs this when it is destroyed, after
  // DllMain has seen DLL_PROCESS_DETACH; the module stays usable afterwards,
  // so what was released is loaded again on demand.
  void Term() noexcept;

 protected:
  void SetSettings(const GUID& libId, const GUID& appId) noexcept {
    m_libId = libId;
    m_appId = appId;
  }

 private:
  GUID m_libId = GUID_NULL;
  GUID m_appId = GUID_NULL;

  static inline CAtlModule* s_current = nullptr;
  static inline bool s_initFailed = false;
};

}  // namespace tessavel::com
