// The clipboard's text read before the command replaces it, from Wine's real
// clipboard: what a download is checked against.
#include "check/clipboard_reference.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "check/download_check.h"
#include "report/clipboard_text.h"
#include "report/own_report_mark.h"
#include "testing/clipboard_probe.h"

namespace tessavel {
namespace {

using testing::ClipboardFormats;
using testing::ClipboardIsFree;
using testing::ReadClipboardUnicodeText;

constexpr std::size_t kMaxUnits = kMaxReferenceBytes / sizeof(wchar_t);

// The bytes of `text` as a CF_UNICODETEXT block holds them, without a zero.
std::string BytesOf(const std::wstring& text) {
  return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

// Wine's clipboard hands out every CF_UNICODETEXT block with its last two
// bytes set to zero, so a text without its terminating zero cannot be placed
// here; the reader, which stops at the block's end all the same, is held to
// the blocks that can.
TEST(ReadClipboardReference, ReadsTheTextUpToItsZeroWithinTheLimit) {
  const std::wstring digest = L"BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
  struct Row {
    const char* label;
    std::string block;  // the CF_UNICODETEXT block's bytes
    std::optional<std::wstring> read;
  };
  const Row rows[] = {
      {"a digest", BytesOf(digest + L"\r\n") + std::string(2, '\0'), digest + L"\r\n"},
      {"an empty text", std::string(2, '\0'), L""},
      {"a text that stops at its first zero", BytesOf(L"abc") + std::string(2, '\0') + BytesOf(L"def"), L"abc"},
      {"half a code unit at the end is left out", BytesOf(L"abc") + "x", L"abc"},
      {"beyond ASCII and a lone surrogate, as they are", BytesOf(L"\u00e9\xD800z") + std::string(2, '\0'),
       std::wstring(L"\u00e9\xD800z")},
      {"a text of the largest size", BytesOf(std::wstring(kMaxUnits, L' ')) + std::string(2, '\0'),
       std::wstring(kMaxUnits, L' ')},
      {"a text one unit larger", BytesOf(std::wstring(kMaxUnits + 1, L' ')) + std::string(2, '\0'), std::nullopt},
      {"a text of 1 MiB and one more character", BytesOf(std::wstring(1024 * 1024 + 1, L'a')), std::nullopt},
      {"a small text in a large block after its zero",
       BytesOf(L"abc") + std::string(2, '\0') + BytesOf(std::wstring(kMaxUnits + 1, L'x')), L"abc"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    ASSERT_TRUE(testing::PlaceUnicodeBlock(row.block));
    const std::vector<UINT> formatsBefore = ClipboardFormats();
    const auto before = ReadClipboardUnicodeText();
    ASSERT_TRUE(before.present);
    const std::optional<std::wstring> read = ReadClipboardReference();
    EXPECT_EQ(read.has_value(), row.read.has_value());
    if (read && row.read) EXPECT_TRUE(*read == *row.read) << "read " << read->size() << " units";
    EXPECT_TRUE(ClipboardIsFree()) << "the clipboard was left open";
    // Reading changed nothing: the same formats, the same block.
    EXPECT_EQ(ClipboardFormats(), formatsBefore);
    const auto after = ReadClipboardUnicodeText();
    ASSERT_TRUE(after.present);
    EXPECT_TRUE(after.bytes == before.bytes) << "the block changed";
  }
}

TEST(ReadClipboardReference, OurOwnReportIsNotReadButTheSameTextCopiedElsewhereIs) {
  const std::wstring report = L"abc.txt\r\nMD5: 900150983CD24FB0D6963F7D28E17F72\r\n";
  ASSERT_TRUE(SetClipboardText(nullptr, report));
  EXPECT_EQ(ReadClipboardReference(), std::nullopt) << "our own report was read back";
  // Skipping it changed nothing: the report and its mark are still there.
  EXPECT_EQ(ReadClipboardUnicodeText().text, report);
  EXPECT_TRUE(ClipboardCarriesOwnReportMark());
  EXPECT_TRUE(ClipboardIsFree());

  // Pasted into a mail or a file and copied from there, it comes without
  // the mark.
  ASSERT_TRUE(testing::PlaceUnicodeText(report));
  EXPECT_EQ(ReadClipboardReference(), report);
}

TEST(ReadClipboardReference, NoTextOrAClipboardHeldElsewhereIsNothingToCheck) {
  ASSERT_TRUE(testing::PlaceSentinel("no text"));
  EXPECT_EQ(ReadClipboardReference(), std::nullopt) << "a clipboard without text";
  EXPECT_EQ(testing::ReadSentinel(), "no text");

  ASSERT_TRUE(testing::PlaceUnicodeText(L"900150983CD24FB0D6963F7D28E17F72"));
  {
    const testing::ClipboardHolder holder;
    ASSERT_TRUE(holder.holding());
    EXPECT_EQ(ReadClipboardReference(), std::nullopt) << "a clipboard another thread holds open";
  }
  EXPECT_TRUE(ClipboardIsFree());
  EXPECT_EQ(ReadClipboardUnicodeText().text, L"900150983CD24FB0D6963F7D28E17F72");
}

}  // namespace
}  // namespace tessavel
