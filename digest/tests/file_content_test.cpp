// Files are hashed byte for byte, whatever their size and content: checked
// against the hash classes of the library fed the same bytes from memory.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <cryptopp/cryptlib.h>

#include "digest/compute_digests.h"
#include "digest/large_piece_channel_switch.h"
#include "testing/algorithm_table.h"
#include "testing/temp_folder.h"

namespace tessavel::testing {
namespace {

// Every byte value turns up, CR, LF, 0x00 and 0x1A among them, in no
// repeating pattern a piece boundary could hide in.
std::string MixedBytes(std::size_t size) {
  std::string bytes(size, '\0');
  std::uint32_t state = 0x2545F491u;
  for (char& c : bytes) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    c = static_cast<char>(state >> 24);
  }
  return bytes;
}

std::vector<std::wstring> FileDigests(const std::wstring& path) {
  std::vector<std::wstring> names;
  std::vector<std::wstring> digests;
  EXPECT_TRUE(ComputeDigests(path, names, digests));
  return digests;
}

// Records what the engine tells between pieces, and stops the read once
// `stopAfter` bytes have been read, if ever.
class RecordedProgress final : public ReadProgress {
 public:
  explicit RecordedProgress(std::uint64_t stopAfter = UINT64_MAX) : m_stopAfter(stopAfter) {}
  bool ContinueReading(std::uint64_t bytesRead) noexcept override {
    reports.push_back(bytesRead);
    return bytesRead < m_stopAfter;
  }
  std::vector<std::uint64_t> reports;

 private:
  std::uint64_t m_stopAfter;
};

class FileSizeTest : public ::testing::TestWithParam<std::size_t> {};

// Sizes on both sides of the 64- and 128-byte blocks, of the last block's
// room for the length, and of the pieces the file is read in.
TEST_P(FileSizeTest, EveryByteIsHashedOnce) {
  const std::string bytes = MixedBytes(GetParam());
  TempFolder folder;
  const std::wstring path = folder.AddFile(L"sized.bin", bytes);
  EXPECT_EQ(FileDigests(path), InMemoryDigests(bytes));

  // Asked between pieces, the engine gives the same digests, and tells of
  // every piece: whole pieces but the last, the count rising to the size.
  std::vector<std::wstring> names;
  std::vector<std::wstring> digests;
  RecordedProgress progress;
  EXPECT_EQ(ComputeDigests(path, names, digests, progress), DigestOutcome::kComputed);
  EXPECT_EQ(digests, InMemoryDigests(bytes));
  std::uint64_t before = 0;
  for (std::size_t i = 0; i < progress.reports.size(); ++i) {
    const std::uint64_t piece = progress.reports[i] - before;
    EXPECT_TRUE(piece == LargePieceChannelSwitch::kPieceSize || (i + 1 == progress.reports.size() && piece > 0))
        << "piece " << i << " of " << piece << " bytes";
    before = progress.reports[i];
  }
  EXPECT_EQ(before, bytes.size());
}

constexpr std::size_t kPiece = LargePieceChannelSwitch::kPieceSize;
INSTANTIATE_TEST_SUITE_P(AroundBoundaries, FileSizeTest,
                         ::testing::Values(1, 55, 56, 63, 64, 65, 111, 112, 127, 128, 129, 1023,
                                           1024, 1025, kPiece - 1, kPiece, kPiece + 1,
                                           3 * kPiece + 777));

TEST(FileContent, LineEndsZerosAndEndOfFileMarksAreHashedAsTheyAre) {
  static const char kContent[] = "text\r\nline\nreturn\rzero\0\0eof\x1a after the mark\x1a\r\n";
  const std::string bytes(kContent, sizeof kContent - 1);
  TempFolder folder;
  EXPECT_EQ(FileDigests(folder.AddFile(L"binary.txt", bytes)), InMemoryDigests(bytes));
}

TEST(FileContent, SuccessReplacesWhateverTheListsHeld) {
  TempFolder folder;
  const std::wstring path = folder.AddFile(L"abc.txt", "abc");
  std::vector<std::wstring> names(20, L"old name");
  std::vector<std::wstring> digests(3, L"old digest");

  ASSERT_TRUE(ComputeDigests(path, names, digests));
  EXPECT_EQ(names.size(), 11u);
  EXPECT_EQ(digests, InMemoryDigests("abc"));

  // The same two lists serve the next file.
  ASSERT_TRUE(ComputeDigests(folder.AddFile(L"empty.txt", ""), names, digests));
  EXPECT_EQ(names.size(), 11u);
  EXPECT_EQ(digests, InMemoryDigests(""));
}

// A read stopped between pieces computes nothing and leaves the lists alone;
// one that is never stopped is not told apart from a file that is unreadable.
TEST(FileContent, AStoppedReadLeavesTheListsAsTheyWere) {
  TempFolder folder;
  const std::string bytes = MixedBytes(3 * LargePieceChannelSwitch::kPieceSize);
  const std::wstring path = folder.AddFile(L"three pieces.bin", bytes);
  std::vector<std::wstring> names{L"old name"};
  std::vector<std::wstring> digests{L"old digest"};

  RecordedProgress stopsAtOnce(1);
  EXPECT_EQ(ComputeDigests(path, names, digests, stopsAtOnce), DigestOutcome::kStopped);
  EXPECT_EQ(stopsAtOnce.reports, std::vector<std::uint64_t>{LargePieceChannelSwitch::kPieceSize});
  RecordedProgress stopsAtTheLastPiece(bytes.size());
  EXPECT_EQ(ComputeDigests(path, names, digests, stopsAtTheLastPiece), DigestOutcome::kStopped);
  EXPECT_EQ(names, std::vector<std::wstring>{L"old name"});
  EXPECT_EQ(digests, std::vector<std::wstring>{L"old digest"});

  RecordedProgress neverAsked;
  EXPECT_EQ(ComputeDigests(folder.PathOf(L"missing.bin"), names, digests, neverAsked),
            DigestOutcome::kUnreadable);
  EXPECT_TRUE(neverAsked.reports.empty());
  EXPECT_EQ(digests, std::vector<std::wstring>{L"old digest"});
}

}  // namespace
}  // namespace tessavel::testing
