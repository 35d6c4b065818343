// The digests the command computed, compared with a reference's by
// algorithm: the report names its algorithms, the check numbers them.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "check/digest_algorithms.h"
#include "report/computed_digests.h"

namespace tessavel {

class DigestComparison {
 public:
  explicit DigestComparison(const ComputedDigests& computed);

  bool Readable(std::size_t file) const;

  // Those of `algorithms` whose digest of `file` is `digits` (either case).
  AlgorithmSet Matching(std::size_t file, AlgorithmSet algorithms, std::wstring_view digits) const;

 private:
  static constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);

  const ComputedDigests& m_computed;
  // Where each algorithm stands among the computed names; kAbsent if nowhere.
  std::array<std::size_t, kAlgorithmCount> m_placeOf;
};

}  // namespace tessavel
