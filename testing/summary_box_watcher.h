// The watch for the results box, as the tests of the command keep it: a box
// captioned "File Checksum Results", read and closed by its OK button as soon
// as it appears; when none appears within `patience`, whatever dialog this
// process still shows is closed anyway. `onSeen`, when given, is called once
// the box has been read, before it is closed.
#pragma once

#include <chrono>
#include <functional>
#include <utility>

#include "host/message_box_watcher.h"

namespace tessavel::testing {

using SummaryBoxSighting = host::MessageBoxSighting;

// How long a watch waits for the box unless told otherwise.
inline constexpr std::chrono::milliseconds kSummaryBoxPatience = std::chrono::seconds(20);

class SummaryBoxWatcher : public host::MessageBoxWatcher {
 public:
  explicit SummaryBoxWatcher(std::chrono::milliseconds patience = kSummaryBoxPatience,
                             std::function<void(HWND)> onSeen = nullptr)
      : host::MessageBoxWatcher(host::MessageBoxWatch{L"File Checksum Results", patience, true, std::move(onSeen)}) {}
};

}  // namespace tessavel::testing
