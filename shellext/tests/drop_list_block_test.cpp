// The drop-list block reader on blocks built byte by byte. Every block lives
// in a vector of exactly its size, so AddressSanitizer catches a read past it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "shellext/drop_list_block.h"

namespace tessavel {
namespace {

using namespace std::string_literals;
using Bytes = std::vector<unsigned char>;
using Paths = std::vector<std::u16string>;

void AppendLittleEndian32(Bytes& bytes, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<unsigned char>(value >> shift));
}

// A DROPFILES header with these fields, padded up to `pFiles` when that lies
// beyond the header, followed by `list`.
Bytes Block(std::uint32_t pFiles, std::int32_t fWide, const Bytes& list) {
  Bytes block;
  AppendLittleEndian32(block, pFiles);
  AppendLittleEndian32(block, 7);   // pt.x
  AppendLittleEndian32(block, 11);  // pt.y
  AppendLittleEndian32(block, 0);   // fNC
  AppendLittleEndian32(block, static_cast<std::uint32_t>(fWide));
  while (block.size() < pFiles) block.push_back(0xCC);
  block.insert(block.end(), list.begin(), list.end());
  return block;
}

Bytes WithPFiles(Bytes block, std::uint32_t pFiles) {
  for (int i = 0; i < 4; ++i) block[i] = static_cast<unsigned char>(pFiles >> (8 * i));
  return block;
}

Bytes Append(Bytes block, const Bytes& tail) {
  block.insert(block.end(), tail.begin(), tail.end());
  return block;
}

Bytes WideUnits(const std::u16string& units) {
  Bytes bytes;
  for (char16_t unit : units) {
    bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
    bytes.push_back(static_cast<unsigned char>(unit >> 8));
  }
  return bytes;
}

Bytes NarrowUnits(const std::string& units) { return Bytes(units.begin(), units.end()); }

// A well-formed list: every path with its null, then one more null.
std::u16string WideList(const Paths& paths) {
  std::u16string list;
  for (const auto& path : paths) list += path + u'\0';
  return list + u'\0';
}

// The entries read, as UTF-16 (narrow bytes widened one to one).
Paths TextsOf(const Bytes& block, const DropListEntries& list) {
  Paths texts;
  for (const DropListEntry& entry : list.entries) {
    if (list.wide) {
      texts.push_back(WideEntryText<char16_t>(block.data(), entry));
    } else {
      std::u16string text;
      for (unsigned char byte : NarrowEntryText(block.data(), entry)) text += static_cast<char16_t>(byte);
      texts.push_back(text);
    }
  }
  return texts;
}

Paths ManyPaths(std::size_t count) {
  Paths paths;
  for (std::size_t i = 0; i < count; ++i) {
    std::u16string number;
    for (std::size_t n = i; number.empty() || n > 0; n /= 10) number.insert(number.begin(), static_cast<char16_t>(u'0' + n % 10));
    paths.push_back(u"C:\\photos\\IMG_" + number + u".jpg");
  }
  return paths;
}

struct ListCase {
  const char* name;
  Bytes block;
  bool wide;
  Paths paths;
};

TEST(DropListBlockTest, ReadsEveryPathInListOrder) {
  const std::u16string longPath = u"\\\\?\\C:\\" + std::u16string(70000, u'x');
  const Paths many = ManyPaths(10000);
  const ListCase cases[] = {
      {"one wide path", Block(20, 1, WideUnits(WideList({u"C:\\a.txt"}))), true, {u"C:\\a.txt"}},
      {"wide paths in their order, not sorted", Block(20, 1, WideUnits(WideList({u"C:\\b", u"C:\\a", u"C:\\b"}))),
       true, {u"C:\\b", u"C:\\a", u"C:\\b"}},
      {"non-ASCII wide paths, a surrogate pair among them",
       Block(20, 1, WideUnits(WideList({u"C:\\\u65E5\u672C.txt", u"C:\\\xD83D\xDE00\u00E9"}))), true,
       {u"C:\\\u65E5\u672C.txt", u"C:\\\xD83D\xDE00\u00E9"}},
      {"a path of 70,000 units", Block(20, 1, WideUnits(WideList({longPath, u"C:\\b"}))), true, {longPath, u"C:\\b"}},
      {"10,000 paths", Block(20, 1, WideUnits(WideList(many))), true, many},
      {"a list without paths", Block(20, 1, WideUnits(u"\0\0"s)), true, {}},
      {"a list of one null", Block(20, 1, WideUnits(u"\0"s)), true, {}},
      {"an empty entry ends the list", Block(20, 1, WideUnits(u"a\0\0b\0\0"s)), true, {u"a"}},
      {"any nonzero fWide is wide", Block(20, -1, WideUnits(WideList({u"w"}))), true, {u"w"}},
      {"the list after padding", Block(28, 1, WideUnits(WideList({u"C:\\p"}))), true, {u"C:\\p"}},
      {"a wide list at an odd offset", Block(21, 1, WideUnits(WideList({u"C:\\o"}))), true, {u"C:\\o"}},
      {"narrow paths, bytes as written", Block(20, 0, NarrowUnits("C:\\a\0C:\\\xE9t\xE9\0\0"s)), false,
       {u"C:\\a", u"C:\\\u00E9t\u00E9"}},
      {"a narrow list without paths", Block(20, 0, NarrowUnits("\0\0"s)), false, {}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    DropListEntries list;
    ASSERT_TRUE(ReadDropListBlock(row.block.data(), row.block.size(), list));
    EXPECT_EQ(list.wide, row.wide);
    EXPECT_EQ(TextsOf(row.block, list), row.paths);
  }
}

// A block that the list does not fit: the reader keeps what lies wholly inside
// it, or refuses it, and leaves an earlier result alone when it refuses.
TEST(DropListBlockTest, NeverReadsOutsideTheBlock) {
  struct BadCase {
    const char* name;
    Bytes block;
    bool accepted;
    Paths paths;
  };
  const Bytes header = Block(20, 1, {});
  const Bytes list = WideUnits(WideList({u"C:\\x"}));
  const BadCase cases[] = {
      {"an empty block", {}, false, {}},
      {"smaller than the header", Bytes(header.begin(), header.end() - 1), false, {}},
      {"the header alone", header, false, {}},
      {"pFiles 0, the header itself", WithPFiles(Block(20, 1, list), 0), false, {}},
      {"pFiles inside the header", WithPFiles(Block(20, 1, list), 4), false, {}},
      {"pFiles at the header's last byte", WithPFiles(Block(20, 1, list), 19), false, {}},
      {"pFiles at the end of the block", WithPFiles(Block(20, 1, list), 20 + list.size()), false, {}},
      {"pFiles beyond the block", WithPFiles(Block(20, 1, list), 4096), false, {}},
      {"pFiles 0xFFFFFFFF", WithPFiles(Block(20, 1, list), 0xFFFFFFFF), false, {}},
      {"the last path without its null", Block(20, 1, WideUnits(u"C:\\a\0C:\\b"s)), true, {u"C:\\a"}},
      {"a narrow path without its null", Block(20, 0, NarrowUnits("C:\\a\0C:\\b"s)), true, {u"C:\\a"}},
      {"the list without its final null", Block(20, 1, WideUnits(u"C:\\a\0C:\\b\0"s)), true,
       {u"C:\\a", u"C:\\b"}},
      {"half a unit at the end", Append(Block(20, 1, WideUnits(u"C:\\a\0"s)), {'b'}), true, {u"C:\\a"}},
      {"no null at all", Block(20, 1, WideUnits(u"C:\\a"s)), true, {}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    DropListEntries read;
    read.entries.push_back(DropListEntry{1, 2});
    // The data of an empty vector may be null: the reader takes that too.
    const bool accepted = ReadDropListBlock(row.block.data(), row.block.size(), read);
    EXPECT_EQ(accepted, row.accepted);
    if (!accepted) {
      EXPECT_EQ(read.entries.size(), 1u) << "a refused block changed the result";
      continue;
    }
    EXPECT_EQ(TextsOf(row.block, read), row.paths);
  }
}

}  // namespace
}  // namespace tessavel
