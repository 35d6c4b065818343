// The script loader against REGISTRY resources of this test program.
#include "com/registry/script_resource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/this_program_path.h"
#include "win32/thread_locale_scope.h"

namespace tessavel::com {
namespace {

using testing::ThisProgramPath;

// The identifier a module gives its first script, asked of files that have no such resource.
constexpr UINT kModuleScript = 101;
// Its text has one byte outside ASCII, whose meaning depends on the code page.
constexpr UINT kCodePageScript = 201;
constexpr UINT kPaddedScript = 202;

TEST(LoadRegistryScript, KeepsCrLfAndDecodesWithTheThreadsAnsiCodePage) {
  const std::wstring path = ThisProgramPath();
  // The byte E9 is é in the ANSI code page of US English and й in that of Russian, so a loader
  // with a fixed code page would fail one of the two rows.
  struct {
    LANGID language;
    wchar_t decoded;
  } const codePages[] = {{MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), L'\u00E9'},
                         {MAKELANGID(LANG_RUSSIAN, SUBLANG_RUSSIAN_RUSSIA), L'\u0439'}};
  for (const auto& codePage : codePages) {
    // Has to be in force before the loads, since the conversion looks up the thread's code page at
    // the time of the call.
    const ThreadLocaleScope locale(MAKELCID(codePage.language, SORT_DEFAULT));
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
  // The same string goes through all three failures, so the final check covers each of them.
  std::wstring script = L"untouched";
  // This program does have resources of type REGISTRY, so the search gets as far as the
  // identifier.
  EXPECT_EQ(LoadRegistryScript(ThisProgramPath(), 999, script), HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(LoadRegistryScript(L"C:\\no such folder\\Tessavel.dll", kModuleScript, script),
            HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  wchar_t system[MAX_PATH];
  ASSERT_NE(GetSystemDirectoryW(system, MAX_PATH), 0u);
  // The file opens, and the failure comes from the resource search instead: kernel32.dll has no
  // resources of type REGISTRY at all.
  EXPECT_EQ(LoadRegistryScript(std::wstring(system) + L"\\kernel32.dll", kModuleScript, script),
            HRESULT_FROM_WIN32(ERROR_RESOURCE_TYPE_NOT_FOUND));
  EXPECT_EQ(script, L"untouched");
}

}  // namespace
}  // namespace tessavel::com
