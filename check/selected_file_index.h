// Which selected file a list's entry names: the last component of the
// entry's path, compared with the selected files' names as Windows compares
// file names, the entry's folders deciding between files of one name.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "check/download_check.h"

namespace tessavel {

class SelectedFileIndex {
 public:
  // `files` are full paths (backslashes between components) and must outlive
  // the index. `equals` must hold names of different lengths unequal and
  // fold at most the case of each code unit, as Windows' ordinal comparison
  // does: the index groups names by a coarser key and asks `equals` only
  // within a group, so that a list of 100,000 lines against 10,000 files
  // costs one look-up a line, not a comparison with every file.
  SelectedFileIndex(const std::vector<std::wstring>& files, FileNameEquals equals);

  // The places in `files` of what `entryPath` names: none when no selected
  // file has its name; one; or several when files of that name are selected
  // in folders the entry's own cannot tell apart.
  std::vector<std::size_t> FilesNamedBy(std::wstring_view entryPath) const;

  // The folders of `entryPath` are the innermost folders of `file`'s path
  // ("." says nothing, nothing before a ".." can be held against a file's).
  bool FoldersLeadTo(std::size_t file, std::wstring_view entryPath) const;

  // Entries in one and the same place: their folders are the same, as the
  // file system compares names. `PlaceKey` is equal for any two such.
  bool SamePlace(std::wstring_view entryPath, std::wstring_view otherPath) const;
  static std::wstring PlaceKey(std::wstring_view entryPath);

 private:
  bool FoldersAgree(std::size_t file, const std::vector<std::wstring_view>& entryFolders) const;

  const std::vector<std::wstring>& m_files;
  FileNameEquals m_equals;
  std::unordered_map<std::wstring, std::vector<std::size_t>> m_filesByKey;
};

}  // namespace tessavel
