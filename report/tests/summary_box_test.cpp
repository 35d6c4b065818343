// The results box, shown by Wine's real MessageBoxW and read back from the
// screen by a watcher thread.
#include "report/summary_box.h"

#include <gtest/gtest.h>

#include <vector>

#include "testing/clipboard_probe.h"
#include "testing/summary_box_watcher.h"

namespace tessavel {
namespace {

using testing::NoDialogOfThisProcessIsOpen;
using testing::SummaryBoxWatcher;
using testing::TestWindow;

void ExpectInformationBoxWithOkAlone(const testing::SummaryBoxSighting& box) {
  EXPECT_TRUE(box.informationIcon);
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
  ShowSummary(owner.get(), summary);
  const auto box = watcher.Finish();

  ASSERT_TRUE(box.seen);
  EXPECT_EQ(box.text, summary);
  EXPECT_EQ(box.owner, owner.get());
  EXPECT_FALSE(box.ownerEnabled) << "the box must hold its owner while it is up";
  ExpectInformationBoxWithOkAlone(box);
  EXPECT_TRUE(IsWindowEnabled(owner.get()));
  EXPECT_TRUE(NoDialogOfThisProcessIsOpen());
}

TEST(ShowSummary, ANullOwnerGivesABoxOwnedByNoWindow) {
  const std::wstring summary = L"The following was placed on the Windows Clipboard:\r\n\r\n";
  SummaryBoxWatcher watcher;
  ShowSummary(nullptr, summary);
  const auto box = watcher.Finish();

  ASSERT_TRUE(box.seen);
  EXPECT_EQ(box.text, summary);
  EXPECT_EQ(box.owner, nullptr);
  ExpectInformationBoxWithOkAlone(box);
  EXPECT_TRUE(NoDialogOfThisProcessIsOpen());
}

}  // namespace
}  // namespace tessavel
