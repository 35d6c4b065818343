#include "win32/file_name_equality.h"

#include <windows.h>

#include <limits>

namespace tessavel {

bool FileNamesEqual(std::wstring_view a, std::wstring_view b) noexcept {
  // CompareStringOrdinal counts in int; no file name comes near that, and a
  // text that long is no name of a file at all.
  constexpr std::size_t kLongest = static_cast<std::size_t>(std::numeric_limits<int>::max());
  if (a.size() > kLongest || b.size() > kLongest) return false;
  // Sizes are passed, so neither needs a terminating zero; an empty view's
  // data may be null, which the call accepts with a count of 0.
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

}  // namespace tessavel
