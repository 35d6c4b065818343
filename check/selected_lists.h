// The checksum lists among the selected files, read as the references they
// are: a SHA256SUMS or an abc.iso.sha256 selected beside the files it names.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "check/download_check.h"

namespace tessavel {

// The whole of the file at `path` when it is a file on disk (opened as every
// selected file is, digest/file_opening.h) of at most kMaxReferenceBytes;
// nothing when it cannot be opened or read, or is larger. Throws
// std::bad_alloc when its bytes cannot be held.
std::optional<std::string> ReadListBytes(const std::wstring& path);

// Each of `files` (full paths, in report order) whose name is a checksum
// list's (IsChecksumListName), that can be read (ReadListBytes) and is text
// (DecodeListText), in that order. Any other file, a list among them that
// cannot be read or is no text, is only hashed. Throws std::bad_alloc.
std::vector<ReferenceSource> ReadSelectedLists(const std::vector<std::wstring>& files);

}  // namespace tessavel
