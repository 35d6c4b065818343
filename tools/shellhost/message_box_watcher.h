// Watches for the message box that a handler's command shows on this
// process's thread, reports what it says and, unattended, closes it the way a
// user would: by its OK button.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

namespace shellhost {

struct MessageBoxReport {
  bool seen = false;
  std::wstring caption;
  std::wstring text;
  bool informationIcon = false;
};

class MessageBoxWatcher {
 public:
  // captureFile: a .bmp file to write a picture of the box to, or empty.
  MessageBoxWatcher(bool closeBox, std::wstring captureFile);
  ~MessageBoxWatcher();
  MessageBoxWatcher(const MessageBoxWatcher&) = delete;
  MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

  // Stops watching and returns what was seen.
  MessageBoxReport Finish();

 private:
  void Watch();

  bool closeBox_;
  std::wstring captureFile_;
  std::atomic<bool> stop_{false};
  MessageBoxReport report_;
  std::thread thread_;
};

}  // namespace shellhost
