// The clipboard text and the summary text of the checksum command, laid out
// for lists of every length, from files whose digests the standards publish.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "report/checksum_report.h"
#include "testing/report_lines.h"
#include "testing/temp_folder.h"

namespace tessavel::testing {
namespace {

const std::wstring kCrLf = L"\r\n";
const std::wstring kHeader = L"The following was placed on the Windows Clipboard:\r\n\r\n";

std::wstring Lines(const std::vector<std::wstring>& lines) {
  std::wstring text;
  for (const std::wstring& line : lines) {
    text += line + kCrLf;
  }
  return text;
}

std::wstring Block(const std::wstring& name, const std::vector<std::wstring>& lines) {
  return name + kCrLf + Lines(lines);
}

std::size_t LineCount(const std::wstring& text) {
  std::size_t count = 0;
  for (std::size_t at = text.find(kCrLf); at != std::wstring::npos; at = text.find(kCrLf, at + 2)) {
    ++count;
  }
  return count;
}

// Every line of a text ends with CR LF, and CR and LF stand nowhere else.
void ExpectCrLfLines(const std::wstring& text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == L'\r') {
      EXPECT_TRUE(at + 1 < text.size() && text[at + 1] == L'\n') << "lone CR at " << at;
    } else if (text[at] == L'\n') {
      EXPECT_TRUE(at > 0 && text[at - 1] == L'\r') << "lone LF at " << at;
    }
  }
  EXPECT_TRUE(text.empty() || text.compare(text.size() - 2, 2, kCrLf) == 0);
  EXPECT_EQ(text.find(L'\0'), std::wstring::npos);
}

class ChecksumReportTest : public ::testing::Test {
 protected:
  // A path whose last backslash stands just before `name`. On Windows that is
  // the file `name` in `folder`; elsewhere the backslash belongs to the file's
  // own name, which serves the report just as well.
  std::wstring WriteFile(const std::wstring& folder, const std::wstring& name,
                         const std::string& bytes) {
#ifdef _WIN32
    m_temp.AddFolder(folder);
#endif
    return m_temp.AddFile(folder + L"\\" + name, bytes);
  }
  std::wstring Abc(const std::wstring& name) { return WriteFile(L"files", name, "abc"); }
  std::wstring Empty(const std::wstring& name) { return WriteFile(L"files", name, ""); }
  std::wstring Missing(const std::wstring& name) { return m_temp.PathOf(L"gone") + L"\\" + name; }

  ChecksumReport Build(const std::vector<std::wstring>& files) {
    ChecksumReport report = BuildChecksumReport(files);
    ExpectCrLfLines(report.clipboardText);
    ExpectCrLfLines(report.summaryText);
    return report;
  }

  TempFolder m_temp;
};

TEST_F(ChecksumReportTest, NoFiles) {
  const ChecksumReport report = Build({});
  EXPECT_EQ(report.clipboardText, L"");
  EXPECT_EQ(report.summaryText, kHeader);
}

TEST_F(ChecksumReportTest, OneFile) {
  const ChecksumReport report = Build({Abc(L"abc.txt")});
  EXPECT_EQ(report.clipboardText, Block(L"abc.txt", kAbcFullLines));
  EXPECT_EQ(report.summaryText, kHeader + Block(L"abc.txt", kAbcShortLines));
  EXPECT_EQ(LineCount(report.clipboardText), 12u);
  EXPECT_EQ(LineCount(report.summaryText), 14u);
}

// Two files of one name in two folders: two name lines that read the same, in list order.
TEST_F(ChecksumReportTest, TwoFilesAreSeparatedByOneEmptyLineInBothTexts) {
  const ChecksumReport report =
      Build({WriteFile(L"first", L"same.txt", "abc"), WriteFile(L"second", L"same.txt", "")});
  EXPECT_EQ(report.clipboardText,
            Block(L"same.txt", kAbcFullLines) + kCrLf + Block(L"same.txt", kEmptyFullLines));
  EXPECT_EQ(report.summaryText, kHeader + Block(L"same.txt", kAbcShortLines) + kCrLf +
                                    Block(L"same.txt", kEmptyShortLines));
  EXPECT_EQ(LineCount(report.clipboardText), 25u);
  EXPECT_EQ(LineCount(report.summaryText), 27u);
}

TEST_F(ChecksumReportTest, FromTheThirdFileTheSummaryNamesFilesOnly) {
  const ChecksumReport report =
      Build({Abc(L"1.txt"), Empty(L"2.txt"), Abc(L"3.txt"), Empty(L"4.txt")});
  EXPECT_EQ(report.clipboardText,
            Block(L"1.txt", kAbcFullLines) + kCrLf + Block(L"2.txt", kEmptyFullLines) + kCrLf +
                Block(L"3.txt", kAbcFullLines) + kCrLf + Block(L"4.txt", kEmptyFullLines));
  EXPECT_EQ(report.summaryText, kHeader + Block(L"1.txt", kAbcShortLines) +
                                    Block(L"2.txt", kEmptyShortLines) + Block(L"3.txt", {L" ..."}) +
                                    Block(L"4.txt", {L" ..."}));
  EXPECT_EQ(LineCount(report.clipboardText), 51u);
  EXPECT_EQ(LineCount(report.summaryText), 30u);
}

