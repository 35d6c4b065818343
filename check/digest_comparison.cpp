/*
 * Finds computed digests by the check's algorithm numbers. The constructor maps each number to the
 * place of the same name among the computed ones, and Matching reads a file's digests through that
 * map. Only a reference to the ComputedDigests is kept, so it must outlive this object.
 */
#include "check/digest_comparison.h"

#include "check/ascii_case.h"

namespace tessavel {

DigestComparison::DigestComparison(const ComputedDigests& computed) : m_computed(computed) {
  for (std::size_t algorithm = 0; algorithm < kAlgorithmCount; ++algorithm) {
    m_placeOf[algorithm] = kAbsent;
    for (std::size_t place = 0; place < computed.names.size(); ++place) {
      if (computed.names[place] == AlgorithmName(algorithm)) m_placeOf[algorithm] = place;
    }
  }
}

bool DigestComparison::Readable(std::size_t file) const {
  return file < m_computed.digests.size() && !m_computed.digests[file].empty();
}

AlgorithmSet DigestComparison::Matching(std::size_t file, AlgorithmSet algorithms, std::wstring_view digits) const {
  AlgorithmSet matching = 0;
  if (!Readable(file)) return matching;
  const std::vector<std::wstring>& digests = m_computed.digests[file];
  for (std::size_t algorithm = 0; algorithm < kAlgorithmCount; ++algorithm) {
    const std::size_t place = m_placeOf[algorithm];
    // kAbsent is the largest std::size_t, so the bound on `place` also leaves out an algorithm
    // that was not computed.
    if ((algorithms & AlgorithmBit(algorithm)) != 0 && place < digests.size() &&
        EqualsIgnoringAsciiCase(digests[place], digits)) {
      matching |= AlgorithmBit(algorithm);
    }
  }
  return matching;
}

}  // namespace tessavel
