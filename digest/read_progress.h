// What the digest engine tells its caller between the pieces of a file, and
// how the caller stops a read that is no longer wanted.
#pragma once

#include <cstdint>

namespace tessavel {

class ReadProgress {
 public:
  virtual ~ReadProgress() = default;

  // Called after each piece, with the bytes of this file read so far.
  // False stops the read: the file is closed and nothing is computed. It
  // must not throw: the engine takes any exception for a failed read.
  virtual bool ContinueReading(std::uint64_t bytesRead) noexcept = 0;
};

}  // namespace tessavel
