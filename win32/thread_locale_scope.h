// The calling thread's locale, switched for one scope and set back on every
// path out.
#pragma once

#include <windows.h>

namespace tessavel {

class ThreadLocaleScope {
 public:
  explicit ThreadLocaleScope(LCID locale) : m_previous(GetThreadLocale()) { SetThreadLocale(locale); }
  ~ThreadLocaleScope() { SetThreadLocale(m_previous); }
  ThreadLocaleScope(const ThreadLocaleScope&) = delete;
  ThreadLocaleScope& operator=(const ThreadLocaleScope&) = delete;

 private:
  LCID m_previous;
};

}  // namespace tessavel
