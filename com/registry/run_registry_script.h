// The registrar in one call: replace, parse and apply a registry script.
#pragma once

#include <windows.h>

#include <string>

#include "com/registry/replacement.h"
#include "com/registry/script_applier.h"
#include "com/registry/script_parse_error.h"

namespace tessavel::com {

// What a script that cannot be parsed, or names a replacement it was not
// given, fails with. Nothing is written then: the whole script is parsed
// before the registry is touched.
inline constexpr HRESULT kScriptSyntaxError = DISP_E_EXCEPTION;

// Runs a script text; see script_parser.h for the language and
// script_applier.h for what each direction does. On kScriptSyntaxError the
// line and cause go to parseError when one is given.
HRESULT RunRegistryScript(const std::wstring& text, const Replacements& replacements, ScriptDirection direction,
                          HKEY classesRoot, ScriptParseError* parseError = nullptr) noexcept;

// Runs the "REGISTRY" resource resourceId of the module file at modulePath.
HRESULT RunRegistryScriptResource(const std::wstring& modulePath, UINT resourceId, const Replacements& replacements,
                                  ScriptDirection direction, HKEY classesRoot,
                                  ScriptParseError* parseError = nullptr) noexcept;

}  // namespace tessavel::com
