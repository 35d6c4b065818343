// The DLL's entry points. The four COM ones are exported by name with the
// ordinals of tessavel.def; each forwards to the module.
#include <windows.h>

#include "server/registration.h"
#include "server/resource_ids.h"
#include "server/server_script.h"
#include "server/tessavel_module.h"

namespace tessavel {

CTessavelModule g_module;

HRESULT UpdateCreateHashRegistry(bool registering) noexcept {
  return RunServerScript(IDR_CLASS_SCRIPT, registering, {});
}

}  // namespace tessavel

extern "C" BOOL WINAPI DllMain(HINSTANCE /*instance*/, DWORD reason, LPVOID reserved) {
  return tessavel::g_module.DllMain(reason, reserved);
}

STDAPI DllCanUnloadNow() { return tessavel::g_module.DllCanUnloadNow(); }

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  return tessavel::g_module.DllGetClassObject(rclsid, riid, ppv);
}

STDAPI DllRegisterServer() { return tessavel::RegisterServer(); }

STDAPI DllUnregisterServer() { return tessavel::UnregisterServer(); }
