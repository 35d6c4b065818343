// Watches, on a thread of its own, for the shell's progress dialog that this
// process shows under a given title, reads its lines and, when told to,
// presses its Cancel button the way a user would.
#pragma once

#include <windows.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace tessavel::testing {

struct ProgressDialogSighting {
  bool seen = false;
  bool visible = false;
  HWND owner = nullptr;
  // The texts of its static controls, in child order: the lines among them.
  std::vector<std::wstring> texts;
  bool awaitedTextSeen = false;
  bool cancelPressed = false;
  std::chrono::steady_clock::time_point pressedAt;
};

struct ProgressDialogWatch {
  std::wstring title;
  // The sighting is taken once one of its texts reads this (or, failing
  // that, a few seconds after it appeared); empty: at once.
  std::wstring awaitedText;
  bool pressCancel = false;
};

class ProgressDialogWatcher {
 public:
  explicit ProgressDialogWatcher(ProgressDialogWatch watch);
  ~ProgressDialogWatcher();
  ProgressDialogWatcher(const ProgressDialogWatcher&) = delete;
  ProgressDialogWatcher& operator=(const ProgressDialogWatcher&) = delete;

  // Stops watching (a dialog already being read is handled to the end) and
  // tells what was seen.
  ProgressDialogSighting Finish();

 private:
  void Watch();

  ProgressDialogWatch m_watch;
  std::atomic<bool> m_stop{false};
  ProgressDialogSighting m_sighting;
  std::thread m_thread;
};

// True when this process shows no window titled `title`, visible or not.
bool NoWindowOfThisProcessIsTitled(const std::wstring& title);

}  // namespace tessavel::testing
