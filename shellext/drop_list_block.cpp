#include "shellext/drop_list_block.h"

#include <cstddef>
#include <utility>

namespace tessavel {
namespace {

std::uint32_t LittleEndian32(const unsigned char* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// The header read field by field: the block need not be aligned, and the
// bytes are little-endian whatever the reading machine is.
DropFilesHeader DecodeHeader(const unsigned char* block) {
  DropFilesHeader header;
  header.pFiles = LittleEndian32(block + offsetof(DropFilesHeader, pFiles));
  header.pt.x = static_cast<std::int32_t>(LittleEndian32(block + offsetof(DropFilesHeader, pt)));
  header.pt.y = static_cast<std::int32_t>(LittleEndian32(block + offsetof(DropFilesHeader, pt) + 4));
  header.fNC = static_cast<std::int32_t>(LittleEndian32(block + offsetof(DropFilesHeader, fNC)));
  header.fWide = static_cast<std::int32_t>(LittleEndian32(block + offsetof(DropFilesHeader, fWide)));
  return header;
}

// Walks the list from `start` in units of `unitSize` bytes. An empty entry
// ends the list; so does the end of the block, which drops an entry that has
// no null before it: nothing past the block is read, and a path cut short
// could name another file.
std::vector<DropListEntry> WalkEntries(const unsigned char* block, std::size_t size, std::size_t start,
                                       std::size_t unitSize) {
  std::vector<DropListEntry> entries;
  const auto isNull = [&](std::size_t at) { return unitSize == 1 ? block[at] == 0 : (block[at] | block[at + 1]) == 0; };
  // Offsets up to `last` start a whole unit inside the block.
  if (size - start < unitSize) return entries;
  const std::size_t last = size - unitSize;
  std::size_t at = start;
  while (at <= last && !isNull(at)) {
    const std::size_t first = at;
    while (at <= last && !isNull(at)) at += unitSize;
    if (at > last) break;  // the block ends inside this entry
    entries.push_back(DropListEntry{first, (at - first) / unitSize});
    at += unitSize;  // past the entry's null
  }
  return entries;
}

}  // namespace

bool ReadDropListBlock(const unsigned char* block, std::size_t size, DropListEntries& list) {
  if (!block || size < sizeof(DropFilesHeader)) return false;
  const DropFilesHeader header = DecodeHeader(block);
  // A list that starts inside the header would read the header's own fields
  // as a path: a relative one, resolved against the host's working folder.
  if (header.pFiles < sizeof(DropFilesHeader) || header.pFiles >= size) return false;
  DropListEntries read;
  read.wide = header.fWide != 0;
  read.entries = WalkEntries(block, size, header.pFiles, read.wide ? 2 : 1);
  list = std::move(read);
  return true;
}

}  // namespace tessavel
