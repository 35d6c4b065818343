// The test programs' allocator that runs out of memory on demand: the thread
// that armed it is refused after its allowance, other threads never are, an
// inner refusal ends with its scope, and a callback the system makes into the
// program on the armed thread (a window procedure) counts as that thread.
#include <memory>
#include <new>
#include <thread>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include "testing/failing_allocator.h"

namespace tessavel::testing {
namespace {

// Where each allocation goes before it is given back: compilers may drop a
// new whose memory nobody sees.
int* volatile g_allocated = nullptr;

// True when `new` succeeded; the memory is given back at once.
bool Allocates() {
  try {
    g_allocated = new int(1);
    delete g_allocated;
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

TEST(FailingAllocatorTest, TheArmedThreadIsRefusedAfterItsAllowanceOnly) {
  {
    AllocationFailure failure(2);
    EXPECT_TRUE(Allocates());
    EXPECT_TRUE(Allocates());
    EXPECT_FALSE(failure.fired());
    EXPECT_FALSE(Allocates());
    EXPECT_FALSE(Allocates());
    EXPECT_EQ(failure.refused(), 2u);
  }
  EXPECT_TRUE(Allocates());
}

TEST(FailingAllocatorTest, OtherThreadsAllocateWhileOneIsArmed) {
  bool otherAllocated = false;
  {
    AllocationFailure failure;
    std::thread other;
    {
      // Starting the thread allocates too: it is started before refusals count.
      AllocationFailure allowStart(1000);
      other = std::thread([&otherAllocated] { otherAllocated = Allocates() && Allocates(); });
    }
    other.join();
    EXPECT_FALSE(Allocates());
    EXPECT_TRUE(failure.fired());
  }
  EXPECT_TRUE(otherAllocated);
}

TEST(FailingAllocatorTest, AnInnerRefusalEndsWithItsScopeAndCountsForTheOuter) {
  AllocationFailure outer(1000);
  {
    AllocationFailure inner;
    EXPECT_FALSE(Allocates());
  }
  EXPECT_TRUE(Allocates());
  EXPECT_EQ(outer.refused(), 1u);
}

#ifdef _WIN32
LRESULT CALLBACK AllocatingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) return Allocates() ? 1 : 2;
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST(FailingAllocatorTest, AWindowProcedureOnTheArmedThreadIsRefusedToo) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = AllocatingProcedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"TessavelAllocatingWindow";
  ASSERT_NE(RegisterClassW(&windowClass), 0);
  const HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      windowClass.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(SendMessageW(window, WM_APP, 0, 0), 1);
  {
    AllocationFailure failure;
    EXPECT_EQ(SendMessageW(window, WM_APP, 0, 0), 2);
    EXPECT_EQ(failure.refused(), 1u);
  }
  EXPECT_EQ(SendMessageW(window, WM_APP, 0, 0), 1);
  DestroyWindow(window);
  UnregisterClassW(windowClass.lpszClassName, windowClass.hInstance);
}
#endif

}  // namespace
}  // namespace tessavel::testing
