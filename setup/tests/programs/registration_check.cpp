#include "setup/tests/programs/registration_check.h"

#include <algorithm>

#include "server/tests/registration/server_registry.h"
#include "setup/tests/programs/probe_output.h"

namespace tessavel::release_probe {
namespace {

using testing::Lines;

// What RegisterTypeLib must have written with `dll` as the library's file;
// the rest of what it writes is the system's own.
Lines TypeLibraryEssentials(const std::wstring& dll) {
  const std::wstring version = std::wstring(L"TypeLib\\") + testing::kLibIdTessavelLib + L"\\1.0";
  const std::wstring iface = std::wstring(L"Interface\\") + testing::kIidICreateHash;
  return {version + L": @ = REG_SZ \"Tessavel 1.0 Type Library\"",
          version + L"\\0\\" + testing::TypeLibrarySystemKey() + L": @ = REG_SZ \"" + dll + L"\"",
          iface + L": @ = REG_SZ \"ICreateHash\"", iface + L"\\TypeLib: @ = REG_SZ \"" + testing::kLibIdTessavelLib + L"\""};
}

void PrintDifference(const wchar_t* what, const Lines& expected, const Lines& actual) {
  PrintLine(std::wstring(what) + L": expected");
  PrintLines(expected);
  PrintLine(std::wstring(what) + L": found");
  PrintLines(actual);
}

}  // namespace

int CheckRegistered(const std::wstring& dll) {
  int result = 0;
  const Lines scripts = testing::ScriptEntries();
  const Lines expected = testing::RegisteredScriptEntries(dll);
  if (scripts != expected) {
    PrintDifference(L"script entries", expected, scripts);
    result = 1;
  }
  const Lines typeLibrary = testing::TypeLibraryEntries();
  for (const auto& line : TypeLibraryEssentials(dll)) {
    if (std::find(typeLibrary.begin(), typeLibrary.end(), line) == typeLibrary.end()) {
      PrintLine(L"type library: missing " + line);
      result = 1;
    }
  }
  return result;
}

int CheckUnregistered() {
  int result = 0;
  const Lines scripts = testing::ScriptEntries();
  const Lines typeLibrary = testing::TypeLibraryEntries();
  if (!scripts.empty()) {
    PrintDifference(L"script entries", {}, scripts);
    result = 1;
  }
  if (!typeLibrary.empty()) {
    PrintDifference(L"type library entries", {}, typeLibrary);
    result = 1;
  }
  // The keys registration never removes: other servers share them.
  for (const wchar_t* shared : {L"AppID", L"CLSID", L"*", L"*\\ShellEx", L"*\\ShellEx\\ContextMenuHandlers"}) {
    if (!testing::KeyExists(shared)) {
      PrintLine(std::wstring(L"a shared key went: ") + shared);
      result = 1;
    }
  }
  return result;
}

int CheckClassesUnregistered() {
  int result = 0;
  const std::wstring typeLibraryFile =
      std::wstring(L"TypeLib\\") + testing::kLibIdTessavelLib + L"\\1.0\\0\\" + testing::TypeLibrarySystemKey();
  for (const std::wstring& key : {std::wstring(L"CLSID\\") + testing::kClsidCreateHash,
                                  std::wstring(L"CLSID\\") + testing::kClsidModuleScript, typeLibraryFile}) {
    if (testing::KeyExists(key)) {
      PrintLine(L"still registered in this view: " + key);
      result = 1;
    }
  }
  return result;
}

int PrintRegistration() {
  PrintLines(testing::ScriptEntries());
  PrintLines(testing::TypeLibraryEntries());
  return 0;
}

}  // namespace tessavel::release_probe
