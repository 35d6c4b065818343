// Self-registration as regsvr32 does it, judged by what the registry holds.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "server/tests/registration/server_fixture.h"

namespace tessavel::testing {
namespace {

using ::testing::IsSupersetOf;

const std::wstring kHandlers = L"*\\ShellEx\\ContextMenuHandlers";

// What RegisterTypeLib must have written for the library and for ICreateHash
// with `dllPath` as the library's file; the rest of what it writes is the
// system's own.
Lines TypeLibraryEssentials(const std::wstring& dllPath) {
  const std::wstring version = std::wstring(L"TypeLib\\") + kLibIdTessavelLib + L"\\1.0";
  const std::wstring iface = std::wstring(L"Interface\\") + kIidICreateHash;
  return {version + L": @ = REG_SZ \"Tessavel 1.0 Type Library\"",
          version + L"\\0\\" + TypeLibrarySystemKey() + L": @ = REG_SZ \"" + dllPath + L"\"",
          iface + L": @ = REG_SZ \"ICreateHash\"",
          iface + L"\\TypeLib: @ = REG_SZ \"" + kLibIdTessavelLib + L"\""};
}

class Regsvr32Registration : public ServerCopyTest {};

TEST_F(Regsvr32Registration, WritesExactlyTheScriptEntriesAndTheTypeLibraryTwiceAlike) {
  // The keys that registration must create when they are missing (and that
  // nothing else in the prefix needs): gone before, if empty.
  RegDeleteKeyW(HKEY_CLASSES_ROOT, kHandlers.c_str());
  RegDeleteKeyW(HKEY_CLASSES_ROOT, L"*\\ShellEx");

  ASSERT_NO_FATAL_FAILURE(Register(m_dll));
  EXPECT_EQ(ScriptEntries(), RegisteredScriptEntries(m_dll));
  const Lines typeLibrary = TypeLibraryEntries();
  EXPECT_THAT(typeLibrary, IsSupersetOf(TypeLibraryEssentials(m_dll)));

  ASSERT_NO_FATAL_FAILURE(Register(m_dll));
  EXPECT_EQ(ScriptEntries(), RegisteredScriptEntries(m_dll));
  EXPECT_EQ(TypeLibraryEntries(), typeLibrary);
}

TEST_F(Regsvr32Registration, UnregistrationRemovesAllOfItAndKeepsTheSharedKeys) {
  RegDeleteKeyW(HKEY_CLASSES_ROOT, kHandlers.c_str());
  RegDeleteKeyW(HKEY_CLASSES_ROOT, L"*\\ShellEx");
  ASSERT_NO_FATAL_FAILURE(Register(m_dll));

  ASSERT_NO_FATAL_FAILURE(Unregister(m_dll));
  EXPECT_EQ(ScriptEntries(), Lines{});
  EXPECT_EQ(TypeLibraryEntries(), Lines{});
  for (const wchar_t* shared : {L"AppID", L"CLSID", L"*", L"*\\ShellEx", L"*\\ShellEx\\ContextMenuHandlers"}) {
    EXPECT_TRUE(KeyExists(shared)) << "a NoRemove key went: " << ::testing::PrintToString(std::wstring(shared));
  }
}

TEST_F(Regsvr32Registration, WhatOthersAddKeepsTheClassKeyUntilTheNextRegistrationAndGoesWithTheHandlerKey) {
  ASSERT_NO_FATAL_FAILURE(Register(m_dll));
  const std::wstring classKey = std::wstring(L"CLSID\\") + kClsidCreateHash;
  ASSERT_NO_FATAL_FAILURE(CreateClassesKey(classKey + L"\\Foreign"));
  ASSERT_NO_FATAL_FAILURE(SetClassesValue(kHandlers + L"\\Tessavel", L"Foreign", L"value"));

  ASSERT_NO_FATAL_FAILURE(Unregister(m_dll));
  // The class key keeps the values it holds while a subkey holds it in place.
  EXPECT_EQ(ScriptEntries(), (Lines{classKey, classKey + L": @ = REG_SZ \"Tessavel\"", classKey + L"\\Foreign"}));

  ASSERT_NO_FATAL_FAILURE(Register(m_dll));
  EXPECT_EQ(ScriptEntries(), RegisteredScriptEntries(m_dll));
}

TEST_F(Regsvr32Registration, ARenamedDllKeepsItsAppIdKeyNameAndRegistersItsNewPath) {
  const std::wstring renamed = m_scratch.CopyInto(BuiltServerPath(), L"O'Brien\\Renamed.dll");
  ASSERT_FALSE(renamed.empty()) << "cannot copy the server to the scratch folder";
  ASSERT_NO_FATAL_FAILURE(Register(renamed));
  EXPECT_EQ(ScriptEntries(), RegisteredScriptEntries(renamed));
  EXPECT_THAT(TypeLibraryEntries(), IsSupersetOf(TypeLibraryEssentials(renamed)));

  ASSERT_NO_FATAL_FAILURE(Unregister(renamed));
  EXPECT_EQ(ScriptEntries(), Lines{});
  EXPECT_EQ(TypeLibraryEntries(), Lines{});
}

TEST_F(Regsvr32Registration, UnregisteringWhatIsNotRegisteredFails) {
  ASSERT_NO_FATAL_FAILURE(Register(m_dll));
  ASSERT_NO_FATAL_FAILURE(Unregister(m_dll));
  const Regsvr32Result again = RunRegsvr32(m_dll, true);
  ASSERT_TRUE(again.finished);
  EXPECT_NE(again.exitCode, 0u) << "the type library was not registered any more";
}

}  // namespace
}  // namespace tessavel::testing
