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

}  // namespace tessavel::testing
