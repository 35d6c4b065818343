#include "server/server_script.h"

#include "com/catch_as_hresult.h"
#include "com/registry/run_registry_script.h"
#include "server/identifiers.h"
#include "server/module_path.h"

namespace tessavel {

HRESULT RunServerScript(UINT resourceId, bool registering, const com::Replacements& extra) noexcept {
  return com::CatchAsHresult([&]() -> HRESULT {
    std::wstring path;
    const HRESULT hr = GetModulePath(path);
    if (FAILED(hr)) return hr;
    const std::wstring quotedPath = QuoteForScript(path);
    com::Replacements replacements = extra;
    replacements.push_back({L"APPID", kAppIdRegistryForm});
    replacements.push_back({L"Module", quotedPath});
    replacements.push_back({L"Module_Raw", quotedPath});
    return com::RunRegistryScriptResource(
        path, resourceId, replacements,
        registering ? com::ScriptDirection::Register : com::ScriptDirection::Unregister, HKEY_CLASSES_ROOT);
  });
}

}  // namespace tessavel
