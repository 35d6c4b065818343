// How a COM object changes its reference count and which critical section it
// owns, chosen by where its calls can come from.
#pragma once

#include <windows.h>

#include "com/critical_section.h"

namespace tessavel::com {

// An apartment-threaded object is only ever called on the thread of the
// apartment that created it, so plain arithmetic is enough and nothing needs
// a lock.
struct CComSingleThreadModel {
  static LONG Increment(LONG* value) noexcept { return ++*value; }
  static LONG Decrement(LONG* value) noexcept { return --*value; }
  using CriticalSection = CComFakeCriticalSection;
};

// An object reached from any thread of the process, such as the class
// factory: interlocked counting and a real critical section.
struct CComMultiThreadModel {
  static LONG Increment(LONG* value) noexcept { return InterlockedIncrement(value); }
  static LONG Decrement(LONG* value) noexcept { return InterlockedDecrement(value); }
  using CriticalSection = CComCriticalSection;
};

}  // namespace tessavel::com
