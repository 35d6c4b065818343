// Watches, on a thread of its own, for a message box this process shows,
// reads what it says and, unless told otherwise, closes it by its OK button
// the way a user would.
#pragma once

#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tessavel::host {

struct MessageBoxSighting {
  bool seen = false;
  std::wstring caption;
  std::wstring text;
  bool informationIcon = false;
  bool warningIcon = false;         // the system's warning (exclamation) icon
  HWND owner = nullptr;
  bool ownerEnabled = false;        // whether the owner could take input while the box was up
  std::vector<int> visibleButtons;  // control identifiers, in child order
  bool closedByOk = false;          // the box went away after its OK button was pressed
  bool forcedClosed = false;        // it, or some other dialog of this process, had to be closed
};

struct MessageBoxWatch {
  std::wstring caption;  // the box to watch for; empty: any dialog of this process
  // How long to wait for it. When it has not appeared by then, every dialog
  // this process still shows is closed, so that the thread that opened one
  // cannot hang the test. Without it, the watch lasts until Finish.
  std::optional<std::chrono::milliseconds> patience;
  bool close = true;  // false: the box is read and left to the user
  // Called with the box once it has been read, before it is closed.
  std::function<void(HWND)> onSeen;
};

class MessageBoxWatcher {
 public:
  explicit MessageBoxWatcher(MessageBoxWatch watch);
  ~MessageBoxWatcher();
  MessageBoxWatcher(const MessageBoxWatcher&) = delete;
  MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

  // Stops watching (a box already being handled is handled to the end) and
  // tells what was seen.
  MessageBoxSighting Finish();

 private:
  void Watch();

  MessageBoxWatch m_watch;
  std::atomic<bool> m_stop{false};
  MessageBoxSighting m_sighting;
  std::thread m_thread;
};

// True when no dialog window of this process is left on the screen.
bool NoDialogOfThisProcessIsOpen();

}  // namespace tessavel::host
