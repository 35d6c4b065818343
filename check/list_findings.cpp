#include "check/list_findings.h"

#include <algorithm>

namespace tessavel {

namespace {

// The report's order for sets of algorithms: by their first algorithm.
bool ComesBefore(AlgorithmSet a, AlgorithmSet b) {
  const AlgorithmSet firstOfA = a & -a;
  const AlgorithmSet firstOfB = b & -b;
  return firstOfA != firstOfB ? firstOfA < firstOfB : a < b;
}

void AddDiffering(FileFindings& findings, AlgorithmSet algorithms) {
  std::vector<AlgorithmSet>& differing = findings.differing;
  const auto place = std::lower_bound(differing.begin(), differing.end(), algorithms, ComesBefore);
  if (place == differing.end() || *place != algorithms) differing.insert(place, algorithms);
}

}  // namespace

std::vector<FileFindings> FindingsOfList(const std::vector<ReferenceDigest>& entries,
                                         std::size_t fileCount, const SelectedFileIndex& index,
                                         const DigestComparison& comparison) {
  std::vector<FileFindings> findings(fileCount);
  for (const ReferenceDigest& entry : entries) {
    const std::vector<std::size_t> files = index.FilesNamedBy(entry.path);
    for (std::size_t file : files) {
      FileFindings& finding = findings[file];
      finding.named = true;
      if (files.size() > 1) {
        finding.ambiguous = true;
        continue;
      }
      if (!comparison.Readable(file)) continue;
      const AlgorithmSet matching = comparison.Matching(file, entry.algorithms, entry.digits);
      if (matching != 0) {
        finding.matching |= matching;
      } else {
        AddDiffering(finding, entry.algorithms);
      }
    }
  }
  return findings;
}

}  // namespace tessavel
