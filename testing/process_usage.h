// The process's open handles and private memory, to show that many cycles of
// work leave both where they were.
#pragma once

#include <windows.h>

namespace tessavel::testing {

struct ProcessUsage {
  DWORD handles = 0;
  SIZE_T privateBytes = 0;
};

ProcessUsage MeasureProcess();

// The usage before the cycles of a test, once it is shown that the figures
// can move at all: memory is reported, and a handle opened and closed again
// is counted and then no longer. Fails the test fatally otherwise, so call it
// through ASSERT_NO_FATAL_FAILURE.
void MeasureBaseline(ProcessUsage* baseline);

}  // namespace tessavel::testing
