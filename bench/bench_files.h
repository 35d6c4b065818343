// Folders of many small files for the selection and per-file figures, made
// once in the build folder and reused by later runs.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tessavel::bench {

struct FileSet {
  const char* folder;  // under the benchmark's files folder
  std::size_t count;
  std::size_t size;  // bytes in each file
};

// 100,000 empty files: drop lists of 1,000, 10,000 and 100,000 take the first ones.
constexpr FileSet kSelectionFiles{"selection", 100000, 0};
constexpr FileSet kKibibyteFiles{"kibibyte", 10000, 1024};

// Makes every set under `filesFolder` that is not complete yet. Natively
// only: Wine looks through a folder for a name in another case before it
// creates a file, so making 100,000 files in one folder there takes hours.
void MakeFileSets(const std::string& filesFolder);

// The full paths of the first `count` files of the set in this build's files
// folder. Throws std::runtime_error when the set has not been made.
std::vector<std::wstring> PathsOf(const FileSet& set, std::size_t count);

}  // namespace tessavel::bench
