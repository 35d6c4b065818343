/*
 * Reads the process's running totals through one of two implementations chosen at compile time. A
 * query that fails leaves its fields at their defaults, so bytesReadKnown tells whether bytesRead
 * means anything. The totals cover the process so far; the bytes one step reads are the difference
 * between two readings.
 */
#include "bench/process_figures.h"

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#else
#include <sys/resource.h>

#include <fstream>
#include <string>
#endif

namespace tessavel::bench {

#ifdef _WIN32

ProcessFigures ReadProcessFigures() {
  ProcessFigures figures;
  PROCESS_MEMORY_COUNTERS memory = {};
  memory.cb = sizeof memory;
  if (GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory)) {
    figures.peakMemoryBytes = memory.PeakWorkingSetSize;
  }
  IO_COUNTERS io = {};
  if (GetProcessIoCounters(GetCurrentProcess(), &io) && io.ReadTransferCount != 0) {
    figures.bytesRead = io.ReadTransferCount;
    figures.bytesReadKnown = true;
  }
  return figures;
}

#else

ProcessFigures ReadProcessFigures() {
  ProcessFigures figures;
  rusage usage = {};
  if (getrusage(RUSAGE_SELF, &usage) == 0) {
    figures.peakMemoryBytes = static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;  // KiB on Linux
  }
  // rchar counts what read calls returned, whether from the disk or the cache.
  std::ifstream io("/proc/self/io");
  std::string key;
  std::uint64_t value = 0;
  // Each line is a name and a number, split at whitespace, so the key keeps its colon.
  while (io >> key >> value) {
    if (key == "rchar:") {
      figures.bytesRead = value;
      figures.bytesReadKnown = true;
    }
  }
  return figures;
}

#endif

}  // namespace tessavel::bench
