// A top-level window on a thread of its own, as Explorer's window is to the
// Windows 11 command: it stays usable, and can be closed, while the command
// hashes on another thread. Destroyed there when the test asks.
#pragma once

#include <windows.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace tessavel::testing {

class WindowOnThread {
 public:
  // Returns once the window exists (get() is null if it could not be made).
  WindowOnThread();
  // Destroys the window if it is still there and ends its thread.
  ~WindowOnThread();
  WindowOnThread(const WindowOnThread&) = delete;
  WindowOnThread& operator=(const WindowOnThread&) = delete;

  HWND get() const { return m_window; }
  // Has the window's thread destroy it `delay` from now; returns at once.
  void DestroyAfter(std::chrono::milliseconds delay);
  // Waits (at most `patience`) until the window has been destroyed; false if
  // it was not.
  bool WaitUntilDestroyed(std::chrono::milliseconds patience);
  // GetClipboardSequenceNumber at the moment the window was destroyed: what
  // shows whether the command had touched the clipboard by then.
  DWORD clipboardSequenceAtDestruction() const { return m_sequenceAtDestruction; }

 private:
  void Run(HANDLE ready);

  HWND m_window = nullptr;
  DWORD m_threadId = 0;
  std::atomic<bool> m_destroyed{false};
  std::atomic<DWORD> m_sequenceAtDestruction{0};
  std::thread m_thread;
};

}  // namespace tessavel::testing
