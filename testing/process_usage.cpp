#include "testing/process_usage.h"

#include <psapi.h>

#include <gtest/gtest.h>

namespace tessavel::testing {
namespace {

// Wine's GetProcessHandleCount reports 0 for every process. Its handles are
// real all the same, and handed out lowest value first as on Windows, so
// they are counted by asking about every value up to well beyond what this
// process ever opens. (Asking the system for its whole handle table instead
// brings Wine's server down when processes come and go meanwhile.)
DWORD CountHandlesByValue() {
  constexpr ULONG_PTR kHighestValue = 0x10000;
  DWORD count = 0;
  for (ULONG_PTR value = 4; value <= kHighestValue; value += 4) {
    DWORD flags = 0;
    if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++count;
  }
  return count;
}

}  // namespace

ProcessUsage MeasureProcess() {
  ProcessUsage usage;
  if (!GetProcessHandleCount(GetCurrentProcess(), &usage.handles) || usage.handles == 0) {
    usage.handles = CountHandlesByValue();
  }
  // PagefileUsage is the commit charge, the process's private memory; Wine
  // fills it but leaves PrivateUsage at 0.
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof(counters);
  if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters))) {
    usage.privateBytes = counters.PagefileUsage;
  }
  return usage;
}

void MeasureBaseline(ProcessUsage* baseline) {
  const ProcessUsage before = MeasureProcess();
  *baseline = before;
  ASSERT_GT(before.privateBytes, 0u) << "GetProcessMemoryInfo gives nothing here";
  // The handle count has to see a handle come and go, or its flatness after
  // the cycles would prove nothing.
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  ASSERT_EQ(MeasureProcess().handles, before.handles + 1) << "the handle count is blind";
  CloseHandle(event);
  ASSERT_EQ(MeasureProcess().handles, before.handles);
}

}  // namespace tessavel::testing
