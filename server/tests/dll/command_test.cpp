// The whole command as Explorer runs it through the real DLL: class factory,
// a new object, the selection, the menu, the chosen item, then the clipboard
// and the results box, and the DLL free to unload afterwards.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "tessavel_h.h"
#include "testing/built_files.h"
#include "testing/classic_handler.h"
#include "testing/clipboard_probe.h"
#include "testing/com_apartment.h"
#include "testing/loaded_server.h"
#include "testing/menu_command.h"
#include "testing/published_vectors.h"
#include "testing/shell_data_object.h"
#include "testing/summary_box_watcher.h"
#include "testing/temp_folder.h"
#include "win32/com_ptr.h"
#include "win32/popup_menu.h"

namespace tessavel {
namespace {

TEST(TessavelDllCommandTest, TheChosenItemPutsThePublishedDigestsOnTheClipboardAndShowsTheirSummary) {
  testing::ComApartment apartment;
  ASSERT_TRUE(SUCCEEDED(apartment.result()));
  ASSERT_TRUE(testing::PlaceSentinel("before"));
  testing::TempFolder folder;
  folder.AddFile(L"abc.txt", "abc");
  auto selection = testing::ShellDataObject(folder.path(), {L"abc.txt"});
  ASSERT_TRUE(selection);

  testing::LoadedServer server{testing::BuiltServerPath()};
  ASSERT_TRUE(server.loaded()) << "LoadLibraryW failed with " << server.loadError();
  {
    ComPtr<IContextMenu> contextMenu;
    ASSERT_NO_FATAL_FAILURE(testing::InitializeClassicHandler(server, selection.Get(), &contextMenu));

    {
      const PopupMenu menu;
      ASSERT_TRUE(menu);
      ASSERT_EQ(contextMenu->QueryContextMenu(menu.Get(), 0, 100, 200, CMF_NORMAL),
                MAKE_HRESULT(SEVERITY_SUCCESS, 0, 2));
      wchar_t itemText[64] = {};
      EXPECT_GT(GetMenuStringW(menu.Get(), 101, itemText, 64, MF_BYCOMMAND), 0);
      EXPECT_STREQ(itemText, L"Create Checksum");
    }
    wchar_t help[64] = {};
    EXPECT_EQ(contextMenu->GetCommandString(1, GCS_HELPTEXTW, nullptr, reinterpret_cast<LPSTR>(help), 64), S_OK);
    EXPECT_STREQ(help, L"File Checksum Extension by Veskaro");

    testing::SummaryBoxWatcher watcher;
    ASSERT_EQ(testing::InvokeMenuCommand(contextMenu.Get(), 1), S_OK);
    const auto box = watcher.Finish();

    const auto& digests = testing::PublishedDigestsOf("abc");
    ASSERT_EQ(digests.size(), 11u);
    std::wstring clipboardText = L"abc.txt\r\n";
    std::wstring summaryText = L"The following was placed on the Windows Clipboard:\r\n\r\nabc.txt\r\n";
    for (const auto& digest : digests) {
      clipboardText += testing::WideAscii(digest.algorithm) + L": " + testing::UppercaseWide(digest.digest) + L"\r\n";
      summaryText += L" " + testing::WideAscii(digest.algorithm) + L": " +
                     testing::Shortened(testing::UppercaseWide(digest.digest)) + L"\r\n";
    }
    const auto placed = testing::ReadClipboardUnicodeText();
    ASSERT_TRUE(placed.present);
    EXPECT_NE(placed.text.find(L"\r\nSHA-256: BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD\r\n"),
              std::wstring::npos);
    EXPECT_EQ(placed.text, clipboardText);
    EXPECT_TRUE(testing::ReadSentinel().empty());
    ASSERT_TRUE(box.seen);
    EXPECT_EQ(box.text, summaryText);
    EXPECT_TRUE(box.closedByOk);
  }
  selection.Reset();
  EXPECT_TRUE(testing::ClipboardIsFree()) << "the clipboard was left open";
  EXPECT_TRUE(host::NoDialogOfThisProcessIsOpen());
  EXPECT_EQ(server.DllCanUnloadNow(), S_OK);
}

}  // namespace
}  // namespace tessavel
