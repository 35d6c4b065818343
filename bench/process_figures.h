// What the operating system counts for this process: its peak memory and the
// bytes it has read from files.
#pragma once

#include <cstdint>

namespace tessavel::bench {

struct ProcessFigures {
  std::uint64_t peakMemoryBytes = 0;  // peak working set (Windows), maximum resident set (Linux)
  std::uint64_t bytesRead = 0;        // bytes read by every read call of the process so far
  bool bytesReadKnown = false;        // Wine counts none: GetProcessIoCounters gives zeros
};

ProcessFigures ReadProcessFigures();

}  // namespace tessavel::bench
