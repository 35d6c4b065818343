// Placing text on Wine's real clipboard, and the guards of the memory block.
#include "report/clipboard_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "report/own_report_mark.h"
#include "testing/clipboard_probe.h"
#include "testing/process_usage.h"
#include "win32/global_memory_block.h"
#include "win32/locked_global.h"

namespace tessavel {
namespace {

using testing::ClipboardFormats;
using testing::ClipboardHolder;
using testing::ClipboardIsFree;
using testing::PlaceSentinel;
using testing::PlaceUnicodeText;
using testing::ReadClipboardUnicodeText;
using testing::ReadSentinel;
using testing::SentinelFormat;
using testing::TestWindow;

struct TextCase {
  const char* name;
  std::wstring text;
};

std::wstring LongText() {
  std::wstring text;
  for (int line = 0; line < 20000; ++line) text += L"SHA-512: 0123456789ABCDEF0123456789ABCDEF\r\n";
  return text;
}

class ClipboardTextTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(PlaceSentinel("before")); }
  void TearDown() override { EXPECT_TRUE(ClipboardIsFree()) << "the clipboard was left open"; }
};

TEST_F(ClipboardTextTest, PlacesTheTextUnitForUnitWithOneZeroAfterIt) {
  const TextCase cases[] = {
      {"empty", L""},
      {"one line", L"abc\r\n"},
      {"report lines", L"a.txt\r\nMD5: D41D8CD98F00B204E9800998ECF8427E\r\n\r\nb.txt\r\n"},
      {"beyond ASCII, a surrogate pair, lone CR and LF", L"\u00E9\u4E2D\xD83D\xDE00\r\n\r\n\n\r\uFFFD"},
      {"large", LongText()},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(PlaceSentinel("before"));
    ASSERT_TRUE(SetClipboardText(nullptr, row.text));

    const auto placed = ReadClipboardUnicodeText();
    ASSERT_TRUE(placed.present);
    const size_t n = row.text.size();
    EXPECT_EQ(placed.blockBytes, 2 * n + 2);
    ASSERT_EQ(placed.bytes.size(), 2 * n + 2);
    EXPECT_EQ(placed.bytes[2 * n], 0);
    EXPECT_EQ(placed.bytes[2 * n + 1], 0);
    EXPECT_TRUE(std::equal(row.text.begin(), row.text.end(),
                           reinterpret_cast<const wchar_t*>(placed.bytes.data())));
    EXPECT_TRUE(ReadSentinel().empty()) << "what the clipboard held before is still there";
    EXPECT_TRUE(ClipboardIsFree());
  }
}

TEST_F(ClipboardTextTest, PlacesUnicodeTextAndOurMarkAlone) {
  ASSERT_TRUE(SetClipboardText(nullptr, L"only text\r\n"));
  // Windows offers CF_TEXT, CF_OEMTEXT and CF_LOCALE beside CF_UNICODETEXT by
  // conversion; nothing else may be there.
  const UINT mark = OwnReportFormat();
  ASSERT_NE(mark, 0u);
  const UINT mayAppear[] = {CF_UNICODETEXT, mark, CF_TEXT, CF_OEMTEXT, CF_LOCALE};
  const auto formats = ClipboardFormats();
  EXPECT_NE(std::find(formats.begin(), formats.end(), UINT{CF_UNICODETEXT}), formats.end());
  EXPECT_NE(std::find(formats.begin(), formats.end(), mark), formats.end()) << "our report is not marked";
  for (UINT format : formats) {
    EXPECT_NE(std::find(std::begin(mayAppear), std::end(mayAppear), format), std::end(mayAppear))
        << "unexpected clipboard format " << format;
  }
  EXPECT_TRUE(ClipboardCarriesOwnReportMark());

  // Text anyone else placed, our report's layout or not, carries no mark.
  ASSERT_TRUE(PlaceUnicodeText(L"only text\r\n"));
  EXPECT_FALSE(ClipboardCarriesOwnReportMark());
}

// The mark is placed only while the clipboard is open: on a clipboard nobody
// opened it is refused, and its block, never the clipboard's, must not stay.
TEST_F(ClipboardTextTest, ARefusedMarkLeavesNoBlockBehind) {
  testing::ProcessUsage before;
  ASSERT_NO_FATAL_FAILURE(testing::MeasureBaseline(&before));
  constexpr int kCycles = 20000;
  for (int cycle = 0; cycle < kCycles; ++cycle) ASSERT_FALSE(PlaceOwnReportMark()) << "cycle " << cycle;
  const testing::ProcessUsage after = testing::MeasureProcess();
  EXPECT_EQ(after.handles, before.handles);
  // Twenty thousand blocks kept would be several hundred KiB.
  EXPECT_LE(after.privateBytes, before.privateBytes + 64 * 1024)
      << "grew by " << (after.privateBytes - before.privateBytes) << " bytes";
  EXPECT_EQ(ReadSentinel(), "before");
  EXPECT_FALSE(ClipboardCarriesOwnReportMark());
}

TEST_F(ClipboardTextTest, OpensTheClipboardForTheOwnerWindow) {
  TestWindow owner;
  ASSERT_NE(owner.get(), nullptr);
  ASSERT_TRUE(SetClipboardText(owner.get(), L"owned"));
  EXPECT_EQ(GetClipboardOwner(), owner.get());
  EXPECT_EQ(ReadClipboardUnicodeText().text, L"owned");

  ASSERT_TRUE(SetClipboardText(nullptr, L"unowned"));
  EXPECT_EQ(GetClipboardOwner(), nullptr);
  EXPECT_EQ(ReadClipboardUnicodeText().text, L"unowned");
}

