// Many command objects through TessavelCommand.dll, one per right-click as
// Windows 11's menu makes them: site set, title, state, icon and tooltip
// asked, site cleared, released. The module is free to unload after each, and
// the process's handles and memory stay where they were.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "testing/built_files.h"
#include "testing/clipboard_probe.h"
#include "testing/com_apartment.h"
#include "testing/explorer_command_answers.h"
#include "testing/loaded_server.h"
#include "testing/path_item_array.h"
#include "testing/process_usage.h"
#include "testing/temp_folder.h"
#include "testing/window_object.h"
#include "win32/com_ptr.h"
#include "win32/task_memory.h"

namespace tessavel {
namespace {

// One right-click's command object, everything given back.
void LiveOneObject(const testing::LoadedServer& server, IShellItemArray* items, IUnknown* site) {
  const ComPtr<IExplorerCommand> command = server.NewExplorerCommand();
  ASSERT_TRUE(command);
  ComPtr<IObjectWithSite> withSite;
  ASSERT_EQ(command.As(&withSite), S_OK);
  ASSERT_EQ(withSite->SetSite(site), S_OK);
  ASSERT_EQ(testing::StateOf(command.Get(), items, FALSE).state, static_cast<EXPCMDSTATE>(ECS_ENABLED));
  ASSERT_EQ(testing::StateOf(command.Get(), items, TRUE).state, static_cast<EXPCMDSTATE>(ECS_ENABLED));
  ASSERT_EQ(testing::TitleOf(command.Get(), items), L"Create Checksums");
  TaskMemoryString text;
  ASSERT_EQ(command->GetIcon(items, text.Put()), S_OK);
  ASSERT_EQ(command->GetToolTip(items, text.Put()), S_OK);
  ASSERT_EQ(withSite->SetSite(nullptr), S_OK);
}

TEST(ExplorerCommandLifetimeTest, ManyObjectLifetimesLeaveTheModuleHandlesAndMemoryFlat) {
  constexpr int kWarmUp = 1000;
  constexpr int kCycles = 30000;
  // A leak of even 16 bytes a cycle would exceed this.
  constexpr SIZE_T kMemoryNoise = 256 * 1024;

  testing::ComApartment apartment;
  ASSERT_TRUE(SUCCEEDED(apartment.result()));
  testing::TempFolder folder;
  // A folder first and two files: the title looks at all three, the state
  // at two.
  testing::PathItemArray items(
      std::vector<std::wstring>{folder.AddFolder(L"sub"), folder.AddFile(L"b.txt"), folder.AddFile(L"a.txt")});
  const testing::TestWindow window;
  // A site that is a window, as Explorer's is.
  testing::WindowObject site(window.get());
  testing::LoadedServer server{testing::BuiltCommandServerPath()};
  ASSERT_TRUE(server.loadedAsClassServer()) << "LoadLibraryW failed with " << server.loadError();

  for (int cycle = 0; cycle < kWarmUp; ++cycle) {
    LiveOneObject(server, &items, &site);
    if (HasFatalFailure()) return;
  }
  testing::ProcessUsage before;
  ASSERT_NO_FATAL_FAILURE(testing::MeasureBaseline(&before));

  const auto start = std::chrono::steady_clock::now();
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    LiveOneObject(server, &items, &site);
    if (HasFatalFailure()) return;
    ASSERT_EQ(server.DllCanUnloadNow(), S_OK) << "cycle " << cycle;
  }
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  std::printf("%d cycles in %lld ms\n", kCycles, static_cast<long long>(elapsed.count()));

  const testing::ProcessUsage after = testing::MeasureProcess();
  EXPECT_EQ(after.handles, before.handles);
  EXPECT_LE(after.privateBytes, before.privateBytes + kMemoryNoise)
      << "grew by " << (after.privateBytes - before.privateBytes) << " bytes";
  EXPECT_EQ(items.outstandingReferences(), 0);
  EXPECT_EQ(site.references(), 1);
}

TEST(ExplorerCommandLifetimeTest, TheDllUnloadsAndLoadsAgainAfterItsObjectsAreGone) {
  testing::ComApartment apartment;
  ASSERT_TRUE(SUCCEEDED(apartment.result()));
  for (int round = 0; round < 3; ++round) {
    testing::LoadedServer server{testing::BuiltCommandServerPath()};
    ASSERT_TRUE(server.loadedAsClassServer()) << "round " << round;
    ASSERT_EQ(server.DllCanUnloadNow(), S_OK) << "round " << round;
    {
      const ComPtr<IExplorerCommand> command = server.NewExplorerCommand();
      ASSERT_TRUE(command);
      EXPECT_EQ(server.DllCanUnloadNow(), S_FALSE);
    }
    ASSERT_EQ(server.DllCanUnloadNow(), S_OK) << "round " << round;
    server.Unload();
    EXPECT_EQ(GetModuleHandleW(L"TessavelCommand.dll"), nullptr) << "round " << round;
  }
}

}  // namespace
}  // namespace tessavel
