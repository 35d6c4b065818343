#include "shellext/drop_list_reader.h"

#include <shlobj.h>

#include <climits>
#include <cstddef>
#include <new>

#include "shellext/drop_list_block.h"

namespace tessavel {
namespace {

static_assert(sizeof(DropFilesHeader) == sizeof(DROPFILES), "DROPFILES size");
static_assert(offsetof(DropFilesHeader, pFiles) == offsetof(DROPFILES, pFiles), "DROPFILES::pFiles");
static_assert(offsetof(DropFilesHeader, pt) == offsetof(DROPFILES, pt), "DROPFILES::pt");
static_assert(offsetof(DropFilesHeader, fNC) == offsetof(DROPFILES, fNC), "DROPFILES::fNC");
static_assert(offsetof(DropFilesHeader, fWide) == offsetof(DROPFILES, fWide), "DROPFILES::fWide");

std::wstring FromAnsiCodePage(const std::string& bytes) {
  if (bytes.empty()) return std::wstring();
  // An entry beyond INT_MAX bytes cannot be converted in one call; no block
  // handed to a shell extension comes near it.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) throw std::bad_alloc();
  const int length = static_cast<int>(bytes.size());
  const int units = MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, nullptr, 0);
  std::wstring text(static_cast<std::size_t>(units), L'\0');
  if (units > 0) MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, text.data(), units);
  return text;
}

}  // namespace

std::vector<std::wstring> DropListReader::ReadPaths() const {
  DropListEntries list;
  if (!ReadDropListBlock(m_block, m_size, list)) return {};
  std::vector<std::wstring> paths;
  paths.reserve(list.entries.size());
  for (const DropListEntry& entry : list.entries) {
    paths.push_back(list.wide ? WideEntryText<wchar_t>(m_block, entry)
                              : FromAnsiCodePage(NarrowEntryText(m_block, entry)));
  }
  return paths;
}

}  // namespace tessavel
