/*
 * Maps a file index and its bytes read to a position in the whole selection, using running sums
 * built once by the constructor.
 */
#include "report/selection_progress.h"

#include <algorithm>
#include <utility>

namespace tessavel {

SelectionProgress::SelectionProgress(std::vector<std::uint64_t> sizes) : m_sizes(std::move(sizes)) {
  m_before.reserve(m_sizes.size());
  for (const std::uint64_t size : m_sizes) {
    m_before.push_back(m_total);
    m_total += size;
  }
}

void SelectionProgress::Reached(std::size_t index, std::uint64_t bytesRead) {
  if (index >= m_sizes.size()) return;
  // Sizes 10 and 20 give m_before 0 and 10; 25 bytes of file 1 count as 10 + 20 = 30.
  const std::uint64_t position = m_before[index] + std::min(bytesRead, m_sizes[index]);
  m_completed = std::max(m_completed, position);
}

bool SelectionProgress::WorkRemains(std::size_t index, std::uint64_t bytesRead) const {
  if (index + 1 < m_sizes.size()) return true;
  return index < m_sizes.size() && bytesRead < m_sizes[index];
}

}  // namespace tessavel
