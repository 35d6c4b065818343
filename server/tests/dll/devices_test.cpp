// Pipes and devices in a selection, through the real DLL. A file may be
// replaced by a FIFO between the menu opening and the command being picked;
// none is read: the command must not wait on a writer that never writes, and
// must not report a pipe's lack of input as the digests of an empty file.
// NUL and the console names, which Wine gives the attributes of a plain file
// and which would open a console's input, are no full paths: the selection
// leaves them out before anything is asked of them.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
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
#include "testing/wine_unix_folder.h"
#include "tessavel_h.h"
#include "win32/com_ptr.h"
#include "win32/kernel_handle.h"
#include "win32/popup_menu.h"

namespace tessavel {
namespace {

using testing::WineUnixFolder;

const std::wstring kUnread = L"The file could not be read.\r\n";

std::wstring DigestLinesOfAbc() {
  std::wstring lines;
  for (const auto& digest : testing::PublishedDigestsOf("abc")) {
    lines += testing::WideAscii(digest.algorithm) + L": " + testing::UppercaseWide(digest.digest) + L"\r\n";
  }
  return lines;
}

// The same, as the summary shows a file among its first two.
std::wstring SummaryLinesOfAbc() {
  std::wstring lines;
  for (const auto& digest : testing::PublishedDigestsOf("abc")) {
    lines += L" " + testing::WideAscii(digest.algorithm) + L": " +
             testing::Shortened(testing::UppercaseWide(digest.digest)) + L"\r\n";
  }
  return lines;
}

TEST(TessavelDllDevicesTest, APipeOrADeviceIsReportedUnreadAndTheNextFileHashed) {
  testing::ComApartment apartment;
  ASSERT_TRUE(SUCCEEDED(apartment.result()));
  if (!testing::RunsUnderWine()) GTEST_SKIP() << "FIFOs on Z: need Wine's Linux side";
  WineUnixFolder folder(L"devices");
  ASSERT_TRUE(folder) << "no folder in /tmp, or no /bin/sh, reached through Z:";

  // Plain files when the menu opens; the first two become FIFOs before the
  // command is picked, one held open by a writer that never writes.
  const std::wstring idle = folder.AddFile(L"idle.txt", "abc");
  const std::wstring none = folder.AddFile(L"none.txt", "abc");
  const std::wstring next = folder.AddFile(L"next.txt", "abc");
  for (const auto& path : {idle, none, next}) ASSERT_FALSE(path.empty());

  // A host with a console: CON and CONIN$ then open, as its input.
  FreeConsole();
  ASSERT_TRUE(AllocConsole());
  const std::pair<const wchar_t*, const char*> consoleNames[] = {{L"CON", "CON"}, {L"CONIN$", "CONIN$"}};
  for (const auto& [name, label] : consoleNames) {
    SCOPED_TRACE(label);
    const KernelHandle console(CreateFileW(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(console) << "no console input to read";
    EXPECT_EQ(GetFileType(console.Get()), static_cast<DWORD>(FILE_TYPE_CHAR));
  }

  testing::DropListDataObject selection({next, none, idle, L"NUL", L"CON", L"CONIN$"});
  ASSERT_TRUE(testing::PlaceSentinel("before"));
  testing::LoadedServer server{testing::BuiltServerPath()};
  ASSERT_TRUE(server.loaded()) << "LoadLibraryW failed with " << server.loadError();
  {
    ComPtr<IContextMenu> contextMenu;
    ASSERT_NO_FATAL_FAILURE(testing::InitializeClassicHandler(server, &selection, &contextMenu));
    {
      const PopupMenu menu;
      ASSERT_TRUE(menu);
      ASSERT_EQ(contextMenu->QueryContextMenu(menu.Get(), 0, 100, 200, CMF_NORMAL),
                MAKE_HRESULT(SEVERITY_SUCCESS, 0, 2));
    }

    ASSERT_EQ(folder.AddFifo(L"idle.txt", WineUnixFolder::FifoWriter::kIdle), idle);
    ASSERT_EQ(folder.AddFifo(L"none.txt", WineUnixFolder::FifoWriter::kNone), none);

    testing::SummaryBoxWatcher watcher;
    ASSERT_EQ(testing::InvokeMenuCommand(contextMenu.Get(), 1), S_OK);
    const auto box = watcher.Finish();

    // In code-unit order, the folder's files alone.
    const auto placed = testing::ReadClipboardUnicodeText();
    ASSERT_TRUE(placed.present);
    EXPECT_EQ(placed.text, L"idle.txt\r\n" + kUnread + L"\r\n" +
                               L"next.txt\r\n" + DigestLinesOfAbc() + L"\r\n" +
                               L"none.txt\r\n" + kUnread);
    ASSERT_TRUE(box.seen);
    EXPECT_EQ(box.text, L"The following was placed on the Windows Clipboard:\r\n\r\n"
                        L"idle.txt\r\n " + kUnread + L"next.txt\r\n" + SummaryLinesOfAbc() +
                        L"none.txt\r\n " + kUnread);
  }
  EXPECT_EQ(selection.references(), 1);
  EXPECT_TRUE(testing::ClipboardIsFree()) << "the clipboard was left open";
  EXPECT_EQ(server.DllCanUnloadNow(), S_OK);
}

}  // namespace
}  // namespace tessavel
