// The drop list (CF_HDROP) as bytes: a DROPFILES header, then the paths, each
// ending with a null, the list ending with one more. Platform-free, so that
// the reading is tested and fuzzed natively as well as on Windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tessavel {

// DROPFILES as the shell lays it out, in fixed-width fields: 20 bytes,
// little-endian, no padding.
struct DropFilesHeader {
  std::uint32_t pFiles;  // offset of the list from the start of the block
  struct {
    std::int32_t x;
    std::int32_t y;
  } pt;
  std::int32_t fNC;
  std::int32_t fWide;  // nonzero: UTF-16 paths; zero: paths in the ANSI code page
};
static_assert(sizeof(DropFilesHeader) == 20, "DROPFILES is 20 bytes");

// Where one path lies in the block: the offset of its first byte and its
// length in code units (two bytes each in a wide list, one in a narrow one),
// its null left out.
struct DropListEntry {
  std::size_t offset;
  std::size_t length;
};

struct DropListEntries {
  bool wide = false;
  // Every path whose last code unit and null lie inside the block, in list
  // order. A list that the block cuts short keeps the paths before the cut.
  std::vector<DropListEntry> entries;
};

// Reads the list in one pass, never outside the `size` bytes at `block`.
// False, with `list` left as it was, when the block holds no list: smaller
// than the header, or with pFiles inside the header or at or beyond the
// block's end. Throws std::bad_alloc.
bool ReadDropListBlock(const unsigned char* block, std::size_t size, DropListEntries& list);

// The text of a wide entry, in a string of any 16-bit character type
// (wchar_t on Windows, char16_t elsewhere).
template <class WideChar>
std::basic_string<WideChar> WideEntryText(const unsigned char* block, const DropListEntry& entry) {
  static_assert(sizeof(WideChar) == 2, "UTF-16 code units");
  std::basic_string<WideChar> text(entry.length, WideChar());
  const unsigned char* unit = block + entry.offset;
  for (std::size_t i = 0; i < entry.length; ++i, unit += 2) {
    text[i] = static_cast<WideChar>(unit[0] | unit[1] << 8);
  }
  return text;
}

// The bytes of a narrow entry, still in the code page they were written in.
inline std::string NarrowEntryText(const unsigned char* block, const DropListEntry& entry) {
  return std::string(reinterpret_cast<const char*>(block + entry.offset), entry.length);
}

}  // namespace tessavel
