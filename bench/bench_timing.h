// What both benchmarks print their figures with: the wall time of a piece of
// work, and the name of the target the figures belong to.
#pragma once

#include <functional>

namespace tessavel::bench {

// Seconds of wall time that `work` takes, by the steady clock.
double SecondsOf(const std::function<void()>& work);

// "native", "win-x86" or "win-x64": the column the figures go into.
const char* TargetName();

}  // namespace tessavel::bench
