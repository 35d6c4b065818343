// The entry points of TessavelCommand.dll. The two COM ones are exported by
// name with the ordinals of tessavel_command.def (explicitly, so the export
// table is never empty); each forwards to the module. There is no
// DllRegisterServer: the package declares the class, and nothing else may
// write it into the registry.
#include <windows.h>

#include "command_server/command_module.h"

namespace tessavel {

CCommandModule g_module;

}  // namespace tessavel

extern "C" BOOL WINAPI DllMain(HINSTANCE /*instance*/, DWORD reason, LPVOID reserved) {
  return tessavel::g_module.DllMain(reason, reserved);
}

STDAPI DllCanUnloadNow() { return tessavel::g_module.DllCanUnloadNow(); }

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  return tessavel::g_module.DllGetClassObject(rclsid, riid, ppv);
}
