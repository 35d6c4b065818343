// IContextMenu::InvokeCommand end to end under Wine: the real clipboard is
// read back and the real message box is found, read and closed by a watcher.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "shellext/create_hash.h"
#include "testing/clipboard_probe.h"
#include "testing/com_apartment.h"
#include "testing/report_lines.h"
#include "testing/shell_data_object.h"
#include "testing/stack_object.h"
#include "testing/summary_box_watcher.h"
#include "testing/temp_folder.h"

namespace tessavel {
namespace {

using StackCreateHash = testing::StackObject<CCreateHash>;

using testing::ClipboardHolder;
using testing::ClipboardIsFree;
using testing::ComApartment;
using host::NoDialogOfThisProcessIsOpen;
using testing::PlaceSentinel;
using testing::ReadClipboardUnicodeText;
using testing::ReadSentinel;
using testing::ShellDataObject;
using testing::SummaryBoxWatcher;
using testing::TempFolder;
using testing::TestWindow;

using testing::kAbcFullLines;
using testing::kAbcShortLines;
using testing::kEmptyFullLines;
using testing::kEmptyShortLines;

// The two headers tell the outcomes apart: the second is expected when the clipboard could not be
// taken, although the call still answers S_OK.
const std::wstring kPlaced = L"The following was placed on the Windows Clipboard:";
const std::wstring kNotPlaced = L"The following could not be placed on the Windows Clipboard:";

// One file's block of either text: its name, then its lines.
std::wstring Block(const std::wstring& name, const std::vector<std::wstring>& lines) {
  // Every line ends in CR LF, the last one included: Block(L"c.txt", {L" ..."}) gives "c.txt\r\n
  // ...\r\n". An empty line between two files is therefore one more "\r\n", added by the caller.
  std::wstring block = name + L"\r\n";
  for (const auto& line : lines) block += line + L"\r\n";
  return block;
}

// Each file with its contents: "abc" or the empty message, whose digests
// the standards publish.
using NamedContents = std::vector<std::pair<std::wstring, std::string>>;

// lpVerb holds either a small command offset or a pointer to a string. Taking the verb as an
// integer lets one helper build both kinds, including values that lie between them.
CMINVOKECOMMANDINFO Invocation(UINT_PTR verb, HWND owner = nullptr) {
  CMINVOKECOMMANDINFO info{};
  info.cbSize = sizeof(info);
  info.hwnd = owner;
  info.lpVerb = reinterpret_cast<LPCSTR>(verb);
  info.nShow = SW_SHOWNORMAL;
  return info;
}

// Each test starts with a known sentinel on the clipboard and ends with a check that the clipboard
// is closed and no box is left, so a leak is reported by the test that caused it.
class InvokeCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(m_apartment.result()));
    ASSERT_TRUE(PlaceSentinel("before"));
  }
  void TearDown() override {
    EXPECT_TRUE(ClipboardIsFree()) << "the clipboard was left open";
    EXPECT_TRUE(NoDialogOfThisProcessIsOpen()) << "a box was left open";
  }

  // Makes the files on disk first, because the shell can only build a data object for names it can
  // parse. The order of files is the order of selection, which tests use to show that the report
  // is sorted.
  void SelectFiles(CCreateHash& object, const NamedContents& files) {
    std::vector<std::wstring> names;
    for (const auto& [name, contents] : files) {
      m_folder.AddFile(name, contents);
      names.push_back(name);
    }
    auto dataObject = ShellDataObject(m_folder.path(), names);
    ASSERT_TRUE(dataObject);
    ASSERT_EQ(object.Initialize(nullptr, dataObject.Get(), nullptr), S_OK);
  }

  // Declared before the folder, so COM is entered first and left last.
  ComApartment m_apartment;
  TempFolder m_folder;
};

