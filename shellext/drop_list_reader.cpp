#include "shellext/drop_list_reader.h"

#include <algorithm>

namespace tessavel {
namespace {

constexpr UINT kCountQuery = 0xFFFFFFFF;

}  // namespace

UINT DropListReader::CountEntries() const noexcept {
  return DragQueryFileW(drop_, kCountQuery, nullptr, 0);
}

std::wstring DropListReader::ReadPath(UINT index) const {
  // Without a buffer the call answers the entry's length, its null excluded.
  const UINT length = DragQueryFileW(drop_, index, nullptr, 0);
  if (length == 0) return std::wstring();
  std::wstring path(static_cast<size_t>(length) + 1, L'\0');
  const UINT copied = DragQueryFileW(drop_, index, path.data(), static_cast<UINT>(path.size()));
  path.resize(std::min(copied, length));
  return path;
}

}  // namespace tessavel