TEST_F(ChecksumReportTest, ThreeFiles) {
  const ChecksumReport report = Build({Abc(L"a.txt"), Abc(L"b.txt"), Empty(L"c.txt")});
  EXPECT_EQ(LineCount(report.clipboardText), 38u);
  EXPECT_EQ(report.summaryText, kHeader + Block(L"a.txt", kAbcShortLines) +
                                    Block(L"b.txt", kAbcShortLines) + Block(L"c.txt", {L" ..."}));
  EXPECT_EQ(LineCount(report.summaryText), 28u);
}

// A file that cannot be read says so under its own name, wherever it stands,
// and never shows the digests of the file before it.
TEST_F(ChecksumReportTest, UnreadableFileAtEveryPosition) {
  const std::wstring unreadable = L"The file could not be read.";
  const std::wstring unreadableShort = L" The file could not be read.";
  {
    SCOPED_TRACE("first of three");
    const ChecksumReport report = Build({Missing(L"x.txt"), Abc(L"b.txt"), Empty(L"c.txt")});
    EXPECT_EQ(report.clipboardText, Block(L"x.txt", {unreadable}) + kCrLf +
                                        Block(L"b.txt", kAbcFullLines) + kCrLf +
                                        Block(L"c.txt", kEmptyFullLines));
    EXPECT_EQ(report.summaryText, kHeader + Block(L"x.txt", {unreadableShort}) +
                                      Block(L"b.txt", kAbcShortLines) +
                                      Block(L"c.txt", {L" ..."}));
  }
  {
    SCOPED_TRACE("second of two");
    const ChecksumReport report = Build({Abc(L"a.txt"), Missing(L"x.txt")});
    EXPECT_EQ(report.clipboardText,
              Block(L"a.txt", kAbcFullLines) + kCrLf + Block(L"x.txt", {unreadable}));
    EXPECT_EQ(report.summaryText, kHeader + Block(L"a.txt", kAbcShortLines) + kCrLf +
                                      Block(L"x.txt", {unreadableShort}));
  }
  {
    SCOPED_TRACE("third of four");
    const ChecksumReport report =
        Build({Abc(L"a.txt"), Empty(L"b.txt"), Missing(L"x.txt"), Abc(L"d.txt")});
    EXPECT_EQ(report.clipboardText,
              Block(L"a.txt", kAbcFullLines) + kCrLf + Block(L"b.txt", kEmptyFullLines) + kCrLf +
                  Block(L"x.txt", {unreadable}) + kCrLf + Block(L"d.txt", kAbcFullLines));
    EXPECT_EQ(report.summaryText, kHeader + Block(L"a.txt", kAbcShortLines) +
                                      Block(L"b.txt", kEmptyShortLines) +
                                      Block(L"x.txt", {unreadableShort}) +
                                      Block(L"d.txt", {L" ..."}));
  }
}

// What the report computed comes back with it, file by file in list order,
// beside the same texts: the download check compares against it.
TEST_F(ChecksumReportTest, HandsBackWhatItComputed) {
  const std::vector<std::wstring> files = {Missing(L"x.txt"), Abc(L"a.txt"), Empty(L"b.txt")};
  ComputedDigests computed;
  computed.names = {L"left over"};
  const ChecksumReport report = BuildChecksumReport(files, computed);
  const ChecksumReport plain = BuildChecksumReport(files);
  EXPECT_EQ(report.clipboardText, plain.clipboardText);
  EXPECT_EQ(report.summaryText, plain.summaryText);

  // "NAME: DIGITS" lines as the names and the digests apart.
  std::vector<std::wstring> names;
  std::vector<std::wstring> abcDigests;
  std::vector<std::wstring> emptyDigests;
  for (std::size_t i = 0; i < kAbcFullLines.size(); ++i) {
    const std::size_t colon = kAbcFullLines[i].find(L": ");
    names.push_back(kAbcFullLines[i].substr(0, colon));
    abcDigests.push_back(kAbcFullLines[i].substr(colon + 2));
    emptyDigests.push_back(kEmptyFullLines[i].substr(kEmptyFullLines[i].find(L": ") + 2));
  }
  EXPECT_EQ(computed.names, names);
  ASSERT_EQ(computed.digests.size(), 3u);
  EXPECT_TRUE(computed.digests[0].empty());
  EXPECT_EQ(computed.digests[1], abcDigests);
  EXPECT_EQ(computed.digests[2], emptyDigests);

  BuildChecksumReport({Missing(L"y.txt")}, computed);
  EXPECT_TRUE(computed.names.empty());
  EXPECT_EQ(computed.digests, std::vector<std::vector<std::wstring>>(1));
}

