// The check's paragraphs over a few files whose digests the standards
// publish: which selected file each reference names, what each line says,
// and when the box warns.
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "check/ascii_case.h"
#include "check/download_check.h"
#include "testing/published_computed_digests.h"
#include "testing/published_vectors.h"

namespace tessavel::testing {
namespace {

using SelectedFile = PublishedFile;

// Pass the same vector here and to PathsOf: CheckDownloads receives paths and digests as separate
// arguments, and a file's digests have to belong to its path.
ComputedDigests ComputedFor(const std::vector<SelectedFile>& files) { return PublishedComputedDigests(files); }

// Windows compares file names ordinally, ignoring case; ASCII suffices for
// the names here.
bool NamesEqualIgnoringCase(std::wstring_view a, std::wstring_view b) { return EqualsIgnoringAsciiCase(a, b); }
// The strict counterpart, used to show that the rule handed to CheckDownloads decides: under it
// "Abc.TXT" and "abc.txt" are two names.
bool NamesEqualExactly(std::wstring_view a, std::wstring_view b) { return a == b; }

// An empty name and an empty path stand for the clipboard. The expected paragraphs for such a
// source speak of "Clipboard digest" or "the clipboard" where a list file's give its name.
ReferenceSource Clipboard(const std::wstring& text) { return {L"", L"", text}; }
// The text comes from the argument and no file is opened, so a row may pair a list's path with any
// text, whatever contents the selected file of that path is given.
ReferenceSource ListFile(const std::wstring& path, const std::wstring& text) {
  // The name is what follows the last backslash: in C:\dl\SHA256SUMS that is at index 5, so the
  // name starts at 6. Without a backslash rfind gives npos, npos + 1 wraps to 0, and the whole
  // path is the name. Forward slashes do not count as separators here.
  return {path.substr(path.rfind(L'\\') + 1), path, text};
}

// The digests are wide because they are joined into reference texts. Rows that need a digest in
// capitals narrow it first, which loses nothing since hex digits are ASCII.
const std::wstring kAbcMd5 = PublishedDigits("abc", "MD5");
const std::wstring kAbcSha1 = PublishedDigits("abc", "SHA-1");
const std::wstring kAbcSha256 = PublishedDigits("abc", "SHA-256");
// Has 32 digits, as an MD5 has, so a bare digest of this length can be either. The row using it
// expects the check to try both and to name the one that matched.
const std::wstring kAbcRipemd128 = PublishedDigits("abc", "RIPEMD-128");
const std::wstring kEmptyMd5 = PublishedDigits("", "MD5");
const std::wstring kEmptySha1 = PublishedDigits("", "SHA-1");
const std::wstring kEmptySha256 = PublishedDigits("", "SHA-256");
// The digest of "a", which no file in the table holds. Its 64 digits fit RIPEMD-256 and SHA-256,
// so the message for no match has to name both.
const std::wstring kARipemd256 = PublishedDigits("a", "RIPEMD-256");
// A SHA-1 of a text that no file in the table holds, for a well-formed digest that matches
// nothing.
const std::wstring kLongSha1 = PublishedDigits("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "SHA-1");

const SelectedFile kAbc{L"C:\\dl\\abc.txt", "abc"};
// Empty contents are not missing contents: this file has digests of its own and can match, unlike
// one whose contents are std::nullopt.
const SelectedFile kEmpty{L"C:\\dl\\empty.txt", ""};
// std::nullopt stands for a file that could not be read. A list entry naming it gives "could not
// be read" and raises no warning, and a lone digest passes over it.
const SelectedFile kGone{L"C:\\dl\\gone.txt", std::nullopt};
const SelectedFile kSums{L"C:\\dl\\SHA256SUMS", "abc"};  // what it holds is hashed as "abc" here

// Tessavel's clipboard text of a file, from the published digests.
std::wstring ReportBlock(const std::wstring& name, const std::string& contents) {
  // One block is the name on its own line, then a line "algorithm: DIGEST" for each published
  // digest. Rows put an empty line between two blocks. The name and the contents are separate
  // arguments so that a row can give empty.txt the digests of "abc", as if the file had changed
  // after the report.
  std::wstring text = name + L"\r\n";
  for (const PublishedDigest& digest : PublishedDigestsOf(contents)) {
    text += WideAscii(digest.algorithm) + L": " + UppercaseWide(digest.digest) + L"\r\n";
  }
  return text;
}

// The order in which the results list the algorithms: by name, with numbers ascending within a
// family. It is the same after "matches" and after "DIFFERS", so one string serves both.
const std::wstring kEveryAlgorithm =
    L"MD5, RIPEMD-128, RIPEMD-160, RIPEMD-256, RIPEMD-320, SHA-1, SHA-224, SHA-256, SHA-384, SHA-512, Whirlpool";

// One call of CheckDownloads with its whole outcome. The label appears in the failure message, so
// it should tell the row from its neighbours.
struct CheckCase {
  const char* label;
  // The order matters: results come out in the order of the selected files, not in that of the
  // list's entries.
  std::vector<SelectedFile> files;
  std::vector<ReferenceSource> sources;
  // Compared as a whole, including the line break that opens each paragraph. An empty string means
  // that the check has nothing to say.
  std::wstring paragraphs;
  // True for a digest that matches nothing, for DIFFERS, for a clipboard list naming no selected
  // file and for a selected list that is not read. An ambiguous name or an unreadable file is
  // reported without a warning.
  bool warns;
};

// An untagged digest is judged by its length unless the list's name settles the algorithm. From
// the clipboard, 64 digits that differ give "RIPEMD-256 or SHA-256"; the same line in SHA256SUMS
// gives "SHA-256" alone. Likewise 32 digits in empty.txt.md5 differ as MD5, with no mention of
// RIPEMD-128. Once a digest matches, the algorithm that matched is named by itself.
std::vector<CheckCase> Cases() {
  // Entries whose folders differ and do not lead to the file are alternatives, and one that
  // matches in full is enough. In "matches in part only", x64 has a right SHA-256 but a wrong
  // SHA-1 and arm64 has a wrong MD5, so neither passes and the differing algorithms of both are
  // shown. Where a folder does fit the file's path, as dl fits C:\dl\abc.txt, that path's entries
  // alone count and the x64 entry is dropped. A leading "./" does not make another path.
  return {
      // One digest from the clipboard.
      {"a digest that matches", {kAbc, kEmpty}, {Clipboard(kAbcSha256)},
       L"\r\nClipboard digest matches: SHA-256 of abc.txt\r\n", false},
      {"a named digest in uppercase", {kAbc, kEmpty}, {Clipboard(L" MD5: " + UppercaseWide(std::string(kEmptyMd5.begin(), kEmptyMd5.end())) + L"\r\n")},
       L"\r\nClipboard digest matches: MD5 of empty.txt\r\n", false},
      {"the other algorithm of a length", {kAbc}, {Clipboard(kAbcRipemd128)},
       L"\r\nClipboard digest matches: RIPEMD-128 of abc.txt\r\n", false},
      {"several matches, file by file", {kAbc, kEmpty, {L"C:\\dl\\copy.txt", "abc"}}, {Clipboard(kAbcMd5)},
       L"\r\nClipboard digest matches: MD5 of abc.txt, MD5 of copy.txt\r\n", false},
      {"a digest that matches nothing", {kAbc, kEmpty}, {Clipboard(kARipemd256)},
       L"\r\nClipboard digest matches no RIPEMD-256 or SHA-256 of the selected files\r\n", true},
      {"a named digest that matches nothing", {kAbc}, {Clipboard(L"SHA-1: " + kLongSha1)},
       L"\r\nClipboard digest matches no SHA-1 of the selected files\r\n", true},
      {"a named digest matching another algorithm only", {kAbc}, {Clipboard(L"RIPEMD-128: " + kAbcMd5)},
       L"\r\nClipboard digest matches no RIPEMD-128 of the selected files\r\n", true},
      {"a file not read has no digest to match", {kGone, kAbc}, {Clipboard(kAbcMd5)},
       L"\r\nClipboard digest matches: MD5 of abc.txt\r\n", false},
      {"no reference", {kAbc}, {Clipboard(L"Hello " + kAbcMd5)}, L"", false},
      {"nothing from anywhere", {kAbc}, {}, L"", false},
      {"one digest in a list file says nothing", {kAbc, kSums}, {ListFile(kSums.path, kAbcSha256)}, L"", false},

      // Lists from the clipboard.
      {"a list that matches and differs", {kAbc, kEmpty},
       {Clipboard(kAbcSha256 + L"  abc.txt\n" + kAbcSha256 + L"  empty.txt\n")},
       L"\r\nChecked against the clipboard:\r\n abc.txt: matches (SHA-256)\r\n"
       L" empty.txt: DIFFERS (RIPEMD-256 or SHA-256)\r\n",
       true},
      {"several entries for a file", {kEmpty, kAbc},
       {Clipboard(L"MD5 (abc.txt) = " + kAbcMd5 + L"\nSHA1 (abc.txt) = " + kEmptySha1 + L"\n" + kAbcSha256 +
                  L"  ./abc.txt\n")},
       L"\r\nChecked against the clipboard:\r\n abc.txt: DIFFERS (SHA-1); matches (MD5, SHA-256)\r\n", true},
      {"files in report order, whatever the list's", {kAbc, kEmpty},
       {Clipboard(kEmptyMd5 + L"  empty.txt\n" + kAbcMd5 + L"  abc.txt\n")},
       L"\r\nChecked against the clipboard:\r\n abc.txt: matches (MD5)\r\n empty.txt: matches (MD5)\r\n", false},
      {"a list naming no selected file", {kAbc}, {Clipboard(kAbcSha256 + L"  other.txt\n")},
       L"\r\nChecked against the clipboard:\r\n none of the selected files is in the list\r\n", true},
      {"entries by the last component of their paths", {kAbc, kEmpty},
       {Clipboard(kAbcSha256 + L"  /srv/files/abc.txt\n" + L"SHA256 (..\\old\\empty.txt) = " + kEmptySha256 +
                  L"\n" + kEmptySha256 + L"  abc.txt/\n")},
       L"\r\nChecked against the clipboard:\r\n abc.txt: matches (SHA-256)\r\n empty.txt: matches (SHA-256)\r\n",
       false},
      {"a file not read", {kGone, kAbc}, {Clipboard(kAbcMd5 + L"  gone.txt\n" + kAbcMd5 + L"  abc.txt\n")},
       L"\r\nChecked against the clipboard:\r\n gone.txt: could not be read\r\n abc.txt: matches (MD5)\r\n", false},
      {"a Tessavel text of the same files", {kAbc, kEmpty},
       {Clipboard(ReportBlock(L"abc.txt", "abc") + L"\r\n" + ReportBlock(L"empty.txt", ""))},
       L"\r\nChecked against the clipboard:\r\n abc.txt: matches (" + kEveryAlgorithm + L")\r\n empty.txt: matches (" +
           kEveryAlgorithm + L")\r\n",
       false},
      {"a Tessavel text of other files, left by the last run", {kAbc},
       {Clipboard(ReportBlock(L"other.txt", "abc") + L"\r\n" + ReportBlock(L"empty.txt", ""))}, L"", false},
      {"a Tessavel text of a file changed since", {kAbc, kEmpty},
       {Clipboard(ReportBlock(L"abc.txt", "abc") + L"\r\n" + ReportBlock(L"empty.txt", "abc"))},
       L"\r\nChecked against the clipboard:\r\n abc.txt: matches (" + kEveryAlgorithm + L")\r\n empty.txt: DIFFERS (" +
           kEveryAlgorithm + L")\r\n",
       true},

      // Two selected files of one name: the entries' folders decide, or cannot.
      {"folders decide", {{L"C:\\dl\\new\\abc.txt", "abc"}, {L"C:\\dl\\old\\abc.txt", ""}},
       {Clipboard(kAbcSha256 + L"  dl/new/abc.txt\n" + kAbcSha256 + L"  old\\abc.txt\n")},
       L"\r\nChecked against the clipboard:\r\n abc.txt: matches (SHA-256)\r\n abc.txt: DIFFERS (RIPEMD-256 or SHA-256)\r\n",
       true},
      {"no folders cannot decide", {{L"C:\\dl\\new\\abc.txt", "abc"}, {L"C:\\dl\\old\\abc.txt", ""}, kEmpty},
       {Clipboard(kAbcSha256 + L"  abc.txt\n" + kEmptySha256 + L"  empty.txt\n")},
       L"\r\nChecked against the clipboard:\r\n abc.txt: the name is ambiguous\r\n abc.txt: the name is ambiguous\r\n"
       L" empty.txt: matches (SHA-256)\r\n",
       false},
      {"folders that fit neither cannot decide", {{L"C:\\dl\\new\\abc.txt", "abc"}, {L"C:\\dl\\old\\abc.txt", ""}},
       {Clipboard(kAbcSha256 + L"  other/abc.txt\n")},
       L"\r\nChecked against the clipboard:\r\n abc.txt: the name is ambiguous\r\n abc.txt: the name is ambiguous\r\n",
       false},

      // Selected lists.
      {"a selected list beside its files", {kAbc, kEmpty, kSums},
       {ListFile(kSums.path, kAbcSha256 + L"  abc.txt\n" + kAbcSha256 + L"  empty.txt\n")},
       L"\r\nChecked against SHA256SUMS:\r\n abc.txt: matches (SHA-256)\r\n empty.txt: DIFFERS (SHA-256)\r\n", true},
      {"a list naming itself among the others", {kSums, kAbc},
       {ListFile(kSums.path, L"SHA256 (SHA256SUMS) = " + kAbcSha256 + L"\nSHA256 (abc.txt) = " + kAbcSha256)},
       L"\r\nChecked against SHA256SUMS:\r\n SHA256SUMS: matches (SHA-256)\r\n abc.txt: matches (SHA-256)\r\n", false},
      {"a list naming none of the other files", {kAbc, kSums}, {ListFile(kSums.path, kAbcSha256 + L"  other.txt\n")},
       L"", false},
      {"a list naming only itself", {kSums}, {ListFile(kSums.path, kAbcSha256 + L"  SHA256SUMS\n")}, L"", false},
      {"a list that is no list says so", {kAbc, kSums}, {ListFile(kSums.path, L"abc.txt is fine\n")},
       L"\r\nChecked against SHA256SUMS:\r\n not read: line 1 is not a checksum line\r\n", true},
      {"its first line that is no checksum line", {kSums, kAbc},
       {ListFile(kSums.path, L"# SHA-256\n\n" + kAbcSha256 + L"  abc.txt\n" + kAbcSha256 + L"  b\n" + kAbcSha256 +
                                 L"  c\n\n<html>\n" + kAbcSha256 + L"  d e\n")},
       L"\r\nChecked against SHA256SUMS:\r\n not read: line 7 is not a checksum line\r\n", true},
      {"a list that is no list, selected alone", {kSums}, {ListFile(kSums.path, L"abc.txt is fine\n")}, L"", false},
      {"a list of comments only", {kAbc, kSums}, {ListFile(kSums.path, L"# nothing yet\n\n")}, L"", false},
      {"the clipboard's text that is no reference says nothing", {kAbc, kEmpty},
       {Clipboard(kAbcSha256 + L"  abc.txt\nsee the site\n")}, L"", false},
      {"a clear-signed list with a comment", {kAbc, {L"C:\\dl\\Fedora-CHECKSUM", ""}},
       {ListFile(L"C:\\dl\\Fedora-CHECKSUM", L"-----BEGIN PGP SIGNED MESSAGE-----\nHash: SHA256\n\n"
                                                 L"# abc.txt: 3 bytes\nSHA256 (abc.txt) = " +
                                                     kAbcSha256 +
                                                     L"\n-----BEGIN PGP SIGNATURE-----\n\niQIz\n"
                                                     L"-----END PGP SIGNATURE-----\n")},
       L"\r\nChecked against Fedora-CHECKSUM:\r\n abc.txt: matches (SHA-256)\r\n", false},

      // A sidecar holding only its file's digest.
      {"a sidecar beside its file", {kAbc, {L"C:\\dl\\abc.txt.sha256", ""}},
       {ListFile(L"C:\\dl\\abc.txt.sha256", kAbcSha256 + L"\n")},
       L"\r\nChecked against abc.txt.sha256:\r\n abc.txt: matches (SHA-256)\r\n", false},
      {"a sidecar of a file changed since", {kEmpty, {L"C:\\dl\\empty.txt.md5", ""}},
       {ListFile(L"C:\\dl\\empty.txt.md5", kAbcMd5)},
       L"\r\nChecked against empty.txt.md5:\r\n empty.txt: DIFFERS (MD5)\r\n", true},
      {"a sidecar without its file", {kAbc, {L"C:\\dl\\go1.22.zip.sha256", ""}},
       {ListFile(L"C:\\dl\\go1.22.zip.sha256", kAbcSha256)}, L"", false},

      // Entries in several folders that end in the selected file's name.
      {"alternatives, one of which matches", {kAbc},
       {Clipboard(kEmptySha256 + L"  arm64/abc.txt\n" + kAbcSha256 + L"  x64/abc.txt\n")},
       L"\r\nChecked against the clipboard:\r\n abc.txt: matches (SHA-256)\r\n", false},
      {"alternatives of which none matches", {kAbc},
       {Clipboard(L"MD5 (x64/abc.txt) = " + kEmptyMd5 + L"\nSHA1 (arm64/abc.txt) = " + kEmptySha1 + L"\n")},
       L"\r\nChecked against the clipboard:\r\n abc.txt: DIFFERS (MD5, SHA-1)\r\n", true},
      {"the matches of every alternative that matches", {kAbc},
       {Clipboard(L"MD5 (x64/abc.txt) = " + kAbcMd5 + L"\nSHA1 (arm64/abc.txt) = " + kAbcSha1 +
                  L"\nSHA256 (x86/abc.txt) = " + kEmptySha256 + L"\n")},
       L"\r\nChecked against the clipboard:\r\n abc.txt: matches (MD5, SHA-1)\r\n", false},
      {"an alternative that matches in part only", {kAbc},
       {Clipboard(L"SHA256 (x64/abc.txt) = " + kAbcSha256 + L"\nSHA1 (x64/abc.txt) = " + kEmptySha1 +
                  L"\nMD5 (arm64/abc.txt) = " + kEmptyMd5 + L"\n")},
       L"\r\nChecked against the clipboard:\r\n abc.txt: DIFFERS (MD5, SHA-1)\r\n", true},
      {"the folders of one alternative lead to the file", {{L"C:\\dl\\x64\\abc.txt", "abc"}},
       {Clipboard(kAbcSha256 + L"  arm64/abc.txt\n" + kEmptySha256 + L"  x64/abc.txt\n")},
       L"\r\nChecked against the clipboard:\r\n abc.txt: DIFFERS (RIPEMD-256 or SHA-256)\r\n", true},
      {"entries of one path stay the file's", {kAbc},
       {Clipboard(L"SHA384 (dl/abc.txt) = " + std::wstring(96, L'0') + L"\nSHA256 (./dl/abc.txt) = " + kAbcSha256 +
                  L"\nSHA384 (x64/abc.txt) = " + std::wstring(96, L'1') + L"\n")},
       L"\r\nChecked against the clipboard:\r\n abc.txt: DIFFERS (SHA-384); matches (SHA-256)\r\n", true},
      {"alternatives in a selected list", {{L"C:\\Downloads\\abc.txt", "abc"}, {L"C:\\Downloads\\SHA256SUMS", ""}},
       {ListFile(L"C:\\Downloads\\SHA256SUMS", kEmptySha256 + L"  arm64/abc.txt\n" + kAbcSha256 + L"  x64/abc.txt\n")},
       L"\r\nChecked against SHA256SUMS:\r\n abc.txt: matches (SHA-256)\r\n", false},

      // Digest texts as Windows' own tools and web pages give them.
      {"certutil's output", {kAbc},
       {Clipboard(L"SHA256 hash of C:\\Users\\me\\abc.txt:\r\n" + kAbcSha256 +
                  L"\r\nCertUtil: -hashfile command completed successfully.\r\n")},
       L"\r\nChecked against the clipboard:\r\n abc.txt: matches (SHA-256)\r\n", false},
      {"Get-FileHash's table, its Path cut short", {kAbc, kEmpty},
       {Clipboard(L"\r\nAlgorithm       Hash                      Path\r\n---------       ----                      ----\r\n"
                  L"SHA256          " + UppercaseWide(std::string(kEmptySha256.begin(), kEmptySha256.end())) +
                  L"       C:\\Users\\me\\Downloads\\very long na...\r\n")},
       L"\r\nClipboard digest matches: SHA-256 of empty.txt\r\n", false},
      {"GitHub's digest", {kAbc}, {Clipboard(L"sha256:" + kAbcSha256)},
       L"\r\nClipboard digest matches: SHA-256 of abc.txt\r\n", false},
      {"a digest between a no-break space and a byte order mark", {kAbc}, {Clipboard(L"\u00A0" + kAbcMd5 + L"\uFEFF")},
       L"\r\nClipboard digest matches: MD5 of abc.txt\r\n", false},
      {"the clipboard first, then the lists in report order",
       {kAbc, {L"C:\\dl\\abc.md5", ""}, kEmpty, {L"C:\\dl\\x.sha1", ""}},
       {Clipboard(kEmptyMd5), ListFile(L"C:\\dl\\abc.md5", kAbcMd5 + L"  abc.txt"),
        ListFile(L"C:\\dl\\x.sha1", kAbcSha1 + L"  empty.txt")},
       L"\r\nClipboard digest matches: MD5 of abc.md5, MD5 of empty.txt, MD5 of x.sha1\r\n"
       L"\r\nChecked against abc.md5:\r\n abc.txt: matches (MD5)\r\n"
       L"\r\nChecked against x.sha1:\r\n empty.txt: DIFFERS (SHA-1)\r\n",
       true},
  };
}

// Runs the table row by row. The expectations do not stop the test, so one run shows all the rows
// that fail.
TEST(DownloadCheckTest, ParagraphsAndWarning) {
  for (const CheckCase& row : Cases()) {
    // Without this a failure would show two long paragraphs and not say which row they came from.
    SCOPED_TRACE(row.label);
    // The sources go in as the row orders them. The last row passes the clipboard and then its
    // lists, and expects the paragraphs in that order.
    const DownloadCheck check =
        CheckDownloads(row.sources, PathsOf(row.files), ComputedFor(row.files), NamesEqualIgnoringCase);
    // Equality rather than a search: a paragraph too many, a missing line break or a changed order
    // fails as well.
    EXPECT_EQ(check.paragraphs, row.paragraphs);
    // Checked apart from the text because the wording does not settle it: "none of the selected
    // files is in the list" warns, while "the name is ambiguous" does not.
    EXPECT_EQ(check.warns, row.warns);
  }
}

// Names are compared as the caller compares them: ignoring case as Windows
// does, or not at all.
TEST(DownloadCheckTest, NamesComparedByTheGivenRule) {
  // Both the folder and the name differ in case from the list's "dl/abc.txt".
  const std::vector<SelectedFile> files = {{L"C:\\DL\\Abc.TXT", "abc"}};
  const std::vector<ReferenceSource> sources = {Clipboard(kAbcMd5 + L"  dl/abc.txt\n")};
  // The paragraph shows the selected file's own spelling, "Abc.TXT", not the entry's.
  EXPECT_EQ(CheckDownloads(sources, PathsOf(files), ComputedFor(files), NamesEqualIgnoringCase).paragraphs,
            L"\r\nChecked against the clipboard:\r\n Abc.TXT: matches (MD5)\r\n");
  // With the exact rule the entry finds no file, and a clipboard list that names no selected file
  // is reported rather than passed over.
  EXPECT_EQ(CheckDownloads(sources, PathsOf(files), ComputedFor(files), NamesEqualExactly).paragraphs,
            L"\r\nChecked against the clipboard:\r\n none of the selected files is in the list\r\n");
}

// The clipboard's text is checked up to 1 MiB of UTF-16, and not past it.
TEST(DownloadCheckTest, ClipboardTextBounded) {
  const std::vector<SelectedFile> files = {kAbc};
  // Spaces around a digest are ignored, so the text can be padded to the wanted size and still be
  // a single digest.
  std::wstring atTheBound = kAbcMd5;
  // The bound counts bytes and resize counts units of two bytes, hence the division: 1 MiB is
  // 524,288 units, the 32 digits among them.
  atTheBound.resize(kMaxReferenceBytes / 2, L' ');
  const DownloadCheck atBound =
      CheckDownloads({Clipboard(atTheBound)}, PathsOf(files), ComputedFor(files), NamesEqualIgnoringCase);
  EXPECT_EQ(atBound.paragraphs, L"\r\nClipboard digest matches: MD5 of abc.txt\r\n");
  // One space more makes 524,289 units. The digest stands at the start, so a text merely cut at
  // the bound would still match; the empty result shows that the whole text is set aside, and
  // without a warning.
  const DownloadCheck pastBound =
      CheckDownloads({Clipboard(atTheBound + L" ")}, PathsOf(files), ComputedFor(files), NamesEqualIgnoringCase);
  EXPECT_EQ(pastBound.paragraphs, L"");
  EXPECT_FALSE(pastBound.warns);
}

// A list of 100,000 lines against 10,000 selected files, every file named
// ten times: each line finds its file at once (a comparison with every file
// would make this a billion comparisons). Given as a list file's text: the
// clipboard's bound would take it away before the check.
TEST(DownloadCheckTest, LargeListAgainstManyFiles) {
  // The files have distinct names and the same contents, so a single digest serves the whole list.
  std::vector<SelectedFile> files;
  for (int i = 0; i < 10000; ++i) files.push_back({L"C:\\dl\\file" + std::to_wstring(i) + L".bin", "abc"});
  // Grows to about 8.3 million characters, or some 16 MB in UTF-16, many times the clipboard's
  // bound.
  std::wstring list;
  for (int round = 0; round < 10; ++round) {
    // The folder "sub" is not in the files' paths. As no two files share a name, the last
    // component is enough to find the file.
    for (int i = 0; i < 10000; ++i) list += kAbcSha256 + L"  sub/file" + std::to_wstring(i) + L".bin\n";
  }
  const DownloadCheck check =
      CheckDownloads({ListFile(L"C:\\dl\\SHA256SUMS", list)}, PathsOf(files), ComputedFor(files), NamesEqualIgnoringCase);
  // No warning means that no file came out as DIFFERS, which covers the files that the next line
  // does not look at.
  EXPECT_FALSE(check.warns);
  // The line breaks on both sides make this a search for the whole line: ten equal entries for a
  // file have to fold into one "matches (SHA-256)".
  EXPECT_NE(check.paragraphs.find(L"\r\n file9999.bin: matches (SHA-256)\r\n"), std::wstring::npos);
}

// Folds ASCII case and, as some file systems' tables do, dotless i onto I,
// long s onto S, the Kelvin sign onto K and the umlauts onto their capitals.
wchar_t Folded(wchar_t c) {
  // Maps one unit to one unit, so folded names keep their length. Units without a case here, such
  // as the Chinese characters below, should come through the default unchanged.
  switch (c) {
    case 0x0131: return L'I';
    case 0x017F: return L'S';
    case 0x212A: return L'K';
    case 0x00FC: return 0x00DC;
    case 0x00EF: return 0x00CF;
    default: return AsciiUpper(c);
  }
}
bool NamesEqualFoldingMore(std::wstring_view a, std::wstring_view b) {
  // Names of different lengths cannot be equal when folding keeps the length. The check also keeps
  // b[i] in range in the loop below.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Folded(a[i]) != Folded(b[i])) return false;
  }
  return true;
}

// However the file system folds case, an entry finds the file the rule
// holds equal to it, and only that one: the index's grouping of names never
// splits what the rule joins, nor joins names of scripts without case.
TEST(DownloadCheckTest, EveryNameTheRuleHoldsEqualIsFound) {
  // The contents alternate between "abc" and nothing, so an entry applied to a neighbouring file
  // would show as a wrong result. The two Chinese names have the same length and share their first
  // character, which makes them easy to mix up in an index.
  const std::vector<SelectedFile> files = {{L"C:\\dl\\f\u0131le.txt", "abc"}, {L"C:\\dl\\\u017Fum.txt", ""},
                                           {L"C:\\dl\\\u212Aey.txt", "abc"}, {L"C:\\dl\\\u00FCn\u00EF.txt", ""},
                                           {L"C:\\dl\\\u6587\u4EF6.txt", "abc"}, {L"C:\\dl\\\u6587\u6863.txt", ""}};
  // Each entry spells its file's name in another case or with the plain letter, apart from the
  // last two, which are exact. U+6587 U+4EF6 is given the empty text's MD5 although the file holds
  // "abc": it has to come out as DIFFERS while its neighbour, with the same digest, matches.
  const std::wstring list = kAbcMd5 + L"  FILE.TXT\n" + kEmptyMd5 + L"  sum.txt\n" + kAbcMd5 + L"  key.txt\n" +
                            kEmptyMd5 + L"  \u00DCN\u00CF.TXT\n" + kEmptyMd5 + L"  \u6587\u4EF6.txt\n" + kEmptyMd5 +
                            L"  \u6587\u6863.txt\n";
  EXPECT_EQ(CheckDownloads({Clipboard(list)}, PathsOf(files), ComputedFor(files), NamesEqualFoldingMore).paragraphs,
            L"\r\nChecked against the clipboard:\r\n f\u0131le.txt: matches (MD5)\r\n \u017Fum.txt: matches (MD5)\r\n"
            L" \u212Aey.txt: matches (MD5)\r\n \u00FCn\u00EF.txt: matches (MD5)\r\n"
            L" \u6587\u4EF6.txt: DIFFERS (MD5 or RIPEMD-128)\r\n \u6587\u6863.txt: matches (MD5)\r\n");
}

// The name may be a full path, with either kind of slash. It has to end in a zero, since the
// failure message measures it with wcslen.
struct ListNameCase {
  const wchar_t* name;
  bool isList;
};

TEST(DownloadCheckTest, ChecksumListNames) {
  // The near misses mark the limits. One ".txt" after a list's name is accepted, but a second one
  // or ".zip" is not. An algorithm as an extension needs its dot: "x.sha256" is a list and
  // "xsha256" is not. Words that happen to end in "sums", such as "possums", are refused, while
  // "hashsums.txt" is accepted.
  const ListNameCase cases[] = {
      // coreutils' and their kin's names, in any case.
      {L"MD5SUMS", true}, {L"sha1sums", true}, {L"SHA224SUMS", true}, {L"Sha256Sums", true}, {L"SHA384SUMS", true},
      {L"SHA512SUMS", true}, {L"x.iso.md5", true}, {L"x.SHA1", true}, {L"x.sha224", true}, {L"x.Sha256", true},
      {L"x.sha384", true}, {L"x.sha512", true}, {L"C:\\dl\\SHA256SUMS", true}, {L".sha256", true},
      // The names sites give them.
      {L"SHA256SUMS.txt", true}, {L"sha256sums.txt", true}, {L"checksums.txt", true},
      {L"terraform_1.0_SHA256SUMS", true}, {L"Fedora-Workstation-40-1.14-x86_64-CHECKSUM", true},
      {L"SHASUMS256.txt", true}, {L"x.sha256.txt", true}, {L"x.md5sum", true}, {L"x.sha256sum", true},
      {L"xSHA256SUMS", true}, {L"C:/dl/SHASUMS256.TXT", true}, {L"SHASUMS", true},
      {L"SUMS", true}, {L"release-SUMS.txt", true}, {L"hashsums.txt", true},
      // Names that only hold such a word, or name another algorithm.
      {L"possums.jpg", false}, {L"possums.txt", false}, {L"opossums", false},
      {L"SHA256SUM", false}, {L"SHA256SUMS.zip", false}, {L"checksum.exe.txt.bak", false},
      {L"B2SUMS", false}, {L"b2sums.txt", false}, {L"sha3-256sums", false}, {L"SHA3SUMS", false},
      {L"x.b2", false}, {L"x.blake2", false}, {L"x.crc32", false}, {L"x.xxh64", false}, {L"x.sha", false},
      {L"x.sha2", false}, {L"xsha256", false}, {L"x.sha256.txt.txt", false},
      {L"SHASUMSx", false}, {L"", false}, {L".txt", false},
  };
  for (const ListNameCase& row : cases) {
    // The message narrows the name unit by unit, which keeps it readable because the names in the
    // table are ASCII.
    EXPECT_EQ(IsChecksumListName(row.name), row.isList) << std::string(row.name, row.name + wcslen(row.name));
  }
}

// The algorithm a list's name implies decides its untagged lines'.
TEST(DownloadCheckTest, AlgorithmOfTheListsName) {
  const std::vector<SelectedFile> files = {kAbc, {L"C:\\dl\\list", ""}};
  // Untagged, so the line does not say which of the two 64-digit algorithms it means.
  const std::wstring line = kAbcSha256 + L"  abc.txt\n";
  // The names are separated by commas, so a name added here must not contain one.
  const wchar_t* const namesOfSha256 = L"SHA256SUMS.txt,sha256sums.txt,name_1.0_SHA256SUMS,SHASUMS256.txt,x.sha256sum";
  std::wstring_view names = namesOfSha256;
  while (!names.empty()) {
    // For the last name find gives npos, and substr then takes all that is left. The copy is
    // needed as a string for the joins below.
    const std::wstring name(names.substr(0, names.find(L',')));
    // Drops the name and its comma: 15 units for "SHA256SUMS.txt". No comma follows the last name,
    // and removing more than the view holds is undefined; for "x.sha256sum" the minimum of 11 and
    // 12 leaves the view empty and ends the loop.
    names.remove_prefix(std::min(names.size(), name.size() + 1));
    EXPECT_EQ(CheckDownloads({ListFile(L"C:\\dl\\" + name, line)}, PathsOf(files), ComputedFor(files),
                             NamesEqualIgnoringCase)
                  .paragraphs,
              L"\r\nChecked against " + name + L":\r\n abc.txt: matches (SHA-256)\r\n")
        << std::string(name.begin(), name.end());
  }
  // This name implies no algorithm, so the length leaves two candidates and the match settles on
  // SHA-256.
  EXPECT_EQ(CheckDownloads({ListFile(L"C:\\dl\\checksums.txt", line)}, PathsOf(files), ComputedFor(files),
                           NamesEqualIgnoringCase)
                .paragraphs,
            L"\r\nChecked against checksums.txt:\r\n abc.txt: matches (SHA-256)\r\n");
  // A SHA-512 has 128 digits and this line has 32. The name's algorithm gives way where the length
  // rules it out, and the line is still checked, as MD5.
  EXPECT_EQ(CheckDownloads({ListFile(L"C:\\dl\\SHA512SUMS.txt", kAbcMd5 + L"  abc.txt\n")}, PathsOf(files),
                           ComputedFor(files), NamesEqualIgnoringCase)
                .paragraphs,
            L"\r\nChecked against SHA512SUMS.txt:\r\n abc.txt: matches (MD5)\r\n");
}

struct DecodingCase {
  const char* label;
  std::string bytes;
  // std::nullopt means that the bytes are refused as a whole; no part decoded up to the fault is
  // kept. An empty file is different: it decodes to an empty text.
  std::optional<std::wstring> text;
};

TEST(DownloadCheckTest, ListTextDecoding) {
  // U+1F600 in UTF-16: less 0x10000 it is 0xF600, whose upper ten bits 0x3D give 0xD83D and whose
  // lower ten bits 0x200 give 0xDE00.
  const std::wstring surrogatePair = {static_cast<wchar_t>(0xD83D), static_cast<wchar_t>(0xDE00)};
  // Rows with zero bytes pass their length, because a plain literal would end at the first zero.
  // UTF-16 is recognised by its little-endian mark; without it the bytes are taken as UTF-8, where
  // the zero bytes of UTF-16 are refused. Among the UTF-8 faults, C0 AF is a slash spelled in two
  // bytes, F4 90 80 80 would be U+110000, and the E9 of Latin-1 opens a three-byte sequence that
  // does not follow.
  const DecodingCase cases[] = {
      {"ASCII", "ab  c\r\n", L"ab  c\r\n"},
      {"UTF-8", "\xC3\xBC\xE2\x82\xAC", L"\u00FC\u20AC"},
      {"UTF-8 past the first plane, as two units", "\xF0\x9F\x98\x80", surrogatePair},
      {"UTF-8 with its mark", "\xEF\xBB\xBFx", L"x"},
      {"UTF-16 LE with its mark", std::string("\xFF\xFEx\0\xFC\0", 6), L"x\u00FC"},
      {"UTF-16 LE surrogate pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), surrogatePair},
      {"empty", "", L""},
      {"an overlong form", "\xC0\xAF", std::nullopt},
      {"an encoded surrogate", "\xED\xA0\x80", std::nullopt},
      {"past U+10FFFF", "\xF4\x90\x80\x80", std::nullopt},
      {"a sequence cut short", "ab\xE2\x82", std::nullopt},
      {"a stray continuation", "\x80", std::nullopt},
      {"Latin-1", "caf\xE9", std::nullopt},
      {"a null", std::string("a\0b", 3), std::nullopt},
      {"UTF-16 LE of an odd length", std::string("\xFF\xFEx\0y", 5), std::nullopt},
      {"UTF-16 LE lone high surrogate", std::string("\xFF\xFE\x3D\xD8x\0", 6), std::nullopt},
      {"UTF-16 LE lone low surrogate", std::string("\xFF\xFE\x00\xDE", 4), std::nullopt},
      {"UTF-16 BE", std::string("\xFE\xFF\0x", 4), std::nullopt},
      {"UTF-16 LE without its mark", std::string("x\0y\0", 4), std::nullopt},
      {"one byte past the bound", std::string(kMaxReferenceBytes + 1, 'a'), std::nullopt},
  };
  for (const DecodingCase& row : cases) {
    SCOPED_TRACE(row.label);
    // Compares optionals, so a refusal equals a refusal and an empty text does not pass for one.
    EXPECT_EQ(DecodeListText(row.bytes), row.text);
  }
  // The largest size still accepted, next to the row one byte past it. Here the bound counts the
  // file's bytes before decoding, so this text has twice as many characters as the clipboard's
  // largest.
  EXPECT_TRUE(DecodeListText(std::string(kMaxReferenceBytes, 'a')));
}

}  // namespace
}  // namespace tessavel::testing
