// The script loader against REGISTRY resources of this test program, and the
// server's two scripts run from their resources as registration runs them.
#include "com/registry/script_resource.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "com/registry/run_registry_script.h"
#include "com/registry/tests/test_registry_root.h"

namespace tessavel::com {
namespace {

constexpr UINT kModuleScript = 101;
constexpr UINT kClassScript = 102;
constexpr UINT kCodePageScript = 201;
constexpr UINT kPaddedScript = 202;

std::wstring ThisProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), MAX_PATH));
  return path;
}

// Sets the calling thread's locale for one test and gives the old one back.
class ThreadLocale {
 public:
  explicit ThreadLocale(LANGID language) : previous_(GetThreadLocale()) {
    SetThreadLocale(MAKELCID(language, SORT_DEFAULT));
  }
  ~ThreadLocale() { SetThreadLocale(previous_); }
  ThreadLocale(const ThreadLocale&) = delete;
  ThreadLocale& operator=(const ThreadLocale&) = delete;

 private:
  LCID previous_;
};

TEST(LoadRegistryScript, KeepsCrLfAndDecodesWithTheThreadsAnsiCodePage) {
  const std::wstring path = ThisProgramPath();
  struct {
    LANGID language;
    wchar_t decoded;
  } const codePages[] = {{MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), L'\u00E9'},
                         {MAKELANGID(LANG_RUSSIAN, SUBLANG_RUSSIAN_RUSSIA), L'\u0439'}};
  for (const auto& codePage : codePages) {
    const ThreadLocale locale(codePage.language);
    const std::wstring expected = std::wstring(L"HKCR\r\n{\r\n\t'Caf") + codePage.decoded + L"' = s 'x'\r\n}\r\n";
    std::wstring fromFile, fromModule;
    EXPECT_EQ(LoadRegistryScript(path, kCodePageScript, fromFile), S_OK);
    EXPECT_EQ(fromFile, expected) << "language " << codePage.language;
    EXPECT_EQ(LoadRegistryScript(GetModuleHandleW(nullptr), kCodePageScript, fromModule), S_OK);
    EXPECT_EQ(fromModule, expected) << "language " << codePage.language;
  }
}

TEST(LoadRegistryScript, EndsTheTextAtANullByte) {
  std::wstring script;
  EXPECT_EQ(LoadRegistryScript(ThisProgramPath(), kPaddedScript, script), S_OK);
  EXPECT_EQ(script, L"HKCR { }");
}

TEST(LoadRegistryScript, ReportsWhatWasMissingAsHresults) {
  std::wstring script = L"untouched";
  EXPECT_EQ(LoadRegistryScript(ThisProgramPath(), 999, script), HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(LoadRegistryScript(L"C:\\no such folder\\Tessavel.dll", kModuleScript, script),
            HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  wchar_t system[MAX_PATH];
  ASSERT_NE(GetSystemDirectoryW(system, MAX_PATH), 0u);
  EXPECT_EQ(LoadRegistryScript(std::wstring(system) + L"\\kernel32.dll", kModuleScript, script),
            HRESULT_FROM_WIN32(ERROR_RESOURCE_TYPE_NOT_FOUND));
  EXPECT_EQ(script, L"untouched");
}

std::wstring ReadScriptFile(const char* path) {
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return std::wstring(bytes.begin(), bytes.end());
}

TEST(LoadRegistryScript, ReadsTheServerScriptsAsWritten) {
  std::wstring script;
  EXPECT_EQ(LoadRegistryScript(ThisProgramPath(), kModuleScript, script), S_OK);
  EXPECT_EQ(script, ReadScriptFile(TESSAVEL_MODULE_SCRIPT_PATH));
  EXPECT_EQ(LoadRegistryScript(ThisProgramPath(), kClassScript, script), S_OK);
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
        << "script " << id << ", line " << error.line << ": " << testing::PrintToString(error.message);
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
    run(kModuleScript, moduleReplacements, ScriptDirection::Register);
    run(kClassScript, replacements, ScriptDirection::Register);
    EXPECT_EQ(root.State(), registered) << "registration " << pass;
  }

  run(kClassScript, replacements, ScriptDirection::Unregister);
  run(kModuleScript, moduleReplacements, ScriptDirection::Unregister);
  EXPECT_EQ(root.State(), Sorted({L"*", L"*\\ShellEx", L"*\\ShellEx\\ContextMenuHandlers", L"AppID", L"CLSID"}));
}

}  // namespace
}  // namespace tessavel::com
