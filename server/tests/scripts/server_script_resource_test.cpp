// The server's two scripts as registration runs them: loaded from REGISTRY
// resources (of this test program, built from the same files as the DLL's)
// and run into a private root with the replacements the server gives.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/registry/run_registry_script.h"
#include "com/registry/script_resource.h"
#include "server/resource_ids.h"
#include "server/tests/scripts/script_file.h"
#include "testing/test_registry_root.h"
#include "testing/this_program_path.h"

namespace tessavel::com {
namespace {

using testing::Sorted;
using testing::TestRegistryRoot;
using testing::ThisProgramPath;

TEST(LoadRegistryScript, ReadsTheServerScriptsAsWritten) {
  std::wstring script;
  EXPECT_EQ(LoadRegistryScript(ThisProgramPath(), IDR_MODULE_SCRIPT, script), S_OK);
  EXPECT_EQ(script, ReadScriptFile(TESSAVEL_MODULE_SCRIPT_PATH));
  EXPECT_EQ(LoadRegistryScript(ThisProgramPath(), IDR_CLASS_SCRIPT, script), S_OK);
  EXPECT_EQ(script, ReadScriptFile(TESSAVEL_CLASS_SCRIPT_PATH));
}

// Registration order and replacements as the server gives them, into a
// private root: the end state of a registered server, and after
// unregistration only the NoRemove keys.
TEST(ServerScripts, RegisterAndUnregisterTheServersEntries) {
  const TestRegistryRoot root;
  const std::wstring program = ThisProgramPath();
  const std::wstring appId = TESSAVEL_APPID_SERVER_TEXT;
  const std::wstring module = L"C:\\O''Brien\\Tessavel.dll";
  const Replacements replacements = {{L"APPID", appId}, {L"Module", module}, {L"Module_Raw", module}};
  Replacements moduleReplacements = replacements;
  moduleReplacements.insert(moduleReplacements.begin(), {L"APPID", appId});

  const auto run = [&](UINT id, const Replacements& given, ScriptDirection direction) {
    ScriptParseError error;
    EXPECT_EQ(RunRegistryScriptResource(program, id, given, direction, root.Get(), &error), S_OK)
        << "script " << id << ", line " << error.line << ": " << ::testing::PrintToString(error.message);
  };
  const std::wstring createHash = TESSAVEL_CLSID_CREATEHASH_TEXT;
  const std::wstring moduleScript = TESSAVEL_CLSID_MODULESCRIPT_TEXT;
  const std::vector<std::wstring> registered = Sorted({
      L"*",
      L"*\\ShellEx",
      L"*\\ShellEx\\ContextMenuHandlers",
      L"*\\ShellEx\\ContextMenuHandlers\\Tessavel",
      L"*\\ShellEx\\ContextMenuHandlers\\Tessavel: @ = REG_SZ \"" + createHash + L"\"",
      L"AppID",
      L"AppID\\" + appId,
      L"AppID\\" + appId + L": @ = REG_SZ \"Tessavel\"",
      L"AppID\\Tessavel.DLL",
      L"AppID\\Tessavel.DLL: AppID = REG_SZ \"" + appId + L"\"",
      L"CLSID",
      L"CLSID\\" + createHash,
      L"CLSID\\" + createHash + L": @ = REG_SZ \"Tessavel\"",
      L"CLSID\\" + createHash + L"\\InprocServer32",
      L"CLSID\\" + createHash + L"\\InprocServer32: @ = REG_SZ \"C:\\O'Brien\\Tessavel.dll\"",
      L"CLSID\\" + createHash + L"\\InprocServer32: ThreadingModel = REG_SZ \"Apartment\"",
      L"CLSID\\" + moduleScript,
      L"CLSID\\" + moduleScript + L": @ = REG_SZ \"Tessavel\"",
      L"CLSID\\" + moduleScript + L"\\InprocServer32",
      L"CLSID\\" + moduleScript + L"\\InprocServer32: @ = REG_SZ \"C:\\O'Brien\\Tessavel.dll\"",
      L"CLSID\\" + moduleScript + L"\\InprocServer32: ThreadingModel = REG_SZ \"Apartment\"",
  });

  for (int pass = 1; pass <= 2; ++pass) {
    run(IDR_MODULE_SCRIPT, moduleReplacements, ScriptDirection::Register);
    run(IDR_CLASS_SCRIPT, replacements, ScriptDirection::Register);
    EXPECT_EQ(root.State(), registered) << "registration " << pass;
  }

  run(IDR_CLASS_SCRIPT, replacements, ScriptDirection::Unregister);
  run(IDR_MODULE_SCRIPT, moduleReplacements, ScriptDirection::Unregister);
  EXPECT_EQ(root.State(), Sorted({L"*", L"*\\ShellEx", L"*\\ShellEx\\ContextMenuHandlers", L"AppID", L"CLSID"}));
}

}  // namespace
}  // namespace tessavel::com
