// The progress bar's arithmetic: bytes read out of the sizes counted when the
// dialog started, never back and never past the end, whatever the files do
// while they are read.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "report/selection_progress.h"
#include "testing/row_label.h"

namespace tessavel {
namespace {

// Feeds SelectionProgress a fixed list of file sizes and then a series of read positions, and
// checks after each one where the bar stands and whether work remains. Each table row is a test of
// its own with a fresh object, but the steps within a row build on one another, so their order
// matters. No file is read; files that grow, shrink or are reported out of order exist only as
// numbers in the rows.
constexpr std::uint64_t kPiece = 64 * 1024;

struct Step {
  std::size_t index;       // the file being read
  std::uint64_t bytesRead; // of it, so far
  std::uint64_t completed; // where the bar then stands
  // True while the file has counted bytes left or another file follows, even an empty one: with
  // sizes 100, 0, kPiece + 1, 0 it is still true at the end of file 2.
  bool workRemains;
};

struct ProgressRow {
  const char* label;
  std::vector<std::uint64_t> sizes;  // as counted when the dialog started
  std::uint64_t total;
  std::vector<Step> steps;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// ProgressRow; without it a failing row would be printed as raw bytes.
void PrintTo(const ProgressRow& row, std::ostream* out) { testing::PrintRow(row, out); }

class SelectionProgressTest : public ::testing::TestWithParam<ProgressRow> {};

TEST_P(SelectionProgressTest, TheBarFollowsTheReads) {
  const ProgressRow& row = GetParam();
  SelectionProgress progress(row.sizes);
  EXPECT_EQ(progress.Total(), row.total);
  EXPECT_EQ(progress.Completed(), 0u);
  for (std::size_t i = 0; i < row.steps.size(); ++i) {
    const Step& step = row.steps[i];
    SCOPED_TRACE(::testing::Message() << "step " << i << ": file " << step.index << ", " << step.bytesRead << " bytes");
    // Reached has to come before the checks, since it is the call that moves the bar.
    progress.Reached(step.index, step.bytesRead);
    EXPECT_EQ(progress.Completed(), step.completed);
    // Checked apart from the expected number, so that a wrong number in a row cannot let the bar
    // pass its end.
    EXPECT_LE(progress.Completed(), progress.Total());
    EXPECT_EQ(progress.WorkRemains(step.index, step.bytesRead), step.workRemains);
  }
}

// In the shrinking row file 0 was counted as 3 * kPiece but read only to kPiece; the start of file
// 1 moves the bar to 3 * kPiece, and its end to 4 * kPiece. In the out-of-order row the bar
// reaches kPiece + 10 and stays there when lower positions follow.
INSTANTIATE_TEST_SUITE_P(
    Selections, SelectionProgressTest,
    ::testing::Values(
        ProgressRow{"one empty file", {0}, 0, {{0, 0, 0, false}}},
        ProgressRow{"no file at all", {}, 0, {{0, 0, 0, false}}},
        ProgressRow{"one piece", {kPiece}, kPiece, {{0, 0, 0, true}, {0, kPiece, kPiece, false}}},
        ProgressRow{"a file that grows while read stops at its counted size",
                    {2 * kPiece},
                    2 * kPiece,
                    {{0, kPiece, kPiece, true}, {0, 2 * kPiece, 2 * kPiece, false}, {0, 5 * kPiece, 2 * kPiece, false}}},
        ProgressRow{"a file that shrinks while read counts whole once the next starts",
                    {3 * kPiece, kPiece},
                    4 * kPiece,
                    {{0, kPiece, kPiece, true}, {1, 0, 3 * kPiece, true}, {1, kPiece, 4 * kPiece, false}}},
        ProgressRow{"several files, empty ones among them",
                    {100, 0, kPiece + 1, 0},
                    kPiece + 101,
                    {{0, 100, 100, true},
                     {1, 0, 100, true},
                     {2, kPiece, kPiece + 100, true},
                     {2, kPiece + 1, kPiece + 101, true},
                     {3, 0, kPiece + 101, false}}},
        ProgressRow{"the dialog started in the middle: the files before count whole",
                    {kPiece, kPiece, kPiece},
                    3 * kPiece,
                    {{1, 100, kPiece + 100, true}, {2, kPiece, 3 * kPiece, false}}},
        ProgressRow{"a report out of order never moves the bar back",
                    {kPiece, kPiece},
                    2 * kPiece,
                    {{1, 10, kPiece + 10, true}, {0, 5, kPiece + 10, true}, {1, 5, kPiece + 10, true}}},
        ProgressRow{"a file past the list moves nothing",
                    {kPiece},
                    kPiece,
                    {{0, 7, 7, true}, {1, 0, 7, false}}},
        ProgressRow{"sizes past 4 GiB add up in 64 bits",
                    {5ull << 30, 3ull << 30},
                    8ull << 30,
                    {{0, 5ull << 30, 5ull << 30, true}, {1, 1ull << 30, 6ull << 30, true}}}),
    testing::LabelName<ProgressRow>);

}  // namespace
}  // namespace tessavel
