// File names outside the ANSI code page and paths beyond MAX_PATH reach the
// file they name; the narrow conversion keeps one character per code unit.
#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include "digest/compute_digests.h"
#include "testing/temp_folder.h"
#include "testing/write_file.h"

namespace tessavel::testing {
namespace {

// The published MD5 and SHA-256 of "abc" (rows 1 and 8 of the digest table).
const std::wstring kMd5OfAbc = L"900150983CD24FB0D6963F7D28E17F72";
const std::wstring kSha256OfAbc =
    L"BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";

void ExpectDigestsOfAbc(const std::wstring& path) {
  std::vector<std::wstring> names;
  std::vector<std::wstring> digests;
  ASSERT_TRUE(ComputeDigests(path, names, digests));
  EXPECT_EQ(digests[0], kMd5OfAbc);
  EXPECT_EQ(digests[7], kSha256OfAbc);
}

const wchar_t kIdeographs[] = L"\u6F22\u5B57";  // two CJK ideographs
const wchar_t kBeyondThePlane[] = L"\U0001D11E";  // musical G clef, outside the BMP
// Two UTF-16 code units on Windows; one unit where wchar_t is 32 bits wide.
const std::size_t kUnitsBeyondThePlane = std::wcslen(kBeyondThePlane);

TEST(NarrowString, AsciiStaysAsItIs) {
  const std::wstring path = L"C:\\Users\\Public\\Report 2024 (final).txt";
  EXPECT_EQ(NarrowString(path), "C:\\Users\\Public\\Report 2024 (final).txt");
}

TEST(NarrowString, EveryUnitWithoutNarrowFormBecomesOneUnderscore) {
  EXPECT_EQ(NarrowString(std::wstring(L"a") + kIdeographs + L"b.txt"), "a__b.txt");
  EXPECT_EQ(NarrowString(std::wstring(L"x") + kBeyondThePlane + L"y"),
            "x" + std::string(kUnitsBeyondThePlane, '_') + "y");
  EXPECT_EQ(NarrowString(L""), "");
}

TEST(WidenString, KeepsEveryAsciiCode) {
  EXPECT_EQ(WidenString("RIPEMD-160: 0123456789ABCDEF"), L"RIPEMD-160: 0123456789ABCDEF");
  EXPECT_EQ(WidenString(""), L"");
}

// A file whose name the narrow conversion would turn into "__.txt" sits beside
// the selected one: the digests must be those of the file selected.
TEST(FileName, IdeographsOpenTheFileTheyName) {
  TempFolder folder;
  folder.AddFile(L"__.txt", "a");
  ExpectDigestsOfAbc(folder.AddFile(std::wstring(kIdeographs) + L".txt", "abc"));
}

TEST(FileName, CharacterBeyondTheBasicPlaneOpensTheFileItNames) {
  TempFolder folder;
  folder.AddFile(std::wstring(kUnitsBeyondThePlane, L'_') + L".txt", "a");
  ExpectDigestsOfAbc(folder.AddFile(std::wstring(kBeyondThePlane) + L".txt", "abc"));
}

// Folders nested until the file's full path passes MAX_PATH (260).
TEST(FileName, PathLongerThanMaxPathOpens) {
  TempFolder folder;
  std::wstring path = folder.path();
  while (path.size() < 300) {
    path += L"\\folder with a fairly long name";
  }
#ifdef _WIN32
  // Made through the \\?\ form, which CreateDirectoryW takes beyond MAX_PATH.
  std::wstring made = L"\\\\?\\" + folder.path();
  for (std::size_t at = folder.path().size(); at < path.size();) {
    const std::size_t next = path.find(L'\\', at + 1);
    made += path.substr(at, next - at);
    ASSERT_TRUE(CreateDirectoryW(made.c_str(), nullptr)) << GetLastError();
    at = next;
  }
  path += L"\\abc.txt";
  WriteFile(std::filesystem::path(L"\\\\?\\" + path), "abc");
#else
  std::replace(path.begin(), path.end(), L'\\', L'/');
  std::filesystem::create_directories(path);
  path += L"/abc.txt";
  WriteFile(path, "abc");
#endif
  ASSERT_GT(path.size(), 260u);
  ExpectDigestsOfAbc(path);
}

}  // namespace
}  // namespace tessavel::testing
