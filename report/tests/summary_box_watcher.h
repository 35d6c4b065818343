// Test support: finds the results box this process shows, reads what it
// says, and closes it by its OK button the way a user would.
#pragma once

#include <windows.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace tessavel::testing {

struct SummaryBoxSighting {
  bool seen = false;
  std::wstring text;
  bool informationIcon = false;
  HWND owner = nullptr;
  bool ownerEnabled = false;      // whether the owner could take input while the box was up
  std::vector<int> visibleButtons;  // control identifiers, in child order
  bool closedByOk = false;        // the box went away after its OK button was pressed
  bool forcedClosed = false;      // some other dialog of this process had to be closed
};

// Watches from the moment it is created. A box captioned "File Checksum
// Results" is read and closed as soon as it appears. If none appears within
// `patience`, any dialog this process still shows is closed anyway, so the
// thread that opened it cannot hang the test.
class SummaryBoxWatcher {
 public:
  explicit SummaryBoxWatcher(std::chrono::milliseconds patience = std::chrono::seconds(20));
  ~SummaryBoxWatcher();
  SummaryBoxWatcher(const SummaryBoxWatcher&) = delete;
  SummaryBoxWatcher& operator=(const SummaryBoxWatcher&) = delete;

  // Stops watching (a box already being handled is handled to the end) and
  // tells what was seen.
  SummaryBoxSighting Finish();

 private:
  void Watch();

  std::chrono::milliseconds patience_;
  std::atomic<bool> stop_{false};
  SummaryBoxSighting sighting_;
  std::thread thread_;
};

// True when no dialog window of this process is left on the screen.
bool NoDialogOfThisProcessIsOpen();

}  // namespace tessavel::testing