TEST_F(InvokeCommandTest, RejectedInvocationsTouchNeitherClipboardNorScreen) {
  StackCreateHash object;
  SelectFiles(object, {{L"a.txt", "abc"}});
  // The number changes with each write to the clipboard, so it also catches a write that puts the
  // same contents back, which the sentinel alone would miss.
  const DWORD sequenceBefore = GetClipboardSequenceNumber();

  // The digits are text behind a pointer and must not be read as offset 1.
  static const char kVerbOne[] = "1";
  static const char kVerbName[] = "CreateChecksum";
  static const char kVerbEmpty[] = "";
  struct VerbCase {
    const char* name;
    UINT_PTR verb;
  };
  // 0x10001 has 1 in its low 16 bits, so a handler that cut the value to a WORD would wrongly run
  // the command. Offsets 0, 2 and 0xFFFF are true offsets, but not the one that is accepted.
  std::vector<VerbCase> cases = {
      {"offset 0", 0},
      {"offset 2", 2},
      {"offset 0xFFFF", 0xFFFF},
      {"offset 1 with a bit above the low 16", 0x10001},
      {"the verb string \"1\"", reinterpret_cast<UINT_PTR>(kVerbOne)},
      {"a verb string", reinterpret_cast<UINT_PTR>(kVerbName)},
      {"an empty verb string", reinterpret_cast<UINT_PTR>(kVerbEmpty)},
  };
#ifdef _WIN64
  // HIWORD alone would miss this one: its low 32 bits read as offset 1.
  cases.push_back({"offset 1 with a bit above the low 32", UINT_PTR{0x100000001}});
#endif
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    CMINVOKECOMMANDINFO info = Invocation(row.verb);
    // A new watcher for each row, so a box seen in one case cannot be counted for another.
    SummaryBoxWatcher watcher;
    EXPECT_EQ(object.InvokeCommand(&info), E_INVALIDARG);
    EXPECT_FALSE(watcher.Finish().seen);
  }
  {
    SummaryBoxWatcher watcher;
    EXPECT_EQ(object.InvokeCommand(nullptr), E_INVALIDARG);
    EXPECT_FALSE(watcher.Finish().seen);
  }
  EXPECT_EQ(GetClipboardSequenceNumber(), sequenceBefore);
  EXPECT_EQ(ReadSentinel(), "before");
}

TEST_F(InvokeCommandTest, PlacesTheReportOnTheClipboardAndShowsItsSummary) {
  StackCreateHash object;
  SelectFiles(object, {{L"c.txt", "abc"}, {L"a.txt", "abc"}, {L"b.txt", ""}});
  // In path order; the summary shows the digests of the first two files only.
  const std::wstring expectedClipboard = Block(L"a.txt", kAbcFullLines) + L"\r\n" +
                                         Block(L"b.txt", kEmptyFullLines) + L"\r\n" + Block(L"c.txt", kAbcFullLines);
  // With three files the summary's blocks follow each other without an empty line, unlike the
  // clipboard text, and the third file has " ..." in place of its digests.
  const std::wstring expectedSummary = kPlaced + L"\r\n\r\n" + Block(L"a.txt", kAbcShortLines) +
                                       Block(L"b.txt", kEmptyShortLines) + Block(L"c.txt", {L" ..."});
  TestWindow owner;
  ASSERT_NE(owner.get(), nullptr);

  CMINVOKECOMMANDINFO info = Invocation(1, owner.get());
  // The message box is modal and holds InvokeCommand until it is closed, so the watcher has to be
  // running before the call.
  SummaryBoxWatcher watcher;
  ASSERT_EQ(object.InvokeCommand(&info), S_OK);
  const auto box = watcher.Finish();

  const auto placed = ReadClipboardUnicodeText();
  ASSERT_TRUE(placed.present);
  EXPECT_EQ(placed.text, expectedClipboard);
  // Two bytes for each UTF-16 unit and two for the closing null: a text of 100 units needs a block
  // of exactly 202 bytes.
  EXPECT_EQ(placed.blockBytes, 2 * expectedClipboard.size() + 2);
  EXPECT_NE(placed.text.find(L"\r\n"), std::wstring::npos);
  EXPECT_TRUE(ReadSentinel().empty());
  // Emptying the clipboard gives it to the window that opened it, so this shows that the caller's
  // hwnd was used.
  EXPECT_EQ(GetClipboardOwner(), owner.get());

  ASSERT_TRUE(box.seen);
  EXPECT_EQ(box.text, expectedSummary);
  EXPECT_EQ(box.owner, owner.get());
  EXPECT_TRUE(box.informationIcon);
  EXPECT_EQ(box.visibleButtons, std::vector<int>{IDOK});
  EXPECT_TRUE(box.closedByOk);
}

