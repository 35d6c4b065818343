// What the checksum command computed for its selection, kept so that the
// download check compares against it without reading a file again.
#pragma once

#include <string>
#include <vector>

namespace tessavel {

struct ComputedDigests {
  // The algorithms' names in the report's order ("MD5" ... "Whirlpool"),
  // filled once any file was read.
  std::vector<std::wstring> names;
  // One entry per selected file, in list order, each in the order of
  // `names` (uppercase hexadecimal); empty for a file that could not be read.
  std::vector<std::vector<std::wstring>> digests;
};

}  // namespace tessavel
