// Runs registration under the system's default locale and gives the calling
// thread its own locale back on every path out.
#pragma once

#include <windows.h>

namespace tessavel {

class ThreadLocaleScope {
 public:
  explicit ThreadLocaleScope(LCID locale) : previous_(GetThreadLocale()) { SetThreadLocale(locale); }
  ~ThreadLocaleScope() { SetThreadLocale(previous_); }
  ThreadLocaleScope(const ThreadLocaleScope&) = delete;
  ThreadLocaleScope& operator=(const ThreadLocaleScope&) = delete;

 private:
  LCID previous_;
};

}  // namespace tessavel