TEST_F(InvokeCommandTest, RunsWithoutOwnerEvenWhenAskedForNoUserInterface) {
  StackCreateHash object;
  SelectFiles(object, {{L"only.txt", "abc"}});

  // The extended record's own fields are not read: lpVerbW names nothing here.
  CMINVOKECOMMANDINFOEX info{};
  // The extended record begins with the same fields as the plain one, which is what lets its
  // address be passed as a CMINVOKECOMMANDINFO below. cbSize tells the two apart.
  info.cbSize = sizeof(info);
  info.fMask = CMIC_MASK_FLAG_NO_UI | CMIC_MASK_UNICODE;
  info.lpVerb = MAKEINTRESOURCEA(1);
  info.lpVerbW = L"nonsense";
  SummaryBoxWatcher watcher;
  ASSERT_EQ(object.InvokeCommand(reinterpret_cast<CMINVOKECOMMANDINFO*>(&info)), S_OK);
  const auto box = watcher.Finish();

  EXPECT_EQ(ReadClipboardUnicodeText().text, Block(L"only.txt", kAbcFullLines));
  // With no window in info.hwnd, the clipboard is expected to have no owner after the write
  // either.
  EXPECT_EQ(GetClipboardOwner(), nullptr);
  ASSERT_TRUE(box.seen);
  EXPECT_EQ(box.text, kPlaced + L"\r\n\r\n" + Block(L"only.txt", kAbcShortLines));
  EXPECT_EQ(box.owner, nullptr);
}

TEST_F(InvokeCommandTest, AnEmptyListPlacesEmptyTextAndShowsTheHeaderAlone) {
  StackCreateHash object;  // never initialised, the menu never asked for
  CMINVOKECOMMANDINFO info = Invocation(1);
  SummaryBoxWatcher watcher;
  ASSERT_EQ(object.InvokeCommand(&info), S_OK);
  const auto box = watcher.Finish();

  const auto placed = ReadClipboardUnicodeText();
  ASSERT_TRUE(placed.present);
  // The closing null alone: the text is placed even though it has no characters, rather than left
  // out.
  EXPECT_EQ(placed.blockBytes, 2u);
  EXPECT_EQ(placed.text, L"");
  ASSERT_TRUE(box.seen);
  EXPECT_EQ(box.text, kPlaced + L"\r\n\r\n");
}

TEST_F(InvokeCommandTest, AClipboardHeldElsewhereGetsNothingAndTheSummarySaysSo) {
  StackCreateHash object;
  SelectFiles(object, {{L"a.txt", "abc"}, {L"b.txt", ""}});
  // Two files: an empty line between their blocks in the summary too.
  const std::wstring expectedSummary =
      kNotPlaced + L"\r\n\r\n" + Block(L"a.txt", kAbcShortLines) + L"\r\n" + Block(L"b.txt", kEmptyShortLines);

  // Declared outside the inner scope, so the sighting outlives the holder and is checked after the
  // clipboard has been let go.
  testing::SummaryBoxSighting box;
  {
    ClipboardHolder holder;
    ASSERT_TRUE(holder.holding());
    CMINVOKECOMMANDINFO info = Invocation(1);
    SummaryBoxWatcher watcher;
    // S_OK although nothing is placed: the header of the summary is what tells the user.
    ASSERT_EQ(object.InvokeCommand(&info), S_OK);
    box = watcher.Finish();
  }
  ASSERT_TRUE(box.seen);
  EXPECT_EQ(box.text, expectedSummary);
  EXPECT_EQ(ReadSentinel(), "before") << "a clipboard held elsewhere must keep what it held";
  EXPECT_FALSE(ReadClipboardUnicodeText().present);
}

}  // namespace
}  // namespace tessavel
