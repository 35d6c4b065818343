/*
 * Chains the steps of a registry script run: load the text from a resource if asked, parse it
 * whole, then apply the tree, stopping at the first step that fails.
 */
#include "com/registry/run_registry_script.h"

#include <utility>

#include "com/catch_as_hresult.h"
#include "com/registry/script_parser.h"
#include "com/registry/script_resource.h"

namespace tessavel::com {

HRESULT RunRegistryScript(const std::wstring& text, const Replacements& replacements, ScriptDirection direction,
                          HKEY classesRoot, ScriptParseError* parseError) noexcept {
  return CatchAsHresult([&]() -> HRESULT {
    RegistryScript script;
    ScriptParseError error;
    if (!ParseRegistryScript(text, replacements, script, error)) {
      // Written only on a parse failure; after success or any other failure parseError keeps what
      // it held before the call.
      if (parseError != nullptr) *parseError = std::move(error);
      return kScriptSyntaxError;
    }
    return ApplyRegistryScript(script, direction, classesRoot);
  });
}

HRESULT RunRegistryScriptResource(const std::wstring& modulePath, UINT resourceId, const Replacements& replacements,
                                  ScriptDirection direction, HKEY classesRoot, ScriptParseError* parseError) noexcept {
  std::wstring text;
  const HRESULT loaded = LoadRegistryScript(modulePath, resourceId, text);
  // A load failure is passed on as it is and leaves parseError untouched.
  if (FAILED(loaded)) return loaded;
  return RunRegistryScript(text, replacements, direction, classesRoot, parseError);
}

}  // namespace tessavel::com
