// A thread on which no dialog can be made, as when the system cannot make
// one: MessageBoxW then shows nothing and fails.
#pragma once

#include <windows.h>

#include "win32/windows_hook.h"

namespace tessavel::testing {

// While it lives, every dialog window (class "#32770", which every message
// box is) that the constructing thread tries to create is refused by a CBT
// hook of that thread's own. Other windows are made as always.
class BoxRefusal {
 public:
  BoxRefusal();
  BoxRefusal(const BoxRefusal&) = delete;
  BoxRefusal& operator=(const BoxRefusal&) = delete;

  bool installed() const { return static_cast<bool>(m_hook); }
  // How many dialogs were refused so far.
  static long refused();

 private:
  WindowsHook m_hook;
};

}  // namespace tessavel::testing
