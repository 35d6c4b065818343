// The command object's fixed answers and its COM plumbing, through
// TessavelCommand.dll's own class factory: the tooltip, the icon in the DLL's
// resources, the canonical name, the flags and sub-commands; null arguments
// and a null item array; the interfaces it answers; the factory and the
// module's lock count.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "command_identifiers.h"
#include "testing/built_files.h"
#include "testing/clipboard_probe.h"
#include "testing/com_apartment.h"
#include "testing/command_outcome.h"
#include "testing/expected_report.h"
#include "testing/explorer_command_answers.h"
#include "testing/loaded_server.h"
#include "testing/read_file.h"
#include "testing/recording_outer.h"
#include "tessavel_h.h"
#include "win32/com_ptr.h"
#include "win32/task_memory.h"

namespace tessavel {
namespace {

class ExplorerCommandObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(m_apartment.result()));
    ASSERT_TRUE(m_server.loadedAsClassServer()) << "LoadLibraryW failed with " << m_server.loadError();
    ASSERT_EQ(m_server.DllCanUnloadNow(), S_OK) << "right after loading";
    m_command = m_server.NewExplorerCommand();
    ASSERT_TRUE(m_command);
  }
  void TearDown() override {
    m_command.Reset();
    EXPECT_EQ(m_server.DllCanUnloadNow(), S_OK) << "after the last release";
  }

  static std::wstring Taken(LPWSTR text) {
    const TaskMemoryString taken(text);
    return taken ? taken.Get() : L"<null>";
  }

  testing::ComApartment m_apartment;
  testing::LoadedServer m_server{testing::BuiltCommandServerPath()};
  ComPtr<IExplorerCommand> m_command;
};

TEST_F(ExplorerCommandObjectTest, TheFixedAnswersAreTheClassicItemsAndOurOwn) {
  LPWSTR text = nullptr;
  ASSERT_EQ(m_command->GetToolTip(nullptr, &text), S_OK);
  EXPECT_EQ(Taken(text), L"File Checksum Extension by Veskaro");

  testing::LoadedServer classic{testing::BuiltServerPath()};
  ASSERT_TRUE(classic.loaded());
  {
    ComPtr<IContextMenu> contextMenu;
    ASSERT_EQ(classic.NewHandler().As(&contextMenu), S_OK);
    wchar_t help[64] = {};
    ASSERT_EQ(contextMenu->GetCommandString(1, GCS_HELPTEXTW, nullptr, reinterpret_cast<LPSTR>(help), 64), S_OK);
    ASSERT_EQ(m_command->GetToolTip(nullptr, &text), S_OK);
    EXPECT_EQ(Taken(text), help) << "the tooltip is the classic item's help text";
  }

  GUID name = GUID_NULL;
  ASSERT_EQ(m_command->GetCanonicalName(&name), S_OK);
  EXPECT_TRUE(IsEqualGUID(name, GUID_CommandCanonicalName));
  EXPECT_FALSE(IsEqualGUID(name, CLSID_ExplorerCommand)) << "the canonical name is an identifier of its own";

  EXPCMDFLAGS flags = 0xFFFF;
  ASSERT_EQ(m_command->GetFlags(&flags), S_OK);
  EXPECT_EQ(flags, static_cast<EXPCMDFLAGS>(ECF_DEFAULT));

  IEnumExplorerCommand* subCommands = reinterpret_cast<IEnumExplorerCommand*>(1);
  EXPECT_EQ(m_command->EnumSubCommands(&subCommands), E_NOTIMPL);
  EXPECT_EQ(subCommands, nullptr);
}

// The .ico the build rendered for the DLL's resources.
std::string RenderedIcon() { return testing::ReadFileBytes(TESSAVEL_COMMAND_ICON_FILE); }

