/*
 * Times one call of the work given, and names the target chosen at compile time.
 */
#include "bench/bench_timing.h"

#include <chrono>

namespace tessavel::bench {

double SecondsOf(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// ARM64 is tested first because _WIN64 is defined there too.
const char* TargetName() {
#if defined(_WIN64) && defined(__aarch64__)
  return "win-arm64";
#elif defined(_WIN64)
  return "win-x64";
#elif defined(_WIN32)
  return "win-x86";
#else
  return "native";
#endif
}

}  // namespace tessavel::bench
