// Cancel in the progress dialog of a long command, through both DLLs: the
// classic handler's InvokeCommand and the Windows 11 command's Invoke each
// stop within a second of the click, place nothing (the clipboard keeps
// what the test put there), show no box, leave no window, and answer
// ERROR_CANCELLED.
#include <windows.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "testing/built_files.h"
#include "testing/clipboard_probe.h"
#include "testing/com_apartment.h"
#include "testing/command_outcome.h"
#include "testing/loaded_server.h"
#include "testing/process_usage.h"
#include "testing/progress_dialog_watcher.h"
#include "testing/shell_item_arrays.h"
#include "testing/temp_folder.h"
#include "win32/com_ptr.h"

namespace tessavel {
namespace {

using Clock = std::chrono::steady_clock;

// Far more than a second's reading, even natively: the dialog is due after
// the product's second, and Cancel ends the read long before the file does.
constexpr std::uint64_t kDownloadSize = std::uint64_t{4} << 30;
const std::wstring kTitle = L"Create Checksums";

class CancelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(m_apartment.result()));
    m_paths = {m_folder.AddFile(L"download.iso.sha256", "not a list\n"),
               m_folder.AddFileOfSize(L"download.iso", kDownloadSize)};
    ASSERT_FALSE(m_paths[1].empty());
    ASSERT_TRUE(testing::PlaceSentinel("before"));
  }

  // What a run that was cancelled must leave; `pressed` is the watcher's.
  void ExpectCancelled(const testing::CommandOutcome& outcome, const testing::ProgressDialogSighting& pressed,
                       Clock::time_point returned, const char* menu) {
    ASSERT_TRUE(pressed.seen) << menu << ": no progress dialog";
    EXPECT_TRUE(pressed.awaitedTextSeen) << menu << ": the dialog never named the file";
    ASSERT_TRUE(pressed.cancelPressed) << menu << ": no Cancel button";
    EXPECT_EQ(outcome.result, HRESULT_FROM_WIN32(ERROR_CANCELLED)) << menu;
    EXPECT_LT(returned - pressed.pressedAt, std::chrono::seconds(1)) << menu;
    EXPECT_FALSE(outcome.box.seen) << menu;
    EXPECT_FALSE(outcome.box.forcedClosed) << menu;
    EXPECT_EQ(testing::ReadSentinel(), "before") << menu;
    EXPECT_FALSE(outcome.clipboardHasText) << menu;
    EXPECT_TRUE(testing::ClipboardIsFree()) << menu;
    EXPECT_TRUE(testing::NoWindowOfThisProcessIsTitled(kTitle)) << menu << ": the dialog was left";
  }

  // The classic menu's command on the selection, cancelled once its dialog
  // shows the download.
  void CancelClassicCommand(const testing::LoadedServer& classicServer) {
    testing::ProgressDialogWatcher dialog(m_watch);
    const testing::CommandOutcome outcome = testing::InvokeClassicCommand(classicServer, m_paths);
    const Clock::time_point returned = Clock::now();
    ExpectCancelled(outcome, dialog.Finish(), returned, "the classic menu");
  }

  // The dialog has shown the download's lines before Cancel is pressed: it
  // is read first, its list sorting after it.
  const testing::ProgressDialogWatch m_watch{kTitle, L"File 1 of 2", true};
  testing::ComApartment m_apartment;
  testing::TempFolder m_folder{L"cancel"};
  std::vector<std::wstring> m_paths;
};

TEST_F(CancelTest, CancelStopsTheCommandOfEitherMenuAndLeavesTheClipboardAsItWas) {
  testing::LoadedServer classicServer{testing::BuiltServerPath()};
  ASSERT_TRUE(classicServer.loaded()) << "LoadLibraryW failed with " << classicServer.loadError();
  CancelClassicCommand(classicServer);

  testing::LoadedServer commandServer{testing::BuiltCommandServerPath()};
  ASSERT_TRUE(commandServer.loadedAsClassServer()) << "LoadLibraryW failed with " << commandServer.loadError();
  {
    testing::ItemIdLists lists;
    for (const std::wstring& path : m_paths) ASSERT_TRUE(lists.AddEnumerated(path)) << "no item for a file";
    ComPtr<IShellItemArray> items = lists.ItemArray();
    ASSERT_TRUE(items);
    ComPtr<IExplorerCommand> command = commandServer.NewExplorerCommand();
    ASSERT_TRUE(command);
    testing::ProgressDialogWatcher dialog(m_watch);
    const testing::CommandOutcome outcome = testing::InvokeExplorerCommand(command.Get(), items.Get());
    const Clock::time_point returned = Clock::now();
    ExpectCancelled(outcome, dialog.Finish(), returned, "the Windows 11 menu");
  }
  EXPECT_EQ(commandServer.DllCanUnloadNow(), S_OK);
  EXPECT_EQ(classicServer.DllCanUnloadNow(), S_OK);
}

// A cancelled command closes its file and gives back what it took: once the
// first run has loaded what the dialog needs, further runs leave the count
// of handles where it was.
TEST_F(CancelTest, ACancelledCommandLeavesNoHandleBehind) {
  testing::LoadedServer classicServer{testing::BuiltServerPath()};
  ASSERT_TRUE(classicServer.loaded()) << "LoadLibraryW failed with " << classicServer.loadError();
  CancelClassicCommand(classicServer);
  testing::ProcessUsage before;
  ASSERT_NO_FATAL_FAILURE(testing::MeasureBaseline(&before));
  for (int run = 0; run < 2; ++run) CancelClassicCommand(classicServer);
  EXPECT_EQ(testing::MeasureProcess().handles, before.handles);
  EXPECT_EQ(classicServer.DllCanUnloadNow(), S_OK);
}

}  // namespace
}  // namespace tessavel