TEST_F(ExplorerCommandObjectTest, TheIconIsTheRenderedOneInTheDllItself) {
  LPWSTR text = nullptr;
  ASSERT_EQ(m_command->GetIcon(nullptr, &text), S_OK);
  const std::wstring location = Taken(text);

  wchar_t modulePath[MAX_PATH] = {};
  ASSERT_GT(GetModuleFileNameW(m_server.module(), modulePath, MAX_PATH), 0u);
  const std::size_t comma = location.rfind(L',');
  ASSERT_NE(comma, std::wstring::npos) << "no icon location";
  EXPECT_EQ(location.substr(0, comma), modulePath) << "the icon is not this DLL's";
  ASSERT_EQ(location.substr(comma, 2), L",-") << "the location names an index, not a resource identifier";
  const int identifier = std::stoi(location.substr(comma + 2));

  // The group names one image per size of the rendered .ico, each the same bytes.
  HRSRC group = FindResourceW(m_server.module(), MAKEINTRESOURCEW(identifier), RT_GROUP_ICON);
  ASSERT_TRUE(group) << "no icon group " << identifier << " in the DLL";
  const auto* groupBytes = static_cast<const BYTE*>(LockResource(LoadResource(m_server.module(), group)));
  ASSERT_TRUE(groupBytes);
  const std::string ico = RenderedIcon();
  ASSERT_GE(ico.size(), 6u);
  const auto word = [](const void* at) {
    WORD value;
    std::memcpy(&value, at, 2);
    return value;
  };
  const auto dword = [](const void* at) {
    DWORD value;
    std::memcpy(&value, at, 4);
    return value;
  };
  const WORD images = word(ico.data() + 4);
  ASSERT_EQ(word(groupBytes + 4), images);
  EXPECT_GE(images, 8) << "fewer sizes than the icon is drawn in";
  for (WORD i = 0; i < images; ++i) {
    const char* entry = ico.data() + 6 + 16 * i;     // ICONDIRENTRY: 16 bytes
    const BYTE* member = groupBytes + 6 + 14 * i;    // GRPICONDIRENTRY: 14 bytes, the id last
    const DWORD size = dword(entry + 8);
    const DWORD offset = dword(entry + 12);
    HRSRC image = FindResourceW(m_server.module(), MAKEINTRESOURCEW(word(member + 12)), RT_ICON);
    ASSERT_TRUE(image) << "image " << i;
    ASSERT_EQ(SizeofResource(m_server.module(), image), size) << "image " << i;
    const void* bytes = LockResource(LoadResource(m_server.module(), image));
    EXPECT_EQ(std::memcmp(bytes, ico.data() + offset, size), 0) << "image " << i;
  }
  // And Windows draws it from there.
  HICON small = nullptr;
  EXPECT_EQ(ExtractIconExW(modulePath, -identifier, nullptr, &small, 1), 1u);
  if (small) DestroyIcon(small);
}

TEST_F(ExplorerCommandObjectTest, NullOutputsAreRefusedAndANullItemArrayIsNoSelection) {
  const std::vector<std::pair<const char*, std::function<HRESULT()>>> calls = {
      {"GetTitle", [&] { return m_command->GetTitle(nullptr, nullptr); }},
      {"GetIcon", [&] { return m_command->GetIcon(nullptr, nullptr); }},
      {"GetToolTip", [&] { return m_command->GetToolTip(nullptr, nullptr); }},
      {"GetCanonicalName", [&] { return m_command->GetCanonicalName(nullptr); }},
      {"GetState", [&] { return m_command->GetState(nullptr, TRUE, nullptr); }},
      {"GetFlags", [&] { return m_command->GetFlags(nullptr); }},
      {"EnumSubCommands", [&] { return m_command->EnumSubCommands(nullptr); }},
      {"QueryInterface", [&] { return m_command->QueryInterface(IID_IExplorerCommand, nullptr); }},
  };
  for (const auto& [name, call] : calls) EXPECT_EQ(call(), E_POINTER) << name;

  EXPECT_EQ(testing::TitleOf(m_command.Get(), nullptr), L"Create Checksums");
  for (BOOL okToBeSlow : {FALSE, TRUE}) {
    const testing::StateAnswer state = testing::StateOf(m_command.Get(), nullptr, okToBeSlow);
    EXPECT_EQ(state.result, S_OK);
    EXPECT_EQ(state.state, static_cast<EXPCMDSTATE>(ECS_HIDDEN));
  }
}

TEST_F(ExplorerCommandObjectTest, InvokeOnANullItemArrayRunsAsTheClassicCommandOnAnEmptyList) {
  testing::LoadedServer classic{testing::BuiltServerPath()};
  ASSERT_TRUE(classic.loaded());
  // No text on the clipboard before either run: there is no download to check.
  ASSERT_TRUE(testing::PlaceSentinel("before"));
  const testing::CommandOutcome expected = testing::InvokeClassicCommand(classic, {});
  ASSERT_TRUE(expected.box.seen);
  ASSERT_TRUE(testing::PlaceSentinel("before"));
  const testing::CommandOutcome outcome = testing::InvokeExplorerCommand(m_command.Get(), nullptr);
  EXPECT_EQ(outcome.result, S_OK);
  EXPECT_TRUE(outcome.clipboardHasText);
  EXPECT_EQ(outcome.clipboardText, L"");
  EXPECT_EQ(outcome.clipboardText, expected.clipboardText);
  ASSERT_TRUE(outcome.box.seen);
  EXPECT_EQ(outcome.box.text, testing::ExpectedReport({}).summaryText);
  EXPECT_EQ(outcome.box.text, expected.box.text);
  EXPECT_TRUE(testing::ClipboardIsFree());
}

