// Many object lifetimes through the real DLL, as Explorer lives them one per
// context menu, leave the module unlockable and the process's handles and
// memory where they were.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "testing/built_files.h"
#include "testing/classic_handler.h"
#include "testing/com_apartment.h"
#include "testing/loaded_server.h"
#include "testing/process_usage.h"
#include "testing/shell_data_object.h"
#include "testing/temp_folder.h"
#include "tessavel_h.h"
#include "win32/com_ptr.h"

namespace tessavel {
namespace {

using testing::MeasureProcess;
using testing::ProcessUsage;
// One context menu's object: the class factory, a new object, the selection,
// the menu interface, everything given back.
void LiveOneObject(const testing::LoadedServer& server, IDataObject* selection) {
  ComPtr<IContextMenu> contextMenu;
  testing::InitializeClassicHandler(server, selection, &contextMenu);
}

TEST(TessavelDllLifetimeTest, ManyObjectLifetimesLeaveTheModuleHandlesAndMemoryFlat) {
  constexpr int kWarmUp = 2000;
  constexpr int kCycles = 100000;
  // A leak of even 16 bytes a cycle would exceed this many times over.
  constexpr SIZE_T kMemoryNoise = 256 * 1024;

  testing::ComApartment apartment;
  ASSERT_TRUE(SUCCEEDED(apartment.result()));
  testing::TempFolder folder;
  folder.AddFile(L"a.txt");
  folder.AddFile(L"b.txt");
  folder.AddFolder(L"sub");
  // Explorer's own data object, the same one for every menu, as when the
  // user right-clicks one selection again and again.
  auto selection = testing::ShellDataObject(folder.path(), {L"b.txt", L"sub", L"a.txt"});
  ASSERT_TRUE(selection);
  testing::LoadedServer server{testing::BuiltServerPath()};
  ASSERT_TRUE(server.loaded()) << "LoadLibraryW failed with " << server.loadError();

  for (int cycle = 0; cycle < kWarmUp; ++cycle) {
    LiveOneObject(server, selection.Get());
    if (HasFatalFailure()) return;
  }
  ProcessUsage before;
  ASSERT_NO_FATAL_FAILURE(testing::MeasureBaseline(&before));

  const auto start = std::chrono::steady_clock::now();
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    LiveOneObject(server, selection.Get());
    if (HasFatalFailure()) return;
    ASSERT_EQ(server.DllCanUnloadNow(), S_OK) << "cycle " << cycle;
  }
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  std::printf("%d cycles in %lld ms\n", kCycles, static_cast<long long>(elapsed.count()));

  const ProcessUsage after = MeasureProcess();
  EXPECT_EQ(after.handles, before.handles);
  EXPECT_LE(after.privateBytes, before.privateBytes + kMemoryNoise)
      << "grew by " << (after.privateBytes - before.privateBytes) << " bytes";
}

}  // namespace
}  // namespace tessavel
