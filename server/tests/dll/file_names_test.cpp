// Names that a plain Win32 path does not reach as written, selected through a
// drop list and hashed through the real DLL: every one must be kept and
// reported with the digests of its own contents.
//
// Windows strips a trailing dot or space from the last name of a plain path,
// so "twin." opens "twin" and "name " opens nothing; on Windows a plain path
// of 260 characters or more is refused outright in Explorer. Wine strips as
// Windows does but takes long plain paths, so the long row shows the rule at
// work only on Windows; it still checks that such a path is kept and hashed.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "testing/built_files.h"
#include "testing/classic_handler.h"
#include "testing/clipboard_probe.h"
#include "testing/com_apartment.h"
#include "testing/drop_list_data_object.h"
#include "testing/loaded_server.h"
#include "testing/menu_command.h"
#include "testing/published_vectors.h"
#include "testing/summary_box_watcher.h"
#include "testing/temp_folder.h"
#include "tessavel_h.h"
#include "win32/com_ptr.h"
#include "win32/popup_menu.h"

namespace tessavel {
namespace {

// The block of the clipboard text that starts with the line `name`, up to
// the empty line after it (or the end).
std::wstring BlockOf(const std::wstring& clipboardText, const std::wstring& name) {
  // Blocks are separated by an empty line; the first one is given one too.
  const std::wstring text = L"\r\n\r\n" + clipboardText;
  const std::size_t at = text.find(L"\r\n\r\n" + name + L"\r\n");
  if (at == std::wstring::npos) return {};
  const std::size_t end = text.find(L"\r\n\r\n", at + 4);
  return text.substr(at + 4, end == std::wstring::npos ? std::wstring::npos : end + 2 - (at + 4));
}

TEST(TessavelDllFileNamesTest, EveryNameIsKeptAndHashedAsItself) {
  testing::ComApartment apartment;
  ASSERT_TRUE(SUCCEEDED(apartment.result()));
  testing::TempFolder folder;

  struct SelectedFile {
    const char* label;
    std::wstring name;
    std::string contents;  // a message whose digests are published
    std::wstring path;
  };
  std::vector<SelectedFile> files = {
      {"a name without a dot", L"twin", "", {}},
      {"the same name with a trailing dot", L"twin.", "abc", {}},
      {"a name ending in a space", L"ends in a space ", "a", {}},
      {"a plain path of 300 characters", {}, "abc", {}},
  };
  // Folders of 40 characters, then a file name that brings the path to 300.
  std::wstring deep;
  while (folder.path().size() + deep.size() + 1 + 40 + 1 + 12 < 300) {
    deep += (deep.empty() ? L"" : L"\\") + std::wstring(40, L'd');
    ASSERT_FALSE(folder.AddFolder(deep).empty());
  }
  files[3].name = std::wstring(300 - folder.path().size() - 1 - deep.size() - 1 - 4, L'n') + L".txt";
  for (auto& file : files) {
    const std::wstring relative = &file == &files[3] ? deep + L"\\" + file.name : file.name;
    // The folder writes through the \\?\ form, which keeps every name as given.
    file.path = folder.AddFile(relative, file.contents);
    ASSERT_FALSE(file.path.empty()) << file.label;
  }
  ASSERT_EQ(files[3].path.size(), 300u);

  std::vector<std::wstring> dropList;
  for (const auto& file : files) dropList.push_back(file.path);
  testing::DropListDataObject selection(dropList);

  ASSERT_TRUE(testing::PlaceSentinel("before"));
  testing::LoadedServer server{testing::BuiltServerPath()};
  ASSERT_TRUE(server.loaded()) << "LoadLibraryW failed with " << server.loadError();
  {
    ComPtr<IContextMenu> contextMenu;
    ASSERT_NO_FATAL_FAILURE(testing::InitializeClassicHandler(server, &selection, &contextMenu));

    {
      const PopupMenu menu;
      ASSERT_TRUE(menu);
      EXPECT_EQ(contextMenu->QueryContextMenu(menu.Get(), 0, 100, 200, CMF_NORMAL),
                MAKE_HRESULT(SEVERITY_SUCCESS, 0, 2));
    }

    testing::SummaryBoxWatcher watcher;
    ASSERT_EQ(testing::InvokeMenuCommand(contextMenu.Get(), 1), S_OK);
    const auto box = watcher.Finish();
    EXPECT_TRUE(box.seen);

    const auto placed = testing::ReadClipboardUnicodeText();
    ASSERT_TRUE(placed.present);
    for (const auto& file : files) {
      SCOPED_TRACE(file.label);
      const std::wstring block = BlockOf(placed.text, file.name);
      ASSERT_FALSE(block.empty()) << "left out of the report";
      EXPECT_EQ(block.find(L"could not be read"), std::wstring::npos);
      const auto& digests = testing::PublishedDigestsOf(file.contents);
      ASSERT_FALSE(digests.empty());
      for (const auto& digest : digests) {
        const std::wstring line =
            L"\r\n" + testing::WideAscii(digest.algorithm) + L": " + testing::UppercaseWide(digest.digest) + L"\r\n";
        EXPECT_NE(block.find(line), std::wstring::npos)
            << digest.algorithm << " is not the digest of this file's own contents";
      }
    }
  }
  EXPECT_EQ(selection.references(), 1);
  EXPECT_TRUE(testing::ClipboardIsFree()) << "the clipboard was left open";
  EXPECT_EQ(server.DllCanUnloadNow(), S_OK);
}

}  // namespace
}  // namespace tessavel