TEST_F(ExplorerCommandObjectTest, ItAnswersItsTwoInterfacesAsOneObject) {
  ComPtr<IUnknown> unknown;
  ASSERT_EQ(m_command.As(&unknown), S_OK);
  ComPtr<IObjectWithSite> withSite;
  ASSERT_EQ(m_command.As(&withSite), S_OK);
  ComPtr<IUnknown> unknownAgain;
  ASSERT_EQ(withSite.As(&unknownAgain), S_OK);
  EXPECT_EQ(unknown.Get(), unknownAgain.Get());
  ComPtr<IExplorerCommand> commandAgain;
  ASSERT_EQ(withSite.As(&commandAgain), S_OK);
  EXPECT_EQ(commandAgain.Get(), m_command.Get());

  for (const IID* other : {&IID_IContextMenu, &IID_IShellExtInit, &IID_IDispatch, &IID_IClassFactory}) {
    void* pointer = reinterpret_cast<void*>(1);
    EXPECT_EQ(m_command->QueryInterface(*other, &pointer), E_NOINTERFACE);
    EXPECT_EQ(pointer, nullptr);
  }
}

TEST_F(ExplorerCommandObjectTest, TheFactoryMakesOnlyThisClassAndNoAggregate) {
  void* pointer = reinterpret_cast<void*>(1);
  EXPECT_EQ(m_server.DllGetClassObject(CLSID_CreateHash, IID_IClassFactory, &pointer), CLASS_E_CLASSNOTAVAILABLE)
      << "the classic class lives in Tessavel.dll alone";
  EXPECT_EQ(pointer, nullptr);
  EXPECT_EQ(m_server.DllGetClassObject(CLSID_ExplorerCommand, IID_IClassFactory, nullptr), E_POINTER);

  const ComPtr<IClassFactory> factory = m_server.Factory(CLSID_ExplorerCommand);
  ASSERT_TRUE(factory);
  EXPECT_EQ(factory.Get(), m_server.Factory(CLSID_ExplorerCommand).Get()) << "one factory, kept by the DLL";
  testing::RecordingOuter outer;
  for (const IID* iid : {&IID_IUnknown, &IID_IExplorerCommand}) {
    pointer = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory->CreateInstance(&outer, *iid, &pointer), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(pointer, nullptr);
  }
  EXPECT_EQ(outer.calls, 0);
  pointer = reinterpret_cast<void*>(1);
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IContextMenu, &pointer), E_NOINTERFACE);
  EXPECT_EQ(pointer, nullptr);

  // The exports of a server that registers nothing itself.
  EXPECT_EQ(GetProcAddress(m_server.module(), "DllRegisterServer"), nullptr);
  EXPECT_EQ(GetProcAddress(m_server.module(), "DllUnregisterServer"), nullptr);
}

TEST_F(ExplorerCommandObjectTest, TheModuleStaysLoadedExactlyAsLongAsSomethingHoldsIt) {
  EXPECT_EQ(m_server.DllCanUnloadNow(), S_FALSE) << "while an object is alive";
  m_command.Reset();
  EXPECT_EQ(m_server.DllCanUnloadNow(), S_OK);
  {
    const ComPtr<IClassFactory> factory = m_server.Factory(CLSID_ExplorerCommand);
    ASSERT_TRUE(factory);
    EXPECT_EQ(m_server.DllCanUnloadNow(), S_FALSE) << "while a caller holds the factory";
    ASSERT_EQ(factory->LockServer(TRUE), S_OK);
  }
  EXPECT_EQ(m_server.DllCanUnloadNow(), S_FALSE) << "while LockServer(TRUE) is outstanding";
  ASSERT_EQ(m_server.Factory(CLSID_ExplorerCommand)->LockServer(FALSE), S_OK);
  EXPECT_EQ(m_server.DllCanUnloadNow(), S_OK);
  // A failed creation leaves nothing alive.
  void* pointer = nullptr;
  EXPECT_EQ(m_server.Factory(CLSID_ExplorerCommand)->CreateInstance(nullptr, IID_IDispatch, &pointer), E_NOINTERFACE);
  EXPECT_EQ(m_server.DllCanUnloadNow(), S_OK);
}

}  // namespace
}  // namespace tessavel
