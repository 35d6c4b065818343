// How far the command has come through its selection, as a progress bar
// shows it: bytes read out of the sizes the files had when they were counted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessavel {

class SelectionProgress {
 public:
  // `sizes`: each selected file's size when it was counted, in list order.
  explicit SelectionProgress(std::vector<std::uint64_t> sizes);

  // File `index` has `bytesRead` of it read, and every file before it is done.
  // A file read past its counted size (it grew) counts as its counted size; a
  // file that ended short of it (it shrank) counts whole once the next one
  // starts. So the position never goes back and never passes the total.
  void Reached(std::size_t index, std::uint64_t bytesRead);

  std::uint64_t Completed() const { return m_completed; }
  std::uint64_t Total() const { return m_total; }
  // True while file `index`, with `bytesRead` of it read, is not the end of
  // the work: a later file, or bytes of this one, remain.
  bool WorkRemains(std::size_t index, std::uint64_t bytesRead) const;

 private:
  std::vector<std::uint64_t> m_sizes;
  // m_before[i]: the counted sizes of the files before file i.
  std::vector<std::uint64_t> m_before;
  std::uint64_t m_total = 0;
  std::uint64_t m_completed = 0;
};

}  // namespace tessavel
