// The watch for the results box, as the tests of the command keep it: a box
// captioned "File Checksum Results", read and closed by its OK button as soon
// as it appears; when none appears within `patience`, whatever dialog this
// process still shows is closed anyway.
#pragma once

#include <chrono>

#include "host/message_box_watcher.h"

namespace tessavel::testing {

using SummaryBoxSighting = host::MessageBoxSighting;

class SummaryBoxWatcher : public host::MessageBoxWatcher {
 public:
  explicit SummaryBoxWatcher(std::chrono::milliseconds patience = std::chrono::seconds(20))
      : host::MessageBoxWatcher(host::MessageBoxWatch{L"File Checksum Results", patience, true, nullptr}) {}
};

}  // namespace tessavel::testing
