#include "server/registration.h"

#include "com/catch_as_hresult.h"
#include "server/identifiers.h"
#include "server/resource_ids.h"
#include "server/server_script.h"
#include "server/tessavel_module.h"
#include "server/type_library_registration.h"
#include "win32/thread_locale_scope.h"

namespace tessavel {
namespace {

// The module script is given "APPID" by its caller as well; the first one
// given counts, and both carry the same value.
HRESULT RunModuleScript(bool registering) noexcept {
  return com::CatchAsHresult(
      [&] { return RunServerScript(IDR_MODULE_SCRIPT, registering, {{L"APPID", kAppIdRegistryForm}}); });
}

}  // namespace

HRESULT RegisterServer() noexcept {
  // Scripts and type library are registered under the system's locale, as
  // the registration of a machine-wide server should not depend on the
  // caller's; the caller's thread gets its own back on every path.
  ThreadLocaleScope locale(LOCALE_SYSTEM_DEFAULT);
  HRESULT hr = RunModuleScript(true);
  if (FAILED(hr)) return hr;
  hr = g_module.GetClassTable().UpdateRegistry(true);
  if (FAILED(hr)) return hr;
  return RegisterServerTypeLibrary();
}

HRESULT UnregisterServer() noexcept {
  ThreadLocaleScope locale(LOCALE_SYSTEM_DEFAULT);
  HRESULT hr = g_module.GetClassTable().UpdateRegistry(false);
  if (FAILED(hr)) return hr;
  hr = UnregisterServerTypeLibrary();
  if (FAILED(hr)) return hr;
  return RunModuleScript(false);
}

}  // namespace tessavel
