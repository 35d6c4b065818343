// DllRegisterServer and DllUnregisterServer called in-process: their results,
// the thread's locale, and what a failing call leaves behind.
#include <windows.h>
#include <oleauto.h>

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <ostream>
#include <utility>
#include <vector>

#include "server/tests/registration/server_fixture.h"
#include "testing/loaded_server.h"

namespace tessavel::testing {
namespace {

using ::testing::IsSupersetOf;

const LCID kGerman = MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), SORT_DEFAULT);
const std::wstring kAppIdKey = std::wstring(L"AppID\\") + kAppIdServer;
const std::wstring kCreateHashKey = std::wstring(L"CLSID\\") + kClsidCreateHash;
const std::wstring kModuleScriptKey = std::wstring(L"CLSID\\") + kClsidModuleScript;
const std::wstring kHandlerKey = L"*\\ShellEx\\ContextMenuHandlers\\Tessavel";

SYSKIND ThisSystemKind() { return sizeof(void*) == 8 ? SYS_WIN64 : SYS_WIN32; }

// The entries of `all` (RegisteredScriptEntries) whose key begins with one of
// `keys`.
Lines EntriesOf(const Lines& all, std::initializer_list<std::wstring> keys) {
  Lines kept;
  for (const auto& line : all) {
    for (const auto& key : keys) {
      if (line == key || line.rfind(key + L":", 0) == 0 || line.rfind(key + L"\\", 0) == 0) {
        kept.push_back(line);
        break;
      }
    }
  }
  return kept;
}

// The module script's handler key, before the class script replaces it.
Lines ModuleScriptHandlerKey() {
  return {kHandlerKey, kHandlerKey + L": @ = REG_SZ \"" + kClsidModuleScript + L"\""};
}

Lines Joined(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  std::sort(a.begin(), a.end());
  return a;
}

// A copy of the server with one of the resources registration reads taken
// out. (Wine's UpdateResourceW does not delete a single resource, so the copy
// gets all its resources anew, but for that one; the string table and the
// version resource, which no code reads, go with them.)
void RemoveResource(const std::wstring& dll, const wchar_t* type, WORD id) {
  struct Resource {
    const wchar_t* type;
    WORD id;
    std::vector<char> bytes;
  };
  std::vector<Resource> kept;
  HMODULE original = LoadLibraryExW(BuiltServerPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(original, nullptr);
  for (const auto& [keptType, keptId] : {std::pair<const wchar_t*, WORD>{L"REGISTRY", 101}, {L"REGISTRY", 102},
                                         {L"TYPELIB", 1}}) {
    if (keptId == id && lstrcmpW(keptType, type) == 0) continue;
    HRSRC found = FindResourceW(original, MAKEINTRESOURCEW(keptId), keptType);
    ASSERT_NE(found, nullptr);
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(original, found)));
    kept.push_back({keptType, keptId, std::vector<char>(bytes, bytes + SizeofResource(original, found))});
  }
  FreeLibrary(original);

  HANDLE update = BeginUpdateResourceW(dll.c_str(), TRUE);
  ASSERT_NE(update, nullptr) << "BeginUpdateResourceW failed, error " << GetLastError();
  bool updated = true;
  for (auto& resource : kept) {
    updated = updated && UpdateResourceW(update, resource.type, MAKEINTRESOURCEW(resource.id),
                                         MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), resource.bytes.data(),
                                         static_cast<DWORD>(resource.bytes.size()));
  }
  EXPECT_TRUE(updated) << "UpdateResourceW failed, error " << GetLastError();
  ASSERT_TRUE(EndUpdateResourceW(update, !updated)) << "EndUpdateResourceW failed, error " << GetLastError();

  HMODULE data = LoadLibraryExW(dll.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(data, nullptr);
  const bool stillThere = FindResourceW(data, MAKEINTRESOURCEW(id), type) != nullptr;
  const bool othersThere = FindResourceW(data, MAKEINTRESOURCEW(101), L"REGISTRY") != nullptr;
  FreeLibrary(data);
  ASSERT_FALSE(stillThere) << "the resource is still in the copy";
  ASSERT_TRUE(othersThere) << "the module script is not in the copy";
}

