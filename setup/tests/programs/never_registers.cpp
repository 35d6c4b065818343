// A DLL whose DllRegisterServer never returns, as a DLL waiting on something
// that never comes would: the setup must end the regsvr32 running it once
// its time limit passes, count the registration as failed and roll back.
// Taking itself back is quick, so that the rollback's regsvr32 /u ends.
#include <windows.h>

extern "C" HRESULT __stdcall DllRegisterServer() {
  for (;;) Sleep(INFINITE);
}

extern "C" HRESULT __stdcall DllUnregisterServer() { return S_OK; }
