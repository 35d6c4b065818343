// The command's progress dialog under Wine, whose browseui provides the
// shell's real one: it appears for long work with the command's title and
// both lines, is gone before the box, never appears for quick work, and the
// command goes on as before when no dialog can be made.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "shellext/checksum_command.h"
#include "testing/clipboard_probe.h"
#include "testing/com_apartment.h"
#include "testing/progress_dialog_watcher.h"
#include "testing/row_label.h"
#include "testing/summary_box_watcher.h"
#include "testing/temp_folder.h"

namespace tessavel {
namespace {

using testing::NoWindowOfThisProcessIsTitled;
using testing::ProgressDialogSighting;
using testing::ProgressDialogWatch;
using testing::ProgressDialogWatcher;
using testing::SummaryBoxWatcher;

// The dialog is due a fifth of a second into the command, while the long
// file is read (about a second here, many under ARM64's emulation): its first
// look shows that file's lines.
constexpr std::uint64_t kLongFileSize = 48 << 20;
constexpr std::chrono::milliseconds kSoon{200};
constexpr std::chrono::milliseconds kAtOnce{0};

struct SelectedFile {
  const wchar_t* name;
  std::uint64_t size;
};

struct DialogRow {
  const char* label;
  std::vector<SelectedFile> files;
  const wchar_t* title;
  // The lines the dialog shows while the long file is read.
  const wchar_t* firstLine;
  const wchar_t* secondLine;
};

void PrintTo(const DialogRow& row, std::ostream* out) { testing::PrintRow(row, out); }

bool Holds(const std::vector<std::wstring>& texts, const std::wstring& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class ProgressDialogTest : public ::testing::TestWithParam<DialogRow> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(m_apartment.result()));
    ASSERT_TRUE(testing::PlaceSentinel("before"));
  }

  std::vector<std::wstring> Select(const std::vector<SelectedFile>& files) {
    std::vector<std::wstring> paths;
    for (const SelectedFile& file : files) {
      paths.push_back(m_folder.AddFileOfSize(file.name, file.size));
      EXPECT_FALSE(paths.back().empty());
    }
    return paths;
  }

  testing::ComApartment m_apartment;
  testing::TempFolder m_folder{L"progress"};
};

TEST_P(ProgressDialogTest, LongWorkShowsTheDialogWithItsTitleAndLinesUntilTheBox) {
  const DialogRow& row = GetParam();
  const std::vector<std::wstring> files = Select(row.files);
  const std::wstring title = row.title;
  bool dialogGoneBeforeTheBox = false;
  ProgressDialogWatcher dialog(ProgressDialogWatch{title, row.secondLine[0] ? row.secondLine : row.firstLine, false});
  SummaryBoxWatcher box(testing::kSummaryBoxPatience,
                        [&](HWND) { dialogGoneBeforeTheBox = NoWindowOfThisProcessIsTitled(title); });
  EXPECT_EQ(RunChecksumCommand(nullptr, files, kSoon), S_OK);
  const ProgressDialogSighting sighting = dialog.Finish();

  ASSERT_TRUE(sighting.seen) << "no window titled as the command";
  EXPECT_TRUE(sighting.awaitedTextSeen);
  EXPECT_TRUE(sighting.visible);
  EXPECT_EQ(sighting.owner, nullptr);
  EXPECT_TRUE(Holds(sighting.texts, row.firstLine));
  if (row.secondLine[0]) {
    EXPECT_TRUE(Holds(sighting.texts, row.secondLine));
  } else {
    for (const std::wstring& text : sighting.texts) EXPECT_NE(text.rfind(L"File ", 0), 0u) << "a count of files: " << text.c_str();
  }
  EXPECT_TRUE(box.Finish().seen);
  EXPECT_TRUE(dialogGoneBeforeTheBox) << "the dialog was still there beside the box";
  EXPECT_TRUE(NoWindowOfThisProcessIsTitled(title));
  // The report reached the clipboard as always.
  EXPECT_TRUE(testing::ReadSentinel().empty());
  EXPECT_TRUE(testing::ReadClipboardUnicodeText().present);
}

INSTANTIATE_TEST_SUITE_P(
    Selections, ProgressDialogTest,
    ::testing::Values(DialogRow{"one file", {{L"only.iso", kLongFileSize}}, L"Create Checksum", L"only.iso", L""},
                      DialogRow{"several files",
                                {{L"a.txt", 3}, {L"b.iso", kLongFileSize}, {L"c.txt", 0}},
                                L"Create Checksums",
                                L"b.iso",
                                L"File 2 of 3"}),
    testing::LabelName<DialogRow>);

class QuickWorkTest : public ProgressDialogTest {};

// Work that ends within the product's second looks as it always did.
TEST_F(QuickWorkTest, ShowsNoDialog) {
  const std::vector<std::wstring> files = Select({{L"a.txt", 3}, {L"b.bin", 1 << 20}});
  ProgressDialogWatcher dialog(ProgressDialogWatch{L"Create Checksums", L"", false});
  SummaryBoxWatcher box;
  EXPECT_EQ(RunChecksumCommand(nullptr, files), S_OK);
  EXPECT_TRUE(box.Finish().seen);
  EXPECT_FALSE(dialog.Finish().seen);
}

// Without COM on the thread there is no dialog to make: the command runs to
// its box all the same.
TEST_F(QuickWorkTest, WithoutTheDialogTheCommandGoesOnAsBefore) {
  const std::vector<std::wstring> files = Select({{L"a.bin", 1 << 20}});
  HRESULT result = E_FAIL;
  ProgressDialogWatcher dialog(ProgressDialogWatch{L"Create Checksum", L"", false});
  SummaryBoxWatcher box;
  std::thread withoutCom([&] { result = RunChecksumCommand(nullptr, files, kAtOnce); });
  withoutCom.join();
  EXPECT_EQ(result, S_OK);
  EXPECT_TRUE(box.Finish().seen);
  EXPECT_FALSE(dialog.Finish().seen);
  EXPECT_TRUE(testing::ReadClipboardUnicodeText().present);
}

}  // namespace
}  // namespace tessavel