class DirectRegistration : public ServerCopyTest {
 protected:
  void SetUp() override {
    ServerCopyTest::SetUp();
    SetThreadLocale(kGerman);
    ASSERT_EQ(GetThreadLocale(), kGerman);
  }
  void TearDown() override {
    SetThreadLocale(LOCALE_SYSTEM_DEFAULT);
    ServerCopyTest::TearDown();
  }
};

TEST_F(DirectRegistration, BothCallsSucceedAndGiveTheThreadItsLocaleBack) {
  LoadedServer server(m_dll);
  ASSERT_TRUE(server.loaded());
  EXPECT_EQ(server.DllRegisterServer(), S_OK);
  EXPECT_EQ(GetThreadLocale(), kGerman);
  EXPECT_EQ(ScriptEntries(), RegisteredScriptEntries(m_dll));

  EXPECT_EQ(server.DllUnregisterServer(), S_OK);
  EXPECT_EQ(GetThreadLocale(), kGerman);
  EXPECT_EQ(ScriptEntries(), Lines{});
  EXPECT_EQ(TypeLibraryEntries(), Lines{});
}

TEST_F(DirectRegistration, UnregisteringTwiceGivesTheTypeLibraryFailureAndSkipsTheModuleScript) {
  LoadedServer server(m_dll);
  ASSERT_TRUE(server.loaded());
  ASSERT_EQ(server.DllRegisterServer(), S_OK);
  ASSERT_EQ(server.DllUnregisterServer(), S_OK);

  // Left where only the module script would delete it.
  ASSERT_NO_FATAL_FAILURE(CreateClassesKey(kModuleScriptKey + L"\\InprocServer32"));
  GUID libraryId{};
  ASSERT_EQ(CLSIDFromString(kLibIdTessavelLib, &libraryId), S_OK);
  const HRESULT notRegistered = UnRegisterTypeLib(libraryId, 1, 0, 0, ThisSystemKind());
  ASSERT_TRUE(FAILED(notRegistered));

  EXPECT_EQ(server.DllUnregisterServer(), notRegistered);
  EXPECT_EQ(GetThreadLocale(), kGerman);
  EXPECT_EQ(ScriptEntries(), (Lines{kModuleScriptKey, kModuleScriptKey + L"\\InprocServer32"}));
}

TEST_F(DirectRegistration, AWriteRefusedInTheModuleScriptTakesItsBlockBackAndStops) {
  // Everyone may read and delete the key, nobody may write into it.
  ASSERT_NO_FATAL_FAILURE(CreateClassesKey(kAppIdKey, kReadAndDeleteOnly));
  LoadedServer server(m_dll);
  ASSERT_TRUE(server.loaded());

  EXPECT_EQ(server.DllRegisterServer(), HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED));
  EXPECT_EQ(GetThreadLocale(), kGerman);
  // Taking the AppID block back deletes the keys it names, the refused one
  // too; no later block and no type library was written.
  EXPECT_EQ(ScriptEntries(), Lines{});
  EXPECT_EQ(TypeLibraryEntries(), Lines{});
}

TEST_F(DirectRegistration, ARefusedDeleteInTheClassScriptKeepsWhatTheModuleScriptWrote) {
  // Something else's subkey that nobody may open: ForceRemove cannot clear
  // the class key.
  ASSERT_NO_FATAL_FAILURE(CreateClassesKey(kCreateHashKey + L"\\Locked", kUnreadable));
  LoadedServer server(m_dll);
  ASSERT_TRUE(server.loaded());

  EXPECT_EQ(server.DllRegisterServer(), HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED));
  EXPECT_EQ(GetThreadLocale(), kGerman);
  // The class script's AppID block stands; its failing block is taken back,
  // the handler key with it, although the module script wrote it; the class
  // key stays while the subkey holds it.
  const Lines registered = RegisteredScriptEntries(m_dll);
  EXPECT_EQ(ScriptEntries(), Joined(EntriesOf(registered, {kAppIdKey, L"AppID\\Tessavel.DLL", kModuleScriptKey}),
                                    {kCreateHashKey, kCreateHashKey + L"\\Locked", kCreateHashKey + L"\\Locked: unreadable"}));
  EXPECT_EQ(TypeLibraryEntries(), Lines{});
}

