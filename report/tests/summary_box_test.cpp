// The results box, shown by Wine's real MessageBoxW and read back from the
// screen by a watcher thread.
#include "report/summary_box.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "testing/clipboard_probe.h"
#include "testing/refused_box.h"
#include "testing/summary_box_watcher.h"

namespace tessavel {
namespace {

using host::NoDialogOfThisProcessIsOpen;
using testing::SummaryBoxWatcher;
using testing::TestWindow;

void ExpectInformationBoxWithOkAlone(const testing::SummaryBoxSighting& box) {
  EXPECT_TRUE(box.informationIcon);
  EXPECT_FALSE(box.warningIcon);
  EXPECT_EQ(box.visibleButtons, std::vector<int>{IDOK});
  EXPECT_TRUE(box.closedByOk);
  EXPECT_FALSE(box.forcedClosed);
}

TEST(ShowSummary, ShowsTheTextInAnInformationBoxModalForTheOwner) {
  TestWindow owner;
  ASSERT_NE(owner.get(), nullptr);
  const std::wstring summary =
      L"The following was placed on the Windows Clipboard:\r\n\r\n"
      L"a.txt\r\n MD5: D41D8CD98F00B204E9800998ECF8427E\r\n"
      L" SHA-1: DA39A3EE5E6B4B0D...AFD80709\r\n";

  SummaryBoxWatcher watcher;
  EXPECT_EQ(ShowSummary(owner.get(), summary), S_OK);
  const auto box = watcher.Finish();

  ASSERT_TRUE(box.seen);
  EXPECT_EQ(box.text, summary);
  EXPECT_EQ(box.owner, owner.get());
  EXPECT_FALSE(box.ownerEnabled) << "the box must hold its owner while it is up";
  ExpectInformationBoxWithOkAlone(box);
  EXPECT_TRUE(IsWindowEnabled(owner.get()));
  EXPECT_TRUE(NoDialogOfThisProcessIsOpen());
}

// No owner, and a handle that is no window when the box is shown, give a
// box owned by none, rather than no box at all.
TEST(ShowSummary, NoOwnerOrOneThatIsNoLongerAWindowGivesABoxOwnedByNone) {
  HWND stale = nullptr;
  {
    const TestWindow gone;
    stale = gone.get();
  }
  struct Row {
    const char* label;
    HWND owner;
  };
  const Row rows[] = {
      {"no owner", nullptr},
      {"a destroyed window", stale},
      {"a garbage handle", reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x7E5A0))},
  };
  const std::wstring summary = L"The following was placed on the Windows Clipboard:\r\n\r\n";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    ASSERT_FALSE(IsWindow(row.owner));
    SummaryBoxWatcher watcher;
    EXPECT_EQ(ShowSummary(row.owner, summary), S_OK);
    const auto box = watcher.Finish();
    ASSERT_TRUE(box.seen);
    EXPECT_EQ(box.text, summary);
    EXPECT_EQ(box.owner, nullptr);
    ExpectInformationBoxWithOkAlone(box);
  }
  EXPECT_TRUE(NoDialogOfThisProcessIsOpen());
}

// A download check that found a difference shows the warning icon; the
// caption, the one OK button and the owner stay as they are.
TEST(ShowSummary, TheIconIsTheOneChosenAndNothingElseChanges) {
  struct Row {
    const char* label;
    SummaryIcon icon;
    bool information;
    bool warning;
  };
  const Row rows[] = {
      {"information", SummaryIcon::kInformation, true, false},
      {"warning", SummaryIcon::kWarning, false, true},
  };
  const std::wstring summary =
      L"The following was placed on the Windows Clipboard:\r\n\r\nabc.txt\r\n"
      L"\r\nChecked against the clipboard:\r\n abc.txt: DIFFERS (SHA-256)\r\n";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    TestWindow owner;
    ASSERT_NE(owner.get(), nullptr);
    SummaryBoxWatcher watcher;
    EXPECT_EQ(ShowSummary(owner.get(), summary, row.icon), S_OK);
    const auto box = watcher.Finish();
    ASSERT_TRUE(box.seen);
    EXPECT_EQ(box.caption, L"File Checksum Results");
    EXPECT_EQ(box.text, summary);
    EXPECT_EQ(box.owner, owner.get());
    EXPECT_EQ(box.informationIcon, row.information);
    EXPECT_EQ(box.warningIcon, row.warning);
    EXPECT_EQ(box.visibleButtons, std::vector<int>{IDOK});
    EXPECT_TRUE(box.closedByOk);
  }
  EXPECT_TRUE(NoDialogOfThisProcessIsOpen());
}

// A box the system cannot make is a failure, never S_OK: the command must not
// claim a success nobody saw.
TEST(ShowSummary, ABoxThatCannotBeShownIsAFailure) {
  const testing::BoxRefusal refusal;
  ASSERT_TRUE(refusal.installed());
  const long refusedBefore = testing::BoxRefusal::refused();
  SummaryBoxWatcher watcher(std::chrono::milliseconds(500));
  const HRESULT result = ShowSummary(nullptr, L"The following was placed on the Windows Clipboard:\r\n\r\n");
  // The error MessageBoxW leaves: under Wine, that of the dialog destroyed
  // as it was made.
  EXPECT_EQ(result, HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE)) << std::hex << result;
  EXPECT_GT(testing::BoxRefusal::refused(), refusedBefore) << "no box was refused";
  EXPECT_FALSE(watcher.Finish().seen);
  EXPECT_TRUE(NoDialogOfThisProcessIsOpen());
}

}  // namespace
}  // namespace tessavel
