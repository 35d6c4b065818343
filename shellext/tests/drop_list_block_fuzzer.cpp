// libFuzzer target for the drop-list block reader. The input is the block.
// Besides not crashing and not reading outside it (the input buffer is
// exactly its size, so AddressSanitizer sees any read past it), every entry
// must lie wholly inside the block, and on every block it accepts the reader
// must give the paths a plain unit-by-unit reading gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "shellext/drop_list_block.h"

namespace {

using tessavel::DropListEntries;
using tessavel::DropListEntry;

void Require(bool condition) {
  if (!condition) std::abort();
}

unsigned UnitAt(const std::uint8_t* data, std::size_t at, std::size_t unitSize) {
  return unitSize == 1 ? data[at] : data[at] | data[at + 1] << 8;
}

// The reference: header fields at their offsets, then one unit at a time; a
// null ends a path, a null that would end an empty path ends the list, and
// a path the block cuts short is left out.
bool ReferenceReading(const std::uint8_t* data, std::size_t size, bool& wide,
                      std::vector<std::u16string>& paths) {
  if (size < 20) return false;
  const std::uint32_t pFiles = data[0] | data[1] << 8 | data[2] << 16 | static_cast<std::uint32_t>(data[3]) << 24;
  if (pFiles < 20 || pFiles >= size) return false;
  wide = (data[16] | data[17] | data[18] | data[19]) != 0;
  const std::size_t unitSize = wide ? 2 : 1;
  std::u16string path;
  for (std::size_t at = pFiles; at + unitSize <= size; at += unitSize) {
    const unsigned unit = UnitAt(data, at, unitSize);
    if (unit != 0) {
      path += static_cast<char16_t>(unit);
    } else if (path.empty()) {
      break;
    } else {
      paths.push_back(path);
      path.clear();
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DropListEntries list;
  const bool accepted = tessavel::ReadDropListBlock(data, size, list);
  bool wide = false;
  std::vector<std::u16string> expected;
  Require(accepted == ReferenceReading(data, size, wide, expected));
  if (!accepted) {
    Require(list.entries.empty());
    return 0;
  }
  Require(list.wide == wide);
  Require(list.entries.size() == expected.size());
  const std::size_t unitSize = wide ? 2 : 1;
  for (std::size_t i = 0; i < list.entries.size(); ++i) {
    const DropListEntry& entry = list.entries[i];
    // The path and its null inside the block.
    Require(entry.length > 0);
    Require(entry.offset + (entry.length + 1) * unitSize <= size);
    std::u16string text;
    if (wide) {
      text = tessavel::WideEntryText<char16_t>(data, entry);
    } else {
      for (unsigned char byte : tessavel::NarrowEntryText(data, entry)) text += static_cast<char16_t>(byte);
    }
    Require(text == expected[i]);
  }
  return 0;
}