// The clipboard cannot be opened for a handle that is no window; opened for
// none, it takes the text as always. The owner is asked at each opening: a
// window that goes while the clipboard is cleared leaves the placing opened
// for none.
WNDPROC g_staticProcedure = nullptr;
LRESULT CALLBACK DestroyedWhenTheClipboardIsCleared(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROYCLIPBOARD) {
    DestroyWindow(window);
    return 0;
  }
  return CallWindowProcW(g_staticProcedure, window, message, wParam, lParam);
}

TEST_F(ClipboardTextTest, AnOwnerThatIsNoWindowWhenTheClipboardIsOpenedIsNoOwner) {
  HWND stale = nullptr;
  {
    const TestWindow gone;
    stale = gone.get();
  }
  ASSERT_FALSE(IsWindow(stale));
  const HWND garbage = reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x7E5A0));
  ASSERT_FALSE(IsWindow(garbage));
  for (HWND owner : {stale, garbage}) {
    ASSERT_TRUE(SetClipboardText(owner, L"owner gone")) << (owner == stale ? "stale" : "garbage");
    EXPECT_EQ(GetClipboardOwner(), nullptr);
    EXPECT_EQ(ReadClipboardUnicodeText().text, L"owner gone");
  }

  // Made the clipboard's owner first, so that clearing the clipboard sends it
  // WM_DESTROYCLIPBOARD, and it goes then.
  TestWindow owner;
  ASSERT_NE(owner.get(), nullptr);
  ASSERT_TRUE(SetClipboardText(owner.get(), L"owned"));
  ASSERT_EQ(GetClipboardOwner(), owner.get());
  g_staticProcedure = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
      owner.get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DestroyedWhenTheClipboardIsCleared)));
  ASSERT_NE(g_staticProcedure, nullptr);
  EXPECT_TRUE(SetClipboardText(owner.get(), L"placed after its owner went"));
  EXPECT_FALSE(IsWindow(owner.get())) << "the owner was not destroyed while the clipboard was cleared";
  EXPECT_EQ(GetClipboardOwner(), nullptr);
  EXPECT_EQ(ReadClipboardUnicodeText().text, L"placed after its owner went");
}

TEST_F(ClipboardTextTest, AClipboardHeldByAnotherThreadRefusesTheTextAndKeepsItsContents) {
  const DWORD sequenceBefore = GetClipboardSequenceNumber();
  {
    ClipboardHolder holder;
    ASSERT_TRUE(holder.holding());
    EXPECT_FALSE(SetClipboardText(nullptr, L"refused"));
  }
  EXPECT_EQ(GetClipboardSequenceNumber(), sequenceBefore);
  EXPECT_EQ(ReadSentinel(), "before");
  EXPECT_FALSE(ReadClipboardUnicodeText().present);
  EXPECT_FALSE(ClipboardCarriesOwnReportMark());
}

TEST_F(ClipboardTextTest, ManyPlacementsLeaveTheClipboardUsable) {
  // Each placement empties the clipboard, which frees the block placed
  // before; the clipboard stays free between calls.
  for (int round = 0; round < 200; ++round) {
    const std::wstring text = L"round " + std::to_wstring(round) + L"\r\n";
    ASSERT_TRUE(SetClipboardText(nullptr, text)) << "round " << round;
    ASSERT_EQ(ReadClipboardUnicodeText().text, text);
    ASSERT_TRUE(ClipboardCarriesOwnReportMark()) << "round " << round;
  }
}

// Moveable blocks carry a lock count and a handle that becomes invalid when
// freed, so the guards' effect can be read back from the platform.
TEST(GlobalMemoryGuards, TheBlockIsFreedUnlessReleasedAndTheLockUndoneOnScopeExit) {
  HGLOBAL freed = nullptr;
  {
    GlobalMemoryBlock block(GMEM_MOVEABLE, 64);
    ASSERT_TRUE(block);
    freed = block.Get();
    {
      LockedGlobal locked(block.Get());
      ASSERT_TRUE(locked);
      EXPECT_EQ(GlobalFlags(block.Get()) & GMEM_LOCKCOUNT, 1u);
    }
    EXPECT_EQ(GlobalFlags(block.Get()) & GMEM_LOCKCOUNT, 0u);
  }
  EXPECT_EQ(GlobalFlags(freed), GMEM_INVALID_HANDLE);

  HGLOBAL kept = nullptr;
  {
    GlobalMemoryBlock block(GMEM_MOVEABLE, 64);
    ASSERT_TRUE(block);
    kept = block.Release();
    EXPECT_FALSE(block);
  }
  EXPECT_NE(GlobalFlags(kept), GMEM_INVALID_HANDLE);
  EXPECT_EQ(GlobalSize(kept), 64u);
  GlobalFree(kept);
}

TEST(GlobalMemoryGuards, ABlockThatCannotBeLockedGivesNoPointer) {
  // A moveable block of zero bytes is discarded from the start.
  GlobalMemoryBlock discarded(GMEM_MOVEABLE, 0);
  ASSERT_TRUE(discarded);
  LockedGlobal locked(discarded.Get());
  EXPECT_FALSE(locked);
  EXPECT_EQ(locked.Data(), nullptr);

  LockedGlobal none(nullptr);
  EXPECT_FALSE(none);
}

}  // namespace
}  // namespace tessavel
