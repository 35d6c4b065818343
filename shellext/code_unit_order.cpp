#include "shellext/code_unit_order.h"

#include <algorithm>
#include <cstdint>

namespace tessavel {

static_assert(sizeof(wchar_t) == sizeof(std::uint16_t), "paths are UTF-16");

bool PrecedesInCodeUnitOrder(const std::wstring& left, const std::wstring& right) noexcept {
  // wchar_t is unsigned on Windows, but the order must not hang on that.
  return std::lexicographical_compare(
      left.begin(), left.end(), right.begin(), right.end(),
      [](wchar_t a, wchar_t b) { return static_cast<std::uint16_t>(a) < static_cast<std::uint16_t>(b); });
}

void SortInCodeUnitOrder(std::vector<std::wstring>& paths) {
  // Entries that compare equal are identical, so stability buys nothing.
  std::sort(paths.begin(), paths.end(), PrecedesInCodeUnitOrder);
}

}  // namespace tessavel
