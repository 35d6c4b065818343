// The checksum lists among the selected files, read from real files: which
// are read as references, and which are only hashed.
#include "check/selected_lists.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "testing/temp_folder.h"

namespace tessavel {
namespace {

// A well-formed untagged line: 64 digits, two spaces and a name. Files that are not lists get the
// same content, so only their names can keep them from being read. It is pure ASCII, which the
// widening by iterators further down relies on.
const std::string kListLine = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad  abc.txt\n";

TEST(ReadListBytes, ReadsAWholeFileOfAtMostTheLimitAndNothingElse) {
  testing::TempFolder folder(L"list-bytes");
  struct Row {
    const char* label;
    std::wstring name;
    std::optional<std::string> bytes;  // nothing: no such file
    bool isFolder;
    bool read;
  };
  // The limit itself is still allowed and one byte more is not. The binary row gives its length,
  // 7, because the literal starts with a null and would otherwise be empty; its CR LF and 0x1A
  // would be altered or end the read early if Windows opened the file in text mode.
  const Row rows[] = {
      {"a list", L"SHA256SUMS", kListLine, false, true},
      {"an empty file", L"empty.md5", "", false, true},
      {"bytes of every value", L"binary.md5", std::string("\0\x01\xFE\xFF\r\n\x1A", 7), false, true},
      {"a file of the largest size", L"largest.sha1", std::string(kMaxReferenceBytes, 'x'), false, true},
      {"a file one byte larger", L"larger.sha1", std::string(kMaxReferenceBytes + 1, 'x'), false, false},
      {"a much larger file", L"large.sha1", std::string(3 * kMaxReferenceBytes, 'x'), false, false},
      {"a file that is gone", L"gone.sha1", std::nullopt, false, false},
      {"a folder", L"folder.sha256", std::nullopt, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    std::wstring path = folder.PathOf(row.name);
    if (row.isFolder) path = folder.AddFolder(row.name);
    if (row.bytes) ASSERT_FALSE(folder.AddFile(row.name, *row.bytes).empty());
    const std::optional<std::string> read = ReadListBytes(path);
    // Checked apart from the content because an empty file must give an empty string, not nothing.
    EXPECT_EQ(read.has_value(), row.read);
    // Compared inside EXPECT_TRUE so that a mismatch does not print both strings, which can be
    // kMaxReferenceBytes long.
    if (read && row.bytes) EXPECT_TRUE(*read == *row.bytes);
  }
}

#ifdef _WIN32
// A list is known by its name as the report gives it, the last component
// after a backslash: natively, where paths take forward slashes, no selected
// file would have one.
TEST(ReadSelectedLists, ReadsTheListsThatAreTextInReportOrder) {
  testing::TempFolder folder(L"selected-lists");
  struct Row {
    const char* label;
    std::wstring name;
    std::string bytes;
    std::optional<std::wstring> text;  // nothing: only hashed
  };
  // Both lengths are explicit because the nulls would end the strings early. After the mark, each
  // character is its low byte and then a null, so the six bytes decode to "ab" and a line feed.
  const std::string utf16 = std::string("\xFF\xFE", 2) + std::string("a\0b\0\n\0", 6);
  const std::wstring listText(kListLine.begin(), kListLine.end());
  // The UTF-8 literal is split after its mark because the letters of "caf" are hexadecimal digits
  // and would be drawn into the \xBF escape.
  const Row rows[] = {
      {"a list named as coreutils names theirs", L"SHA256SUMS", kListLine, listText},
      {"a list name in another case", L"abc.txt.Sha256", kListLine, listText},
      {"UTF-16 with its mark", L"b.md5", utf16, L"ab\n"},
      {"UTF-8 with its mark", L"c.sha1", "\xEF\xBB\xBF" "caf\xC3\xA9\n", L"caf\u00e9\n"},
      {"bytes that are no text", L"d.sha224", "\xFF\xFE\xFD not UTF-8", std::nullopt},
      {"a list too large", L"e.sha384", std::string(kMaxReferenceBytes + 1, ' '), std::nullopt},
      {"a file that is no list", L"f.txt", kListLine, std::nullopt},
      {"a list named as a site names it", L"SHASUMS256.txt", kListLine, listText},
      {"a list name inside another name", L"possums.jpg", kListLine, std::nullopt},
      {"a list of an algorithm not among ours", L"b2sums.txt", kListLine, std::nullopt},
  };
  std::vector<std::wstring> files;
  for (const Row& row : rows) {
    files.push_back(folder.AddFile(row.name, row.bytes));
    ASSERT_FALSE(files.back().empty());
  }

  const std::vector<ReferenceSource> lists = ReadSelectedLists(files);
  std::size_t next = 0;
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    // Walks both sequences in step, and next moves only on a match. After four lists it waits at 4
    // through d.sha224, e.sha384 and f.txt, then matches SHASUMS256.txt and ends at 5. A list out
    // of order is never matched, which leaves next short of the size checked at the end.
    const bool read = next < lists.size() && lists[next].listPath == files[i];
    EXPECT_EQ(read, row.text.has_value()) << row.label;
    if (!read) continue;
    EXPECT_EQ(lists[next].listName, row.name) << row.label;
    EXPECT_TRUE(row.text && lists[next].text == *row.text) << row.label;
    ++next;
  }
  EXPECT_EQ(next, lists.size()) << "a list read that no row expects, or out of order";
}
#endif

}  // namespace
}  // namespace tessavel
