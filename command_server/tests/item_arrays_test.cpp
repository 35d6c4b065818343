// The command object of TessavelCommand.dll, through its own class factory,
// over item arrays that Wine's shell32 builds, as Explorer hands them over:
// from the shell folder's data object of the selection, and from the ID lists
// of children found by enumerating their folders; and over items of the
// tests' own, which count the paths asked of them, for what Wine's items
// cannot hold. (Wine's SHCreateShellItemArrayFromDataObject reads only the
// "Shell IDList Array" format, so a data object of a bare drop list gives no
// array there; and its shell items hold no path of 260 characters or more.) Per row: the title and the state, then Invoke,
// whose clipboard text and box must be the published digests in the report's
// layout, and the very texts the classic command gives for the same files.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "testing/built_files.h"
#include "testing/clipboard_probe.h"
#include "testing/com_apartment.h"
#include "testing/command_outcome.h"
#include "testing/current_folder.h"
#include "testing/expected_report.h"
#include "testing/explorer_command_answers.h"
#include "testing/loaded_server.h"
#include "testing/path_item_array.h"
#include "testing/row_label.h"
#include "testing/shell_data_object.h"
#include "testing/shell_item_arrays.h"
#include "testing/temp_folder.h"
#include "win32/com_ptr.h"

namespace tessavel {
namespace {

using testing::ReportedFile;

// A file, a folder, the Computer item (no file-system path), or a file made
// in the row's folder and handed over in a form that is not a full path,
// with that folder current: resolved, each would name the file.
enum class Kind { kFile, kFolder, kComputer, kBareName, kDotName, kDriveRelative, kRooted };

struct Entry {
  Kind kind;
  std::wstring relative;  // inside the row's folder; for the long path, see below
  std::string contents;   // of a file: "" or "abc"
};

// Wine's parsing of a name, behind the shell folder's data object, loses a
// trailing dot or space; a data object of file-system items cannot hold the
// Computer item; a path past 260 characters needs items of our own.
enum Routes { kDataObject = 1, kIdLists = 2, kOwnItems = 4, kEveryRoute = 7 };

struct Row {
  const char* label;
  std::vector<Entry> entries;
  int routes;
  const wchar_t* title;
  EXPCMDSTATE state;
};

void PrintTo(const Row& row, std::ostream* out) { testing::PrintRow(row, out); }

// Stands for a file name that brings its path past 260 characters.
const std::wstring kLongName = L"<long>";

const Row kRows[] = {
    {"one file", {{Kind::kFile, L"abc.txt", "abc"}}, kEveryRoute, L"Create Checksum", ECS_ENABLED},
    {"several files, in code-unit order",
     {{Kind::kFile, L"alpha.txt", "abc"}, {Kind::kFile, L"Zeta.txt", ""}, {Kind::kFile, L"Beta.txt", "abc"}},
     kEveryRoute, L"Create Checksums", ECS_ENABLED},
    {"only folders", {{Kind::kFolder, L"one", ""}, {Kind::kFolder, L"two", ""}}, kEveryRoute, L"Create Checksums",
     ECS_HIDDEN},
    {"a file and a folder", {{Kind::kFolder, L"sub", ""}, {Kind::kFile, L"a.txt", "abc"}}, kEveryRoute,
     L"Create Checksum", ECS_ENABLED},
    {"names ending in a dot or a space",
     {{Kind::kFile, L"twin", ""}, {Kind::kFile, L"twin.", "abc"}, {Kind::kFile, L"ends in a space ", "abc"}},
     kIdLists | kOwnItems, L"Create Checksums", ECS_ENABLED},
    {"a path past 260 characters", {{Kind::kFile, kLongName, "abc"}}, kOwnItems, L"Create Checksum", ECS_ENABLED},
    {"non-ASCII names",
     {{Kind::kFile, L"Gr\u00FC\u00DFe.txt", "abc"},
      {Kind::kFile, L"\u65E5\u672C\u8A9E.txt", ""},
      {Kind::kFile, L"\U0001D11E clef.txt", "abc"}},
     kEveryRoute, L"Create Checksums", ECS_ENABLED},
    {"a file and an item without a file-system path",
     {{Kind::kComputer, L"", ""}, {Kind::kFile, L"a.txt", "abc"}}, kIdLists | kOwnItems, L"Create Checksum", ECS_ENABLED},
    {"only an item without a file-system path", {{Kind::kComputer, L"", ""}}, kIdLists | kOwnItems, L"Create Checksums",
     ECS_HIDDEN},
    // Never resolved against the current folder, Explorer's in the shell.
    {"a bare name beside a file", {{Kind::kFile, L"a.txt", "abc"}, {Kind::kBareName, L"abc.txt", "abc"}}, kOwnItems,
     L"Create Checksum", ECS_ENABLED},
    {"a dot-relative name beside a file", {{Kind::kFile, L"a.txt", "abc"}, {Kind::kDotName, L"abc.txt", "abc"}},
     kOwnItems, L"Create Checksum", ECS_ENABLED},
    {"a drive-relative path beside a file",
     {{Kind::kFile, L"a.txt", "abc"}, {Kind::kDriveRelative, L"abc.txt", "abc"}}, kOwnItems, L"Create Checksum",
     ECS_ENABLED},
    {"a rooted path without a drive beside a file", {{Kind::kFile, L"a.txt", "abc"}, {Kind::kRooted, L"abc.txt", ""}},
     kOwnItems, L"Create Checksum", ECS_ENABLED},
    {"only paths that are not full",
     {{Kind::kBareName, L"a.txt", "abc"}, {Kind::kDotName, L"b.txt", "abc"}, {Kind::kDriveRelative, L"c.txt", ""},
      {Kind::kRooted, L"d.txt", "abc"}},
     kOwnItems, L"Create Checksums", ECS_HIDDEN},
};

class ExplorerCommandItemArraysTest : public ::testing::TestWithParam<Row> {};

// The row's files and folders, made in `folder`; their paths in entry order
// ("" for the Computer item).
std::vector<std::wstring> MakeEntries(const testing::TempFolder& folder, const Row& row) {
  std::vector<std::wstring> paths;
  for (const Entry& entry : row.entries) {
    if (entry.kind == Kind::kComputer) {
      paths.emplace_back();
      continue;
    }
    std::wstring relative = entry.relative;
    if (relative == kLongName) {
      // Folders of 40 characters, then a name that brings the path to 300.
      std::wstring deep;
      while (folder.path().size() + deep.size() + 1 + 40 + 1 + 12 < 300) {
        deep += (deep.empty() ? L"" : L"\\") + std::wstring(40, L'd');
      }
      folder.AddFolder(deep);
      relative = deep + L"\\" + std::wstring(300 - folder.path().size() - 1 - deep.size() - 1 - 4, L'n') + L".txt";
    }
    if (entry.kind == Kind::kFolder) {
      paths.push_back(folder.AddFolder(relative));
      continue;
    }
    const std::wstring file = folder.AddFile(relative, entry.contents);
    const testing::RelativeForms forms = testing::RelativeFormsOf(file);
    paths.push_back(entry.kind == Kind::kBareName        ? forms.bareName
                    : entry.kind == Kind::kDotName       ? forms.dotName
                    : entry.kind == Kind::kDriveRelative ? forms.driveRelative
                    : entry.kind == Kind::kRooted        ? forms.rooted
                                                         : file);
  }
  return paths;
}

// What the report must hold: the row's files, ordered by their full paths'
// code units.
std::vector<ReportedFile> ReportedFilesOf(const Row& row, const std::vector<std::wstring>& paths) {
  std::vector<std::pair<std::wstring, ReportedFile>> files;
  for (std::size_t i = 0; i < row.entries.size(); ++i) {
    if (row.entries[i].kind != Kind::kFile) continue;
    files.push_back({paths[i], {paths[i].substr(paths[i].rfind(L'\\') + 1), row.entries[i].contents}});
  }
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<ReportedFile> ordered;
  for (auto& file : files) ordered.push_back(file.second);
  return ordered;
}

TEST_P(ExplorerCommandItemArraysTest, TitleStateAndCommandAreTheClassicOnes) {
  const Row& row = GetParam();
  testing::ComApartment apartment;
  ASSERT_TRUE(SUCCEEDED(apartment.result()));
  testing::TempFolder folder(L"items");
  const std::vector<std::wstring> paths = MakeEntries(folder, row);
  const testing::CurrentFolder current(folder.path());
  ASSERT_TRUE(current.set());
  std::vector<std::wstring> fileSystemPaths;
  for (const auto& path : paths) {
    ASSERT_TRUE(!path.empty() || &path - paths.data() < static_cast<long>(row.entries.size()));
    if (!path.empty()) fileSystemPaths.push_back(path);
  }
  const testing::ReportTexts expected = testing::ExpectedReport(ReportedFilesOf(row, paths));

  testing::LoadedServer classicServer{testing::BuiltServerPath()};
  ASSERT_TRUE(classicServer.loaded()) << "LoadLibraryW failed with " << classicServer.loadError();
  // No text on the clipboard for the classic command either: there is no
  // download to check.
  ASSERT_TRUE(testing::PlaceSentinel("before"));
  const testing::CommandOutcome classic = testing::InvokeClassicCommand(classicServer, fileSystemPaths);
  ASSERT_EQ(classic.result, S_OK);
  EXPECT_EQ(classic.clipboardText, expected.clipboardText) << "the classic command";

  testing::LoadedServer server{testing::BuiltCommandServerPath()};
  ASSERT_TRUE(server.loadedAsClassServer()) << "LoadLibraryW failed with " << server.loadError();
  for (int route : {kDataObject, kIdLists, kOwnItems}) {
    if (!(row.routes & route)) continue;
    SCOPED_TRACE(route == kDataObject ? "SHCreateShellItemArrayFromDataObject over the shell's data object"
                 : route == kIdLists  ? "SHCreateShellItemArrayFromIDLists over enumerated children"
                                      : "items of the tests' own");
    std::vector<std::optional<std::wstring>> ownPaths;
    for (const auto& path : paths) ownPaths.push_back(path.empty() ? std::nullopt : std::optional(path));
    testing::PathItemArray ownItems(ownPaths);
    ComPtr<IShellItemArray> items;
    if (route == kOwnItems) {
      items = &ownItems;
    } else if (route == kDataObject) {
      // The entries of such a row share their folder, as one Explorer
      // selection does.
      const std::wstring parent = fileSystemPaths.front().substr(0, fileSystemPaths.front().rfind(L'\\'));
      std::vector<std::wstring> names;
      for (const auto& path : fileSystemPaths) {
        ASSERT_EQ(path.substr(0, path.rfind(L'\\')), parent);
        names.push_back(path.substr(parent.size() + 1));
      }
      const ComPtr<IDataObject> selection = testing::ShellDataObject(parent, names);
      ASSERT_TRUE(selection) << "the shell folder gave no data object";
      items = testing::ItemArrayFromDataObject(selection.Get());
    } else {
      testing::ItemIdLists lists;
      for (std::size_t i = 0; i < paths.size(); ++i) {
        ASSERT_TRUE(paths[i].empty() ? lists.AddComputer() : lists.AddEnumerated(paths[i])) << "entry " << i;
      }
      items = lists.ItemArray();
    }
    ASSERT_TRUE(items) << "Wine built no item array";
    DWORD count = 0;
    ASSERT_EQ(items->GetCount(&count), S_OK);
    ASSERT_EQ(count, paths.size());

    ComPtr<IExplorerCommand> command = server.NewExplorerCommand();
    ASSERT_TRUE(command);
    // Each question asks every item at most once for its path (our own
    // items count), and Invoke asks each exactly once.
    long pathRequests = ownItems.pathRequests();
    const auto expectPathRequests = [&](const char* call, bool exact) {
      if (route != kOwnItems) return;
      const long asked = ownItems.pathRequests() - pathRequests;
      if (exact) {
        EXPECT_EQ(asked, static_cast<long>(count)) << call;
      } else {
        EXPECT_LE(asked, static_cast<long>(count)) << call;
      }
      pathRequests = ownItems.pathRequests();
    };
    EXPECT_EQ(testing::TitleOf(command.Get(), items.Get()), row.title);
    expectPathRequests("GetTitle", false);
    for (BOOL okToBeSlow : {FALSE, TRUE}) {
      const testing::StateAnswer state = testing::StateOf(command.Get(), items.Get(), okToBeSlow);
      EXPECT_EQ(state.result, S_OK) << "fOkToBeSlow " << okToBeSlow;
      EXPECT_EQ(state.state, row.state) << "fOkToBeSlow " << okToBeSlow;
      expectPathRequests("GetState", false);
    }

    ASSERT_TRUE(testing::PlaceSentinel("before"));
    const testing::CommandOutcome ours = testing::InvokeExplorerCommand(command.Get(), items.Get());
    expectPathRequests("Invoke", true);
    command.Reset();
    items.Reset();
    EXPECT_EQ(ownItems.outstandingReferences(), 0) << "the command kept a reference to the items";
    EXPECT_EQ(ours.result, S_OK);
    EXPECT_TRUE(ours.clipboardHasText);
    EXPECT_EQ(ours.clipboardText, expected.clipboardText);
    EXPECT_EQ(ours.clipboardText, classic.clipboardText);
    ASSERT_TRUE(ours.box.seen);
    EXPECT_EQ(ours.box.text, expected.summaryText);
    EXPECT_EQ(ours.box.text, classic.box.text);
    EXPECT_TRUE(ours.box.closedByOk);
    EXPECT_TRUE(testing::ReadSentinel().empty());
  }
  EXPECT_TRUE(testing::ClipboardIsFree()) << "the clipboard was left open";
  EXPECT_EQ(server.DllCanUnloadNow(), S_OK);
  EXPECT_EQ(classicServer.DllCanUnloadNow(), S_OK);
}

INSTANTIATE_TEST_SUITE_P(Rows, ExplorerCommandItemArraysTest, ::testing::ValuesIn(kRows),
                         testing::LabelName<Row>);

// Arrays that lie about their items: a count far beyond them, or a GetItemAt
// that fails in the middle. The array is broken from the failing item on:
// the title and the state answer from the items before it, Invoke returns
// the failure and runs nothing, and no call walks on past it (nor sizes
// anything from the count), so each returns at once with the same answer on
// x86 and x64.
struct LyingRow {
  const char* label;
  std::vector<Entry> entries;
  std::optional<DWORD> claimedCount;
  std::optional<DWORD> failingIndex;
  HRESULT failure;  // of that GetItemAt; S_OK: it hands out no item
  const wchar_t* title;
  EXPCMDSTATE state;
  HRESULT invokeResult;
};

void PrintTo(const LyingRow& row, std::ostream* out) { testing::PrintRow(row, out); }

const HRESULT kItemFailure = HRESULT_FROM_WIN32(ERROR_NOT_READY);

const LyingRow kLyingRows[] = {
    {"GetCount claims 0xFFFFFFFF, one file", {{Kind::kFile, L"abc.txt", "abc"}}, 0xFFFFFFFF, std::nullopt, S_OK,
     L"Create Checksum", ECS_ENABLED, E_INVALIDARG},
    {"GetCount claims 0xFFFFFFFF, one folder", {{Kind::kFolder, L"sub", ""}}, 0xFFFFFFFF, std::nullopt, S_OK,
     L"Create Checksums", ECS_HIDDEN, E_INVALIDARG},
    {"GetItemAt fails in the middle",
     {{Kind::kFile, L"a.txt", "abc"}, {Kind::kFile, L"b.txt", "abc"}, {Kind::kFile, L"c.txt", ""}}, std::nullopt, 1,
     kItemFailure, L"Create Checksum", ECS_ENABLED, kItemFailure},
    {"GetItemAt fails at the first item", {{Kind::kFile, L"a.txt", "abc"}, {Kind::kFile, L"b.txt", "abc"}},
     std::nullopt, 0, kItemFailure, L"Create Checksums", ECS_HIDDEN, kItemFailure},
    {"GetItemAt hands out no item in the middle",
     {{Kind::kFolder, L"sub", ""}, {Kind::kFile, L"a.txt", "abc"}, {Kind::kFile, L"b.txt", "abc"}}, std::nullopt, 1,
     S_OK, L"Create Checksums", ECS_HIDDEN, E_UNEXPECTED},
};

class ExplorerCommandLyingArrayTest : public ::testing::TestWithParam<LyingRow> {};

TEST_P(ExplorerCommandLyingArrayTest, TheWalkEndsWhereTheArrayFails) {
  const LyingRow& row = GetParam();
  testing::ComApartment apartment;
  ASSERT_TRUE(SUCCEEDED(apartment.result()));
  testing::TempFolder folder(L"lying");
  std::vector<std::wstring> paths;
  for (const Entry& entry : row.entries) {
    paths.push_back(entry.kind == Kind::kFile ? folder.AddFile(entry.relative, entry.contents)
                                              : folder.AddFolder(entry.relative));
    ASSERT_FALSE(paths.back().empty());
  }
  testing::PathItemArray items(paths);
  if (row.claimedCount) items.ClaimCount(*row.claimedCount);
  if (row.failingIndex) items.FailItemAt(*row.failingIndex, row.failure);
  // The walk asks for every item up to the one that fails, and that one.
  const long itemsAsked = static_cast<long>(row.failingIndex ? *row.failingIndex + 1 : paths.size() + 1);

  testing::LoadedServer server{testing::BuiltCommandServerPath()};
  ASSERT_TRUE(server.loadedAsClassServer()) << "LoadLibraryW failed with " << server.loadError();
  {
    const ComPtr<IExplorerCommand> command = server.NewExplorerCommand();
    ASSERT_TRUE(command);
    long before = items.itemRequests();
    EXPECT_EQ(testing::TitleOf(command.Get(), &items), row.title);
    EXPECT_LE(items.itemRequests() - before, itemsAsked) << "GetTitle";
    for (BOOL okToBeSlow : {FALSE, TRUE}) {
      before = items.itemRequests();
      const testing::StateAnswer state = testing::StateOf(command.Get(), &items, okToBeSlow);
      EXPECT_EQ(state.result, S_OK) << "fOkToBeSlow " << okToBeSlow;
      EXPECT_EQ(state.state, row.state) << "fOkToBeSlow " << okToBeSlow;
      EXPECT_LE(items.itemRequests() - before, itemsAsked) << "GetState, fOkToBeSlow " << okToBeSlow;
    }

    ASSERT_TRUE(testing::PlaceSentinel("before"));
    before = items.itemRequests();
    const testing::CommandOutcome outcome = testing::InvokeExplorerCommand(command.Get(), &items);
    EXPECT_EQ(outcome.result, row.invokeResult);
    EXPECT_EQ(items.itemRequests() - before, itemsAsked) << "Invoke";
    EXPECT_FALSE(outcome.box.seen) << "a box over part of the selection";
    EXPECT_FALSE(outcome.clipboardHasText);
    EXPECT_EQ(testing::ReadSentinel(), "before") << "the clipboard was touched";
  }
  EXPECT_EQ(items.outstandingReferences(), 0);
  EXPECT_TRUE(testing::ClipboardIsFree());
  EXPECT_EQ(server.DllCanUnloadNow(), S_OK);
}

INSTANTIATE_TEST_SUITE_P(Rows, ExplorerCommandLyingArrayTest, ::testing::ValuesIn(kLyingRows),
                         testing::LabelName<LyingRow>);

}  // namespace
}  // namespace tessavel
