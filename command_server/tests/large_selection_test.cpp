// Large selections, as Explorer asks about them on every right-click: the
// title and the state over 10,000 items of Wine's shell, and the title and
// the state that Explorer's user-interface thread gets (fOkToBeSlow FALSE)
// when the first file lies deep in a selection of folders, beside the answer
// of the slow call.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "testing/built_files.h"
#include "shellext/explorer_command.h"
#include "testing/com_apartment.h"
#include "testing/explorer_command_answers.h"
#include "testing/loaded_server.h"
#include "testing/path_item_array.h"
#include "testing/row_label.h"
#include "testing/shell_item_arrays.h"
#include "testing/temp_folder.h"
#include "win32/com_ptr.h"

namespace tessavel {
namespace {

constexpr std::size_t kExamined = CExplorerCommand::kItemsExaminedOnUserInterfaceThread;

TEST(ExplorerCommandLargeSelectionTest, TenThousandItemsOfWinesShellAreAnsweredAtOnce) {
  constexpr int kFolders = 10;
  constexpr int kFilesPerFolder = 1000;
  testing::ComApartment apartment;
  ASSERT_TRUE(SUCCEEDED(apartment.result()));
  testing::TempFolder folder(L"many");
  // Ten folders of a thousand: Wine looks through a folder for a name in
  // another case before it creates a file, so one folder of ten thousand
  // would take minutes to fill.
  testing::ItemIdLists lists;
  for (int f = 0; f < kFolders; ++f) {
    const std::wstring sub = L"folder" + std::to_wstring(f);
    ASSERT_FALSE(folder.AddFolder(sub).empty());
    for (int i = 0; i < kFilesPerFolder; ++i) {
      ASSERT_FALSE(folder.AddFile(sub + L"\\file" + std::to_wstring(i) + L".txt", "").empty());
    }
    ASSERT_TRUE(lists.AddFolderContents(folder.PathOf(sub)));
  }
  const ComPtr<IShellItemArray> items = lists.ItemArray();
  ASSERT_TRUE(items);
  DWORD count = 0;
  ASSERT_EQ(items->GetCount(&count), S_OK);
  ASSERT_EQ(count, static_cast<DWORD>(kFolders * kFilesPerFolder));

  testing::LoadedServer server{testing::BuiltCommandServerPath()};
  ASSERT_TRUE(server.loadedAsClassServer()) << "LoadLibraryW failed with " << server.loadError();
  {
    const ComPtr<IExplorerCommand> command = server.NewExplorerCommand();
    ASSERT_TRUE(command);
    EXPECT_EQ(testing::TitleOf(command.Get(), items.Get()), L"Create Checksums");
    for (BOOL okToBeSlow : {FALSE, TRUE}) {
      const testing::StateAnswer state = testing::StateOf(command.Get(), items.Get(), okToBeSlow);
      EXPECT_EQ(state.result, S_OK) << "fOkToBeSlow " << okToBeSlow;
      EXPECT_EQ(state.state, static_cast<EXPCMDSTATE>(ECS_ENABLED)) << "fOkToBeSlow " << okToBeSlow;
    }
  }
  EXPECT_EQ(server.DllCanUnloadNow(), S_OK);
}

struct FolderRow {
  const char* label;
  std::size_t folders;  // items that are folders, before
  bool fileLast;        // one file after them
  const wchar_t* title;
  HRESULT quickResult;  // fOkToBeSlow FALSE
  EXPCMDSTATE slowState;
};

void PrintTo(const FolderRow& row, std::ostream* out) { testing::PrintRow(row, out); }

// The title is asked on the user-interface thread too, and never again from
// another: not decided within the items examined, it is the plural.
const FolderRow kFolderRows[] = {
    {"the file within the first items examined", kExamined - 1, true, L"Create Checksum", S_OK, ECS_ENABLED},
    {"the file just past them", kExamined, true, L"Create Checksums", E_PENDING, ECS_ENABLED},
    {"the file after 10,000 folders", 10000, true, L"Create Checksums", E_PENDING, ECS_ENABLED},
    {"the file after 20,000 folders", 20000, true, L"Create Checksums", E_PENDING, ECS_ENABLED},
    {"as many folders as are examined, no file", kExamined, false, L"Create Checksums", S_OK, ECS_HIDDEN},
    {"10,000 folders, no file", 10000, false, L"Create Checksums", E_PENDING, ECS_HIDDEN},
};

class ExplorerCommandFoldersFirstTest : public ::testing::TestWithParam<FolderRow> {};

TEST_P(ExplorerCommandFoldersFirstTest, TheQuickAnswersExamineNoMoreThanTheItemsExamined) {
  const FolderRow& row = GetParam();
  testing::ComApartment apartment;
  ASSERT_TRUE(SUCCEEDED(apartment.result()));
  testing::TempFolder folder(L"folders");
  const std::wstring subfolder = folder.AddFolder(L"sub");
  const std::wstring file = folder.AddFile(L"last.txt", "abc");
  ASSERT_FALSE(subfolder.empty());
  ASSERT_FALSE(file.empty());
  std::vector<std::wstring> paths(row.folders, subfolder);
  if (row.fileLast) paths.push_back(file);
  testing::PathItemArray items(paths);

  testing::LoadedServer server{testing::BuiltCommandServerPath()};
  ASSERT_TRUE(server.loadedAsClassServer()) << "LoadLibraryW failed with " << server.loadError();
  {
    const ComPtr<IExplorerCommand> command = server.NewExplorerCommand();
    ASSERT_TRUE(command);
    long before = items.pathRequests();
    EXPECT_EQ(testing::TitleOf(command.Get(), &items), row.title);
    EXPECT_LE(items.pathRequests() - before, static_cast<long>(kExamined)) << "the title held the menu";

    before = items.pathRequests();
    const testing::StateAnswer quick = testing::StateOf(command.Get(), &items, FALSE);
    EXPECT_EQ(quick.result, row.quickResult);
    if (quick.result == S_OK) {
      EXPECT_EQ(quick.state, row.slowState);
    }
    EXPECT_LE(items.pathRequests() - before, static_cast<long>(kExamined)) << "the user-interface thread was held";

    before = items.pathRequests();
    const testing::StateAnswer slow = testing::StateOf(command.Get(), &items, TRUE);
    EXPECT_EQ(slow.result, S_OK);
    EXPECT_EQ(slow.state, row.slowState);
    EXPECT_LE(items.pathRequests() - before, static_cast<long>(paths.size()));
  }
  EXPECT_EQ(items.outstandingReferences(), 0);
  EXPECT_EQ(server.DllCanUnloadNow(), S_OK);
}

INSTANTIATE_TEST_SUITE_P(Rows, ExplorerCommandFoldersFirstTest, ::testing::ValuesIn(kFolderRows),
                         testing::LabelName<FolderRow>);

}  // namespace
}  // namespace tessavel