TEST_F(DirectRegistration, ARegistryFailureAtUnregistrationStopsTheCallBeforeTheTypeLibrary) {
  LoadedServer server(m_dll);
  ASSERT_TRUE(server.loaded());
  ASSERT_EQ(server.DllRegisterServer(), S_OK);
  const Lines typeLibrary = TypeLibraryEntries();
  // The first key the class script takes back can no longer be opened.
  ASSERT_NO_FATAL_FAILURE(CreateClassesKey(kAppIdKey, kUnreadable));

  EXPECT_EQ(server.DllUnregisterServer(), HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED));
  EXPECT_EQ(GetThreadLocale(), kGerman);
  Lines expected = EntriesOf(RegisteredScriptEntries(m_dll), {L"AppID\\Tessavel.DLL", kCreateHashKey,
                                                              kModuleScriptKey, kHandlerKey});
  EXPECT_EQ(ScriptEntries(), Joined(expected, {kAppIdKey + L": unreadable"}));
  EXPECT_EQ(TypeLibraryEntries(), typeLibrary);
}

TEST_F(DirectRegistration, AMissingClassScriptFailsAfterTheModuleScript) {
  ASSERT_NO_FATAL_FAILURE(RemoveResource(m_dll, L"REGISTRY", 102));
  LoadedServer server(m_dll);
  ASSERT_TRUE(server.loaded());

  const HRESULT hr = server.DllRegisterServer();
  EXPECT_TRUE(FAILED(hr));
  EXPECT_EQ(HRESULT_FACILITY(hr), FACILITY_WIN32) << std::hex << hr;
  EXPECT_EQ(GetThreadLocale(), kGerman);
  const Lines registered = RegisteredScriptEntries(m_dll);
  EXPECT_EQ(ScriptEntries(), Joined(EntriesOf(registered, {kAppIdKey, L"AppID\\Tessavel.DLL", kModuleScriptKey}),
                                    ModuleScriptHandlerKey()));
  EXPECT_EQ(TypeLibraryEntries(), Lines{});
}