// Tells of each file before reading it and of its pieces while it is read;
// answers false from the start of file `stopAt` on.
class RecordedReportProgress final : public ReportProgress {
 public:
  explicit RecordedReportProgress(std::size_t stopAt = SIZE_MAX) : m_stopAt(stopAt) {}
  bool StartingFile(std::size_t index) noexcept override {
    events.push_back(L"file " + std::to_wstring(index));
    return index < m_stopAt;
  }
  bool ContinueReading(std::uint64_t bytesRead) noexcept override {
    events.push_back(std::to_wstring(bytesRead) + L" bytes");
    return true;
  }
  std::vector<std::wstring> events;

 private:
  std::size_t m_stopAt;
};

// With progress the report is the same; stopped, it is none, and what it had
// computed is gone with it.
TEST_F(ChecksumReportTest, ProgressIsToldOfEveryFileAndCanStopTheReport) {
  const std::vector<std::wstring> files = {Abc(L"a.txt"), Missing(L"x.txt"), Empty(L"b.txt")};
  ComputedDigests computed;
  RecordedReportProgress toTheEnd;
  const std::optional<ChecksumReport> report = BuildChecksumReport(files, computed, toTheEnd);
  ASSERT_TRUE(report);
  const ChecksumReport plain = BuildChecksumReport(files);
  EXPECT_EQ(report->clipboardText, plain.clipboardText);
  EXPECT_EQ(report->summaryText, plain.summaryText);
  EXPECT_EQ(computed.digests.size(), 3u);
  // The missing file has no piece, the empty one none either.
  EXPECT_EQ(toTheEnd.events, (std::vector<std::wstring>{L"file 0", L"3 bytes", L"file 1", L"file 2"}));

  RecordedReportProgress stopsAtTheSecond(1);
  EXPECT_FALSE(BuildChecksumReport(files, computed, stopsAtTheSecond));
  EXPECT_EQ(stopsAtTheSecond.events, (std::vector<std::wstring>{L"file 0", L"3 bytes", L"file 1"}));
  EXPECT_TRUE(computed.names.empty());
  EXPECT_TRUE(computed.digests.empty());
}

TEST_F(ChecksumReportTest, RefusedClipboardChangesOnlyTheFirstLine) {
  ChecksumReport report = Build({Abc(L"abc.txt")});
  MarkClipboardRefused(report.summaryText);
  EXPECT_EQ(report.summaryText,
            L"The following could not be placed on the Windows Clipboard:\r\n\r\n" +
                Block(L"abc.txt", kAbcShortLines));

  std::wstring noFiles = BuildChecksumReport({}).summaryText;
  MarkClipboardRefused(noFiles);
  EXPECT_EQ(noFiles, L"The following could not be placed on the Windows Clipboard:\r\n\r\n");
}

TEST(AbbreviateDigest, ShortensOnlyWhatShorteningMakesShorter) {
  const std::wstring digits35 = L"0123456789ABCDEF" L"XYZ" L"FEDCBA9876543210";
  const std::wstring digits36 = L"0123456789ABCDEF" L"WXYZ" L"FEDCBA9876543210";
  EXPECT_EQ(AbbreviateDigest(L""), L"");
  EXPECT_EQ(AbbreviateDigest(L"D41D8CD98F00B204E9800998ECF8427E"),
            L"D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(AbbreviateDigest(digits35), digits35);
  EXPECT_EQ(AbbreviateDigest(digits36), L"0123456789ABCDEF...FEDCBA9876543210");
  EXPECT_EQ(AbbreviateDigest(digits36).size(), 35u);
  EXPECT_EQ(AbbreviateDigest(L"A9993E364706816ABA3E25717850C26C9CD0D89D"),
            L"A9993E364706816A...7850C26C9CD0D89D");
}

TEST(GetFileName, OnlyTheLastBackslashSplits) {
  struct Case {
    std::wstring path;
    std::wstring name;
  };
  const std::vector<Case> cases = {
      {L"C:\\Users\\Public\\report.txt", L"report.txt"},
      {L"report.txt", L"report.txt"},
      {L"C:\\Users\\Public\\", L""},
      {L"\\\\server\\share\\folder\\report.txt", L"report.txt"},
      {L"C:\\Users\\Public/Documents/report.txt", L"Public/Documents/report.txt"},
      {L"C:report.txt", L"C:report.txt"},
      {L"", L""},
  };
  for (const Case& row : cases) {
    EXPECT_EQ(GetFileName(row.path), row.name) << std::string(row.path.begin(), row.path.end());
  }
}

}  // namespace
}  // namespace tessavel::testing
