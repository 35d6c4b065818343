// The check against lists that coreutils, shasum, rhash, openssl and b2sum
// wrote, and the sites' and Windows' tools' layouts around their digests (a
// CTest fixture makes them: make_checksum_lists.sh), read as a selected list
// file's bytes or as clipboard text, over files whose digests the standards
// publish.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "check/ascii_case.h"
#include "check/download_check.h"
#include "testing/published_computed_digests.h"
#include "testing/published_vectors.h"
#include "testing/read_file.h"

namespace tessavel::testing {
namespace {

using SelectedFile = PublishedFile;

// The digests follow from the contents written in the row, "abc" or nothing, so those contents
// decide whether a file matches its list.
ComputedDigests ComputedFor(const std::vector<SelectedFile>& files) { return PublishedComputedDigests(files); }

// ASCII folding keeps within what SelectedFileIndex asks of its comparison, which may fold at most
// the case of each code unit.
bool NamesEqualIgnoringCase(std::wstring_view a, std::wstring_view b) { return EqualsIgnoringAsciiCase(a, b); }

// A list the fixture made, decoded as a selected list file is.
std::wstring ListText(const std::string& name) {
  const std::string bytes = ReadFileBytes("lists/" + name);
  // EXPECT, because a fatal ASSERT can stand only in a function that returns void. The message
  // names the list, as a missing one would otherwise show up only as a wrong paragraph.
  EXPECT_FALSE(bytes.empty()) << "the fixture made no lists/" << name;
  const std::optional<std::wstring> text = DecodeListText(bytes);
  EXPECT_TRUE(text) << name << " is not text";
  // An undecodable list goes on as empty text: value() would throw and end the test before the
  // rows that follow.
  return text.value_or(L"");
}

// One row: the files selected, the lists they are checked against and what the check must say.
// Paths are made from `files` and sources from the two lists of names, and nothing ties them
// together, so a selected list has to be entered twice: in `files` through List() and by its name
// in `selectedLists`.
struct ListCase {
  const char* label;
  std::vector<SelectedFile> files;
  // Each is a clipboard text of its own, and all of them come before the selected lists.
  std::vector<std::string> clipboardLists;  // read as the clipboard's text
  std::vector<std::string> selectedLists;   // selected, in C:\dl, in this order
  // The whole text expected, with CR LF line ends and an empty line ahead of each source's
  // paragraph; empty when the check is to say nothing.
  std::wstring paragraphs;
  // True in the rows with a DIFFERS line and in the one whose clipboard list names none of the
  // selected files. A selected list that names none of them says nothing and does not warn.
  bool warns;
};

// The second value is the file's contents, not a digest.
const SelectedFile kAbc{L"C:\\dl\\abc.txt", "abc"};
const SelectedFile kEmpty{L"C:\\dl\\empty.txt", ""};
// Empty now, while the lists that name it hold the digest of other contents, so it comes out as
// DIFFERS.
const SelectedFile kChanged{L"C:\\dl\\changed.txt", ""};
// Spaces and a letter outside ASCII show that a line's name is kept whole and decoded properly.
const SelectedFile kNonAscii{L"C:\\dl\\x y \u00FC.txt", "abc"};
// Two files of one name with different contents, so that a check that confused their folders would
// report a difference instead of a match.
const SelectedFile kNewAbc{L"C:\\dl\\new\\abc.txt", "abc"};
const SelectedFile kOldAbc{L"C:\\dl\\old\\abc.txt", ""};

// A selected list takes part in `files` as a path without contents; its text comes from ListText.
SelectedFile List(const wchar_t* name) { return {std::wstring(L"C:\\dl\\") + name, std::nullopt}; }

// How to read the algorithms in the expected text: "or" stands between those that one digest
// leaves open, a comma between those of several digests of one file. 64 untagged digits from the
// clipboard fit RIPEMD-256 and SHA-256, so a match names the one that agreed, SHA-256, while a
// difference has to name both. 40 digits do the same for RIPEMD-160 and SHA-1. A tag on the line
// or the name of a selected list settles the algorithm beforehand.
std::vector<ListCase> Cases() {
  // The lines of a paragraph stand in the order of the row's files, and entries for files not
  // selected are passed over: tagged.sha512 names empty.txt too, yet the row that selects abc.txt
  // alone reports just that. Where Get-FileHash cut the Path short, the digest is expected to
  // count as one digest without a name, found in abc.txt although empty.txt is selected first.
  // BLAKE2b digests are as long as SHA-512's, so reading b2sums.txt as a list would report
  // unchanged files as different.
  return {
      {"md5sum's list beside its files, one changed since", {kAbc, kEmpty, kChanged, List(L"MD5SUMS")}, {},
       {"MD5SUMS"},
       L"\r\nChecked against MD5SUMS:\r\n abc.txt: matches (MD5)\r\n empty.txt: matches (MD5)\r\n"
       L" changed.txt: DIFFERS (MD5)\r\n",
       true},
      {"sha256sum's lines copied from a site", {kAbc, kChanged, kNonAscii}, {"SHA256SUMS"}, {},
       L"\r\nChecked against the clipboard:\r\n abc.txt: matches (SHA-256)\r\n"
       L" changed.txt: DIFFERS (RIPEMD-256 or SHA-256)\r\n x y \u00FC.txt: matches (SHA-256)\r\n",
       true},
      {"the same list saved with CR LF and a mark, and in UTF-16",
       {kAbc, kEmpty, List(L"bom-crlf.sha256"), List(L"utf16.sha256")}, {}, {"bom-crlf.sha256", "utf16.sha256"},
       L"\r\nChecked against bom-crlf.sha256:\r\n abc.txt: matches (SHA-256)\r\n empty.txt: matches (SHA-256)\r\n"
       L"\r\nChecked against utf16.sha256:\r\n abc.txt: matches (SHA-256)\r\n empty.txt: matches (SHA-256)\r\n",
       false},
      {"a list of each of coreutils' tools",
       {kAbc, List(L"SHA1SUMS"), List(L"abc.txt.sha224"), List(L"binary.sha256"), List(L"SHA384SUMS"),
        List(L"tagged.sha512")},
       {}, {"SHA1SUMS", "abc.txt.sha224", "binary.sha256", "SHA384SUMS", "tagged.sha512"},
       L"\r\nChecked against SHA1SUMS:\r\n abc.txt: matches (SHA-1)\r\n"
       L"\r\nChecked against abc.txt.sha224:\r\n abc.txt: matches (SHA-224)\r\n"
       L"\r\nChecked against binary.sha256:\r\n abc.txt: matches (SHA-256)\r\n"
       L"\r\nChecked against SHA384SUMS:\r\n abc.txt: matches (SHA-384)\r\n"
       L"\r\nChecked against tagged.sha512:\r\n abc.txt: matches (SHA-512)\r\n",
       false},
      {"tagged lines of sha512sum and shasum on the clipboard", {kEmpty, kAbc}, {"tagged.sha512"}, {},
       L"\r\nChecked against the clipboard:\r\n empty.txt: matches (SHA-512)\r\n abc.txt: matches (SHA-512)\r\n",
       false},
      {"shasum's tagged line", {kAbc}, {"shasum-tagged.sha1"}, {},
       L"\r\nChecked against the clipboard:\r\n abc.txt: matches (SHA-1)\r\n", false},
      {"rhash's RIPEMD-160 and Whirlpool, plain and in BSD's form", {kAbc, kEmpty},
       {"ripemd160.txt", "whirlpool.txt", "bsd.txt"}, {},
       L"\r\nChecked against the clipboard:\r\n abc.txt: matches (RIPEMD-160)\r\n empty.txt: matches (RIPEMD-160)\r\n"
       L"\r\nChecked against the clipboard:\r\n abc.txt: matches (Whirlpool)\r\n empty.txt: matches (Whirlpool)\r\n"
       L"\r\nChecked against the clipboard:\r\n abc.txt: matches (RIPEMD-160, Whirlpool)\r\n",
       false},
      {"rhash's lists against files changed since", {{L"C:\\dl\\abc.txt", ""}, {L"C:\\dl\\empty.txt", "abc"}},
       {"ripemd160.txt"}, {},
       L"\r\nChecked against the clipboard:\r\n abc.txt: DIFFERS (RIPEMD-160 or SHA-1)\r\n"
       L" empty.txt: DIFFERS (RIPEMD-160 or SHA-1)\r\n",
       true},
      {"two files of one name, told apart by the list's folders", {kNewAbc, kOldAbc, List(L"folders.sha256")}, {},
       {"folders.sha256"},
       L"\r\nChecked against folders.sha256:\r\n abc.txt: matches (SHA-256)\r\n abc.txt: matches (SHA-256)\r\n", false},
      {"coreutils' escaped lines, a backslash between folder and name", {kNewAbc, kOldAbc},
       {"escaped.sha256", "escaped-tagged.sha256"}, {},
       L"\r\nChecked against the clipboard:\r\n abc.txt: matches (SHA-256)\r\n"
       L"\r\nChecked against the clipboard:\r\n abc.txt: matches (SHA-256)\r\n",
       false},
      {"a list naming no selected file", {{L"C:\\dl\\other.txt", "abc"}}, {"MD5SUMS"}, {},
       L"\r\nChecked against the clipboard:\r\n none of the selected files is in the list\r\n", true},
      {"the names sites give sha256sum's list", {kAbc, kEmpty, List(L"SHASUMS256.txt"),
        List(L"terraform_1.0_SHA256SUMS"), List(L"checksums.txt")},
       {}, {"SHASUMS256.txt", "terraform_1.0_SHA256SUMS", "checksums.txt"},
       L"\r\nChecked against SHASUMS256.txt:\r\n abc.txt: matches (SHA-256)\r\n empty.txt: matches (SHA-256)\r\n"
       L"\r\nChecked against terraform_1.0_SHA256SUMS:\r\n abc.txt: matches (SHA-256)\r\n"
       L" empty.txt: matches (SHA-256)\r\n"
       L"\r\nChecked against checksums.txt:\r\n abc.txt: matches (SHA-256)\r\n empty.txt: matches (SHA-256)\r\n",
       false},
      {"openssl dgst's lines", {kAbc, kEmpty, List(L"openssl_SHA256SUMS")}, {"openssl-sha512.txt"},
       {"openssl_SHA256SUMS"},
       L"\r\nChecked against the clipboard:\r\n abc.txt: matches (SHA-512)\r\n"
       L"\r\nChecked against openssl_SHA256SUMS:\r\n abc.txt: matches (MD5, RIPEMD-160, SHA-256)\r\n"
       L" empty.txt: matches (SHA-256)\r\n",
       false},
      {"b2sum's list is only hashed, never read as SHA-512's", {kAbc, kEmpty, List(L"b2sums.txt")}, {},
       {"b2sums.txt"}, L"", false},
      {"a clear-signed list with comments", {kAbc, kChanged, List(L"Fedora-40-x86_64-CHECKSUM")}, {},
       {"Fedora-40-x86_64-CHECKSUM"},
       L"\r\nChecked against Fedora-40-x86_64-CHECKSUM:\r\n abc.txt: matches (SHA-256)\r\n", false},
      {"a sidecar holding its file's digest alone", {kAbc, List(L"abc.txt.sha256")}, {}, {"abc.txt.sha256"},
       L"\r\nChecked against abc.txt.sha256:\r\n abc.txt: matches (SHA-256)\r\n", false},
      {"a sidecar of a file not selected", {kEmpty, List(L"abc.txt.sha256")}, {}, {"abc.txt.sha256"}, L"", false},
      {"certutil's output, as Windows 10 and as older Windows print it", {kAbc, kEmpty},
       {"certutil.txt", "certutil-spaced.txt"}, {},
       L"\r\nChecked against the clipboard:\r\n abc.txt: matches (SHA-256)\r\n"
       L"\r\nChecked against the clipboard:\r\n empty.txt: matches (MD5)\r\n",
       false},
      {"Get-FileHash's table and list", {kAbc, kEmpty}, {"get-filehash-table.txt", "get-filehash-list.txt"}, {},
       L"\r\nChecked against the clipboard:\r\n abc.txt: matches (SHA-256)\r\n empty.txt: matches (SHA-256)\r\n"
       L"\r\nChecked against the clipboard:\r\n abc.txt: matches (SHA-256)\r\n empty.txt: matches (SHA-256)\r\n",
       false},
      {"Get-FileHash's table with its Path cut short", {kEmpty, kAbc},
       {"get-filehash-cut.txt", "get-filehash-cut-ps7.txt"}, {},
       L"\r\nClipboard digest matches: SHA-256 of abc.txt\r\n\r\nClipboard digest matches: SHA-256 of abc.txt\r\n",
       false},
      {"sha256: in both cases, and a digest between a no-break space and a byte order mark", {kAbc},
       {"github.txt", "oci-upper.txt", "web-page.txt"}, {},
       L"\r\nClipboard digest matches: SHA-256 of abc.txt\r\n\r\nClipboard digest matches: SHA-256 of abc.txt\r\n"
       L"\r\nClipboard digest matches: SHA-256 of abc.txt\r\n",
       false},
      {"a list file alone", {List(L"SHA256SUMS")}, {}, {"SHA256SUMS"}, L"", false},
      {"a list file beside files it does not name", {List(L"SHA256SUMS"), {L"C:\\dl\\other.txt", "abc"}}, {},
       {"SHA256SUMS"}, L"", false},
  };
}

TEST(ChecksumListTest, ListsOfTheRealTools) {
  for (const ListCase& row : Cases()) {
    // Adds the label to each failure up to the end of this pass, those inside ListText included.
    SCOPED_TRACE(row.label);
    const std::vector<std::wstring> paths = PathsOf(row.files);
    std::vector<ReferenceSource> sources;
    // The empty name stands for the clipboard, so no algorithm can be drawn from a list's name
    // here, even for the text of SHA256SUMS.
    for (const std::string& name : row.clipboardLists) sources.push_back({L"", L"", ListText(name)});
    for (const std::string& name : row.selectedLists) {
      // Widens char by char, which holds for ASCII alone; the names of the lists in the rows are
      // all ASCII.
      const std::wstring wideName(name.begin(), name.end());
      // As ReadSelectedLists takes them: a file of any other name is only hashed.
      if (!IsChecksumListName(wideName)) continue;
      // The path has to be the one List() builds for the same name, or the source and the selected
      // file would be two different files.
      sources.push_back({wideName, L"C:\\dl\\" + wideName, ListText(name)});
    }
    // Paragraphs are expected in the order of the sources, as in the openssl row, where the
    // clipboard's comes before the selected list's.
    const DownloadCheck check = CheckDownloads(sources, paths, ComputedFor(row.files), NamesEqualIgnoringCase);
    // Compared as a whole, so an extra line, a missing one or a changed order fails the row too.
    EXPECT_EQ(check.paragraphs, row.paragraphs);
    EXPECT_EQ(check.warns, row.warns);
  }
}

}  // namespace
}  // namespace tessavel::testing
