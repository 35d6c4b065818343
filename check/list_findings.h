// What a list says about each selected file: the entries that belong to it,
// held against its computed digests.
#pragma once

#include <string>
#include <vector>

#include "check/digest_comparison.h"
#include "check/reference_reader.h"
#include "check/selected_file_index.h"

namespace tessavel {

struct FileFindings {
  bool named = false;      // some entry names the file
  bool ambiguous = false;  // an entry names it and another selected file of its name alike
  AlgorithmSet matching = 0;
  // Each entry that differs, as the algorithms it could be of; each set once,
  // in the order of their first algorithm.
  std::vector<AlgorithmSet> differing;
};

// One finding for each of the index's files, in their order. Entries in
// different folders that name one selected file (x64/setup.exe and
// arm64/setup.exe) are different files: when the folders of exactly one of
// them lead to the file, it is the file's; otherwise they are alternatives,
// and the file matches when any of them matches wholly.
std::vector<FileFindings> FindingsOfList(const std::vector<ReferenceDigest>& entries,
                                         std::size_t fileCount, const SelectedFileIndex& index,
                                         const DigestComparison& comparison);

}  // namespace tessavel
