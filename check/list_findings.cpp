#include "check/list_findings.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace tessavel {

namespace {

// The report's order for sets of algorithms: by their first algorithm.
bool ComesBefore(AlgorithmSet a, AlgorithmSet b) {
  const AlgorithmSet firstOfA = a & -a;
  const AlgorithmSet firstOfB = b & -b;
  return firstOfA != firstOfB ? firstOfA < firstOfB : a < b;
}

void AddDiffering(std::vector<AlgorithmSet>& differing, AlgorithmSet algorithms) {
  const auto place = std::lower_bound(differing.begin(), differing.end(), algorithms, ComesBefore);
  if (place == differing.end() || *place != algorithms) differing.insert(place, algorithms);
}

// The entries of one path that name a file: what they say of it together.
struct Alternative {
  std::size_t file;
  std::wstring_view path;  // the first entry's
  AlgorithmSet matching = 0;
  std::vector<AlgorithmSet> differing;

  bool MatchesWholly() const { return matching != 0 && differing.empty(); }
};

void Merge(FileFindings& finding, const Alternative& alternative) {
  finding.matching |= alternative.matching;
  for (AlgorithmSet algorithms : alternative.differing) AddDiffering(finding.differing, algorithms);
}

// What a file's alternatives say of it: the one its folders lead to, or,
// when they lead to none or to several, the matches of those that match
// wholly (every entry of theirs); only when none does, that it differs, by
// the algorithms of every one that differs. A partial match is no match of
// an alternative: the file may be the one whose other digest differs.
void Decide(FileFindings& finding, const std::vector<const Alternative*>& alternatives,
            const SelectedFileIndex& index) {
  std::vector<const Alternative*> leading;
  for (const Alternative* alternative : alternatives) {
    if (index.FoldersLeadTo(alternative->file, alternative->path)) leading.push_back(alternative);
  }
  const std::vector<const Alternative*>& candidates = leading.empty() ? alternatives : leading;
  bool anyWholly = false;
  for (const Alternative* alternative : candidates) anyWholly = anyWholly || alternative->MatchesWholly();
  if (candidates.size() == 1) {
    Merge(finding, *candidates.front());
    return;
  }
  for (const Alternative* alternative : candidates) {
    if (anyWholly) {
      if (alternative->MatchesWholly()) finding.matching |= alternative->matching;
    } else {
      for (AlgorithmSet algorithms : alternative->differing) AddDiffering(finding.differing, algorithms);
    }
  }
}

}  // namespace

std::vector<FileFindings> FindingsOfList(const std::vector<ReferenceDigest>& entries,
                                         std::size_t fileCount, const SelectedFileIndex& index,
                                         const DigestComparison& comparison) {
  std::vector<FileFindings> findings(fileCount);
  std::vector<Alternative> alternatives;
  // By file and place key: the alternatives that may hold an entry's path.
  std::unordered_map<std::wstring, std::vector<std::size_t>> alternativesByKey;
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
      std::vector<std::size_t>& sharingKey =
          alternativesByKey[std::to_wstring(file) + L'|' + SelectedFileIndex::PlaceKey(entry.path)];
      const auto same = std::find_if(sharingKey.begin(), sharingKey.end(), [&](std::size_t at) {
        return index.SamePlace(alternatives[at].path, entry.path);
      });
      const std::size_t at = same == sharingKey.end() ? alternatives.size() : *same;
      if (at == alternatives.size()) {
        sharingKey.push_back(at);
        alternatives.push_back(Alternative{file, entry.path, 0, {}});
      }
      Alternative& alternative = alternatives[at];
      const AlgorithmSet matching = comparison.Matching(file, entry.algorithms, entry.digits);
      if (matching != 0) {
        alternative.matching |= matching;
      } else {
        AddDiffering(alternative.differing, entry.algorithms);
      }
    }
  }
  std::vector<std::vector<const Alternative*>> alternativesOf(fileCount);
  for (const Alternative& alternative : alternatives) alternativesOf[alternative.file].push_back(&alternative);
  for (std::size_t file = 0; file < fileCount; ++file) {
    if (alternativesOf[file].size() == 1) {
      Merge(findings[file], *alternativesOf[file].front());
    } else if (!alternativesOf[file].empty()) {
      Decide(findings[file], alternativesOf[file], index);
    }
  }
  return findings;
}

}  // namespace tessavel
