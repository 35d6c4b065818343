// What the checksum report tells its caller while it reads the selection,
// and how the caller stops it.
#pragma once

#include <cstddef>

#include "digest/read_progress.h"

namespace tessavel {

class ReportProgress : public ReadProgress {
 public:
  // Called before file `index` of the list is read; false stops the report.
  // It must not throw. ContinueReading then follows for this file's pieces.
  virtual bool StartingFile(std::size_t index) noexcept = 0;
};

}  // namespace tessavel