TEST_F(DirectRegistration, AMissingTypeLibraryFailsAfterBothScriptsOrIsFoundBesideTheDll) {
  ASSERT_NO_FATAL_FAILURE(RemoveResource(m_dll, L"TYPELIB", 1));
  const std::wstring besideTheDll = m_scratch.PathOf(L"O'Brien\\Tessavel.tlb");
  ITypeLib* none = nullptr;
  const HRESULT notFound = LoadTypeLib(besideTheDll.c_str(), &none);
  ASSERT_TRUE(FAILED(notFound));
  LoadedServer server(m_dll);
  ASSERT_TRUE(server.loaded());

  EXPECT_EQ(server.DllRegisterServer(), notFound);
  EXPECT_EQ(GetThreadLocale(), kGerman);
  EXPECT_EQ(ScriptEntries(), RegisteredScriptEntries(m_dll));
  EXPECT_EQ(TypeLibraryEntries(), Lines{});

  // The class script has run, the module script has not.
  EXPECT_EQ(server.DllUnregisterServer(), notFound);
  EXPECT_EQ(GetThreadLocale(), kGerman);
  EXPECT_EQ(ScriptEntries(), EntriesOf(RegisteredScriptEntries(m_dll), {kModuleScriptKey}));

  // With the library in a file of the DLL's name beside it, registration
  // finds it there and registers that file: clients and UnRegisterTypeLib
  // load the library from the registered file.
  const std::wstring tlb = m_scratch.CopyInto(BuiltTypeLibraryPath(), L"O'Brien\\Tessavel.tlb");
  ASSERT_FALSE(tlb.empty()) << "cannot copy the type library to the scratch folder";
  EXPECT_EQ(server.DllRegisterServer(), S_OK);
  EXPECT_EQ(ScriptEntries(), RegisteredScriptEntries(m_dll));
  EXPECT_THAT(TypeLibraryEntries(),
              IsSupersetOf(Lines{std::wstring(L"TypeLib\\") + kLibIdTessavelLib + L"\\1.0\\0\\" +
                                 TypeLibrarySystemKey() + L": @ = REG_SZ \"" + tlb + L"\""}));
  GUID libraryId{};
  ASSERT_EQ(CLSIDFromString(kLibIdTessavelLib, &libraryId), S_OK);
  ITypeLib* registered = nullptr;
  EXPECT_EQ(LoadRegTypeLib(libraryId, 1, 0, 0, &registered), S_OK);
  if (registered) registered->Release();
  EXPECT_EQ(server.DllUnregisterServer(), S_OK);
  EXPECT_EQ(ScriptEntries(), Lines{});
  EXPECT_EQ(TypeLibraryEntries(), Lines{});
}

// GetModuleFileNameW gets room for MAX_PATH characters: a path that fills it
// may have been cut, and registering a cut path would point COM at another
// file, so nothing may be written then.
struct PathLengthCase {
  std::size_t length;
  HRESULT expected;
};

void PrintTo(const PathLengthCase& row, std::ostream* out) {
  *out << row.length << " characters -> 0x" << std::hex << static_cast<unsigned long>(row.expected) << std::dec;
}

class DirectRegistrationByPathLength : public DirectRegistration,
                                       public ::testing::WithParamInterface<PathLengthCase> {};

TEST_P(DirectRegistrationByPathLength, APathIsUsedOnlyWhenItLeavesRoomInTheBuffer) {
  const std::wstring name = L"\\Tessavel.dll";
  const std::size_t folderLength = GetParam().length - m_scratch.path().size() - 1 - name.size();
  ASSERT_LT(folderLength, 250u);
  const std::wstring folder = m_scratch.AddFolder(std::wstring(folderLength, L'L'));
  ASSERT_FALSE(folder.empty()) << "cannot create a folder in the scratch folder";
  const std::wstring dll = folder + name;
  ASSERT_EQ(dll.size(), GetParam().length);
  ASSERT_TRUE(CopyFileW(BuiltServerPath().c_str(), dll.c_str(), FALSE)) << "error " << GetLastError();
  LoadedServer server(dll);
  ASSERT_TRUE(server.loaded()) << "error " << server.loadError();

  EXPECT_EQ(server.DllRegisterServer(), GetParam().expected);
  EXPECT_EQ(GetThreadLocale(), kGerman);
  EXPECT_EQ(ScriptEntries(), SUCCEEDED(GetParam().expected) ? RegisteredScriptEntries(dll) : Lines{});
  EXPECT_EQ(server.DllUnregisterServer(), GetParam().expected);
  EXPECT_EQ(ScriptEntries(), Lines{});
  EXPECT_EQ(TypeLibraryEntries(), Lines{});
}

INSTANTIATE_TEST_SUITE_P(LongestPaths, DirectRegistrationByPathLength,
                         ::testing::Values(PathLengthCase{MAX_PATH - 1, S_OK},
                                           PathLengthCase{MAX_PATH, HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER)},
                                           PathLengthCase{MAX_PATH + 40, HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER)}),
                         [](const ::testing::TestParamInfo<PathLengthCase>& info) {
                           return "Length" + std::to_string(info.param.length);
                         });

}  // namespace
}  // namespace tessavel::testing
