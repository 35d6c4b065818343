// The clipboard text and the summary text of the checksum command, laid out
// for lists of every length, from files whose digests the standards publish.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testing/temp_folder.h"
#include "report/checksum_report.h"

namespace tessavel::testing {
namespace {

// The digest lines of "abc" and of the empty message, from the published
// vectors of each algorithm: whole for the clipboard, shortened for the summary.
const std::vector<std::wstring> kAbcFullLines = {
    L"MD5: 900150983CD24FB0D6963F7D28E17F72",
    L"RIPEMD-128: C14A12199C66E4BA84636B0F69144C77",
    L"RIPEMD-160: 8EB208F7E05D987A9B044A8E98C6B087F15A0BFC",
    L"RIPEMD-256: AFBD6E228B9D8CBBCEF5CA2D03E6DBA10AC0BC7DCBE4680E1E42D2E975459B65",
    L"RIPEMD-320: DE4C01B3054F8930A79D09AE738E92301E5A1708"
    L"5BEFFDC1B8D116713E74F82FA942D64CDBC4682D",
    L"SHA-1: A9993E364706816ABA3E25717850C26C9CD0D89D",
    L"SHA-224: 23097D223405D8228642A477BDA255B32AADBCE4BDA0B3F7E36C9DA7",
    L"SHA-256: BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD",
    L"SHA-384: CB00753F45A35E8BB5A03D699AC65007272C32AB0EDED163"
    L"1A8B605A43FF5BED8086072BA1E7CC2358BAECA134C825A7",
    L"SHA-512: DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A"
    L"2192992A274FC1A836BA3C23A3FEEBBD454D4423643CE80E2A9AC94FA54CA49F",
    L"Whirlpool: 4E2448A4C6F486BB16B6562C73B4020BF3043E3A731BCE721AE1B303D97E6D4C"
    L"7181EEBDB6C57E277D0E34957114CBD6C797FC9D95D8B582D225292076D4EEF5",
};
const std::vector<std::wstring> kAbcShortLines = {
    L" MD5: 900150983CD24FB0D6963F7D28E17F72",
    L" RIPEMD-128: C14A12199C66E4BA84636B0F69144C77",
    L" RIPEMD-160: 8EB208F7E05D987A...98C6B087F15A0BFC",
    L" RIPEMD-256: AFBD6E228B9D8CBB...1E42D2E975459B65",
    L" RIPEMD-320: DE4C01B3054F8930...A942D64CDBC4682D",
    L" SHA-1: A9993E364706816A...7850C26C9CD0D89D",
    L" SHA-224: 23097D223405D822...BDA0B3F7E36C9DA7",
    L" SHA-256: BA7816BF8F01CFEA...B410FF61F20015AD",
    L" SHA-384: CB00753F45A35E8B...58BAECA134C825A7",
    L" SHA-512: DDAF35A193617ABA...2A9AC94FA54CA49F",
    L" Whirlpool: 4E2448A4C6F486BB...D225292076D4EEF5",
};
const std::vector<std::wstring> kEmptyFullLines = {
    L"MD5: D41D8CD98F00B204E9800998ECF8427E",
    L"RIPEMD-128: CDF26213A150DC3ECB610F18F6B38B46",
    L"RIPEMD-160: 9C1185A5C5E9FC54612808977EE8F548B2258D31",
    L"RIPEMD-256: 02BA4C4E5F8ECD1877FC52D64D30E37A2D9774FB1E5D026380AE0168E3C5522D",
    L"RIPEMD-320: 22D65D5661536CDC75C1FDF5C6DE7B41B9F27325"
    L"EBC61E8557177D705A0EC880151C3A32A00899B8",
    L"SHA-1: DA39A3EE5E6B4B0D3255BFEF95601890AFD80709",
    L"SHA-224: D14A028C2A3A2BC9476102BB288234C415A2B01F828EA62AC5B3E42F",
    L"SHA-256: E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855",
    L"SHA-384: 38B060A751AC96384CD9327EB1B1E36A21FDB71114BE0743"
    L"4C0CC7BF63F6E1DA274EDEBFE76F65FBD51AD2F14898B95B",
    L"SHA-512: CF83E1357EEFB8BDF1542850D66D8007D620E4050B5715DC83F4A921D36CE9CE"
    L"47D0D13C5D85F2B0FF8318D2877EEC2F63B931BD47417A81A538327AF927DA3E",
    L"Whirlpool: 19FA61D75522A4669B44E39C1D2E1726C530232130D407F89AFEE0964997F7A7"
    L"3E83BE698B288FEBCF88E3E03C4F0757EA8964E59B63D93708B138CC42A66EB3",
};
const std::vector<std::wstring> kEmptyShortLines = {
    L" MD5: D41D8CD98F00B204E9800998ECF8427E",
    L" RIPEMD-128: CDF26213A150DC3ECB610F18F6B38B46",
    L" RIPEMD-160: 9C1185A5C5E9FC54...7EE8F548B2258D31",
    L" RIPEMD-256: 02BA4C4E5F8ECD18...80AE0168E3C5522D",
    L" RIPEMD-320: 22D65D5661536CDC...151C3A32A00899B8",
    L" SHA-1: DA39A3EE5E6B4B0D...95601890AFD80709",
    L" SHA-224: D14A028C2A3A2BC9...828EA62AC5B3E42F",
    L" SHA-256: E3B0C44298FC1C14...A495991B7852B855",
    L" SHA-384: 38B060A751AC9638...D51AD2F14898B95B",
    L" SHA-512: CF83E1357EEFB8BD...A538327AF927DA3E",
    L" Whirlpool: 19FA61D75522A466...08B138CC42A66EB3",
};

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
