// Checking a download in the same click, through both DLLs: the classic
// handler of Tessavel.dll and the Windows 11 command of TessavelCommand.dll
// run on the same files with the same clipboard, and each must show the
// whole box (the report, then the check's paragraphs), with the warning icon
// exactly when a paragraph tells of a difference, and leave the new report on
// the clipboard. The digests come from the standards' published vectors, and
// the checksum lists and the texts users copy from coreutils, rhash and
// openssl, laid out as the sites and Windows' own tools lay them, by a
// fixture before the test (check/tests/make_checksum_lists.sh: over files
// holding "abc" or nothing, changed.txt emptied after the lists were made),
// never from our own code.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "testing/built_files.h"
#include "testing/clipboard_probe.h"
#include "testing/com_apartment.h"
#include "testing/command_outcome.h"
#include "testing/expected_report.h"
#include "testing/loaded_server.h"
#include "testing/read_file.h"
#include "testing/row_label.h"
#include "testing/shell_item_arrays.h"
#include "testing/temp_folder.h"
#include "testing/windows_path_of.h"
#include "win32/com_ptr.h"

namespace tessavel {
namespace {

using testing::ReportedFile;

// The published digests of "abc" and of the empty message.
constexpr wchar_t kMd5Abc[] = L"900150983cd24fb0d6963f7d28e17f72";
constexpr wchar_t kMd5Empty[] = L"D41D8CD98F00B204E9800998ECF8427E";
constexpr wchar_t kRipemd128Abc[] = L"C14A12199C66E4BA84636B0F69144C77";
constexpr wchar_t kSha1Abc[] = L"a9993e364706816aba3e25717850c26c9cd0d89d";
constexpr wchar_t kRipemd160Abc[] = L"8EB208F7E05D987A9B044A8E98C6B087F15A0BFC";
constexpr wchar_t kSha224Abc[] = L"23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7";
constexpr wchar_t kSha256Abc[] = L"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
constexpr wchar_t kRipemd256Abc[] = L"AFBD6E228B9D8CBBCEF5CA2D03E6DBA10AC0BC7DCBE4680E1E42D2E975459B65";
constexpr wchar_t kRipemd320Abc[] =
    L"de4c01b3054f8930a79d09ae738e92301e5a17085beffdc1b8d116713e74f82fa942d64cdbc4682d";
constexpr wchar_t kSha384Abc[] =
    L"CB00753F45A35E8BB5A03D699AC65007272C32AB0EDED1631A8B605A43FF5BED8086072BA1E7CC2358BAECA134C825A7";
constexpr wchar_t kSha512Abc[] =
    L"ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
    L"2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f";
constexpr wchar_t kWhirlpoolAbc[] =
    L"4E2448A4C6F486BB16B6562C73B4020BF3043E3A731BCE721AE1B303D97E6D4C"
    L"7181EEBDB6C57E277D0E34957114CBD6C797FC9D95D8B582D225292076D4EEF5";

// The clipboard's limit: 1 MiB of UTF-16, in code units.
constexpr std::size_t kLargestClipboardUnits = 1024 * 1024 / 2;

const wchar_t kAllAlgorithms[] =
    L"MD5, RIPEMD-128, RIPEMD-160, RIPEMD-256, RIPEMD-320, SHA-1, SHA-224, SHA-256, SHA-384, SHA-512, Whirlpool";

// A file the row makes: its contents are "abc" or "", or (`list` set) the
// bytes of the checksum list the fixture wrote under that name.
struct File {
  std::wstring relative;
  std::string contents;
  const char* list = nullptr;
};

enum class ClipboardKind {
  kText,        // `text` on the clipboard
  kToolList,    // the list or text the fixture wrote under `list`
  kNoText,      // a format of the tests' own, and no text
  kHeld,        // `text`, held open by another thread of the test throughout
  kLastRun,     // what the other menu's run over `earlier` placed
};

struct Row {
  const char* label;
  std::vector<File> files;
  ClipboardKind clipboard;
  std::wstring text;
  const char* list;
  std::wstring paragraphs;  // what the summary ends with
  bool warns;
  std::vector<File> earlier = {};  // kLastRun: the files of that run
};

void PrintTo(const Row& row, std::ostream* out) { testing::PrintRow(row, out); }

const std::vector<File> kAbcAndEmpty = {{L"abc.txt", "abc"}, {L"empty.txt", ""}};
const std::vector<File> kAbcChangedAndEmpty = {{L"abc.txt", "abc"}, {L"changed.txt", ""}, {L"empty.txt", ""}};
const std::vector<File> kTwoOfOneName = {{L"new\\abc.txt", "abc"}, {L"old\\abc.txt", ""}};

// A file of the row beside `kAbcAndEmpty`.
std::vector<File> AbcAndEmptyWith(File list) {
  std::vector<File> files = kAbcAndEmpty;
  files.push_back(std::move(list));
  return files;
}

Row Digest(const char* label, std::wstring text, std::wstring paragraph, bool warns = false) {
  return {label, kAbcAndEmpty, ClipboardKind::kText, std::move(text), nullptr, std::move(paragraph), warns};
}

Row NoCheck(const char* label, std::wstring text) {
  return {label, kAbcAndEmpty, ClipboardKind::kText, std::move(text), nullptr, L"", false};
}

Row ToolList(const char* label, std::vector<File> files, const char* list, std::wstring paragraph, bool warns = false) {
  return {label, std::move(files), ClipboardKind::kToolList, L"", list, std::move(paragraph), warns};
}

Row SelectedList(const char* label, std::vector<File> files, std::wstring paragraph, bool warns = false) {
  return {label, std::move(files), ClipboardKind::kNoText, L"", nullptr, std::move(paragraph), warns};
}

std::wstring Matches(const std::wstring& what) { return L"\r\nClipboard digest matches: " + what + L"\r\n"; }

std::wstring Checked(const std::wstring& against, const std::wstring& lines) {
  return L"\r\nChecked against " + against + L":\r\n" + lines;
}

std::wstring Padded(const std::wstring& digest, std::size_t units) {
  return digest + std::wstring(units - digest.size(), L' ');
}

std::vector<Row> Rows() {
  const std::wstring allMatch = L" abc.txt: matches (" + std::wstring(kAllAlgorithms) + L")\r\n empty.txt: matches (" +
                                kAllAlgorithms + L")\r\n";
  const std::wstring bothSha256 = L" abc.txt: matches (SHA-256)\r\n empty.txt: matches (SHA-256)\r\n";
  const std::wstring fedora = L"Fedora-Workstation-40-1.14-x86_64-CHECKSUM";
  return {
      // One digest: every length, in either case, with or without its name,
      // with white space around it.
      Digest("MD5 in lowercase", kMd5Abc, Matches(L"MD5 of abc.txt")),
      Digest("MD5 in uppercase of the empty file", kMd5Empty, Matches(L"MD5 of empty.txt")),
      Digest("RIPEMD-128 named, with white space", L"  RIPEMD-128: " + std::wstring(kRipemd128Abc) + L" \r\n",
             Matches(L"RIPEMD-128 of abc.txt")),
      Digest("SHA-1 in lowercase", kSha1Abc, Matches(L"SHA-1 of abc.txt")),
      Digest("RIPEMD-160 named without its hyphen", L"RIPEMD160: " + std::wstring(kRipemd160Abc),
             Matches(L"RIPEMD-160 of abc.txt")),
      Digest("SHA-224 in lowercase with white space", L"\t" + std::wstring(kSha224Abc) + L"\r\n",
             Matches(L"SHA-224 of abc.txt")),
      Digest("SHA-224 named without its hyphen", L"SHA224: " + std::wstring(kSha224Abc),
             Matches(L"SHA-224 of abc.txt")),
      Digest("SHA-256 in lowercase", kSha256Abc, Matches(L"SHA-256 of abc.txt")),
      Digest("RIPEMD-256 named in uppercase", L"RIPEMD-256: " + std::wstring(kRipemd256Abc),
             Matches(L"RIPEMD-256 of abc.txt")),
      Digest("RIPEMD-320 in lowercase", kRipemd320Abc, Matches(L"RIPEMD-320 of abc.txt")),
      Digest("SHA-384 named in uppercase, with white space", L"\r\n SHA-384: " + std::wstring(kSha384Abc) + L"\r\n",
             Matches(L"SHA-384 of abc.txt")),
      Digest("SHA-512 named without its hyphen", L"SHA512: " + std::wstring(kSha512Abc), Matches(L"SHA-512 of abc.txt")),
      Digest("Whirlpool in uppercase", kWhirlpoolAbc, Matches(L"Whirlpool of abc.txt")),
      {"one digest of two files", {{L"abc.txt", "abc"}, {L"copy.txt", "abc"}, {L"empty.txt", ""}},
       ClipboardKind::kText, kMd5Abc, nullptr, Matches(L"MD5 of abc.txt, MD5 of copy.txt"), false},
      Digest("a digest that matches nothing", L"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ae",
             L"\r\nClipboard digest matches no RIPEMD-256 or SHA-256 of the selected files\r\n", true),
      Digest("a named digest of another algorithm", L"SHA-256: " + std::wstring(kRipemd256Abc),
             L"\r\nClipboard digest matches no SHA-256 of the selected files\r\n", true),
      // Not a reference: nothing is said.
      NoCheck("a digest of a length no algorithm has", std::wstring(kMd5Abc).substr(1)),
      NoCheck("a digest with a character that is no hexadecimal digit",
              L"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ag"),
      NoCheck("two digests", std::wstring(kMd5Abc) + L" " + kSha1Abc),
      NoCheck("two digests on two lines", std::wstring(kMd5Abc) + L"\r\n" + kSha1Abc + L"\r\n"),
      Digest("a digest in a text of the largest size", Padded(kMd5Abc, kLargestClipboardUnits),
             Matches(L"MD5 of abc.txt")),
      NoCheck("a digest in a text one unit larger", Padded(kMd5Abc, kLargestClipboardUnits + 1)),
      NoCheck("a digest in a text of 1 MiB and one character", Padded(kMd5Abc, 1024 * 1024 + 1)),
      {"a clipboard another thread holds open", kAbcAndEmpty, ClipboardKind::kHeld, kMd5Abc, nullptr, L"", false},
      // Lists the tools wrote, on the clipboard.
      ToolList("md5sum", kAbcAndEmpty, "MD5SUMS",
               Checked(L"the clipboard", L" abc.txt: matches (MD5)\r\n empty.txt: matches (MD5)\r\n")),
      ToolList("sha1sum", kAbcAndEmpty, "SHA1SUMS",
               Checked(L"the clipboard", L" abc.txt: matches (SHA-1)\r\n empty.txt: matches (SHA-1)\r\n")),
      ToolList("sha256sum, one file changed since", kAbcChangedAndEmpty, "SHA256SUMS",
               Checked(L"the clipboard", L" abc.txt: matches (SHA-256)\r\n changed.txt: DIFFERS (RIPEMD-256 or SHA-256)"
                                         L"\r\n empty.txt: matches (SHA-256)\r\n"),
               true),
      ToolList("sha512sum --tag", kAbcAndEmpty, "tagged.sha512",
               Checked(L"the clipboard", L" abc.txt: matches (SHA-512)\r\n empty.txt: matches (SHA-512)\r\n")),
      ToolList("rhash RIPEMD-160", kAbcAndEmpty, "ripemd160.txt",
               Checked(L"the clipboard", L" abc.txt: matches (RIPEMD-160)\r\n empty.txt: matches (RIPEMD-160)\r\n")),
      ToolList("rhash Whirlpool", kAbcAndEmpty, "whirlpool.txt",
               Checked(L"the clipboard", L" abc.txt: matches (Whirlpool)\r\n empty.txt: matches (Whirlpool)\r\n")),
      ToolList("rhash in BSD's form", kAbcAndEmpty, "bsd.txt",
               Checked(L"the clipboard", L" abc.txt: matches (RIPEMD-160, Whirlpool)\r\n")),
      ToolList("a list that names no selected file", {{L"empty.txt", ""}}, "abc.txt.sha224",
               Checked(L"the clipboard", L" none of the selected files is in the list\r\n"), true),
      ToolList("two files of one name, told apart by their folders", kTwoOfOneName, "folders.sha256",
               Checked(L"the clipboard", L" abc.txt: matches (SHA-256)\r\n abc.txt: matches (SHA-256)\r\n")),
      ToolList("two files of one name that the list cannot tell apart", kTwoOfOneName, "abc.txt.sha224",
               Checked(L"the clipboard",
                       L" abc.txt: the name is ambiguous\r\n abc.txt: the name is ambiguous\r\n")),
      ToolList("one name in two folders of a list, the file one of them", {{L"setup.exe", "abc"}}, "setups.sha256",
               Checked(L"the clipboard", L" setup.exe: matches (SHA-256)\r\n")),
      ToolList("openssl dgst, three algorithms", kAbcAndEmpty, "openssl_SHA256SUMS",
               Checked(L"the clipboard",
                       L" abc.txt: matches (MD5, RIPEMD-160, SHA-256)\r\n empty.txt: matches (SHA-256)\r\n")),
      ToolList("openssl dgst -sha512", kAbcAndEmpty, "openssl-sha512.txt",
               Checked(L"the clipboard", L" abc.txt: matches (SHA-512)\r\n")),
      ToolList("openssl dgst -whirlpool", kAbcAndEmpty, "openssl-whirlpool.txt",
               Checked(L"the clipboard", L" abc.txt: matches (Whirlpool)\r\n")),
      // Windows' own tools, copied from the console.
      ToolList("certutil -hashfile, a full path and the digest in one piece", kAbcAndEmpty, "certutil.txt",
               Checked(L"the clipboard", L" abc.txt: matches (SHA-256)\r\n")),
      ToolList("certutil -hashfile, a bare name and a space between the bytes", kAbcAndEmpty, "certutil-spaced.txt",
               Checked(L"the clipboard", L" empty.txt: matches (MD5)\r\n")),
      ToolList("Get-FileHash's table", kAbcAndEmpty, "get-filehash-table.txt", Checked(L"the clipboard", bothSha256)),
      ToolList("Get-FileHash's list", kAbcAndEmpty, "get-filehash-list.txt", Checked(L"the clipboard", bothSha256)),
      ToolList("Get-FileHash's table with its path cut short", kAbcAndEmpty, "get-filehash-cut.txt",
               Matches(L"SHA-256 of abc.txt")),
      ToolList("Get-FileHash's table with its path cut short by an ellipsis", kAbcAndEmpty,
               "get-filehash-cut-ps7.txt", Matches(L"SHA-256 of abc.txt")),
      // One digest as pages give it.
      ToolList("GitHub's sha256: digest", kAbcAndEmpty, "github.txt", Matches(L"SHA-256 of abc.txt")),
      ToolList("a SHA256: digest in uppercase", kAbcAndEmpty, "oci-upper.txt", Matches(L"SHA-256 of abc.txt")),
      ToolList("a digest between a no-break space and a byte order mark", kAbcAndEmpty, "web-page.txt",
               Matches(L"SHA-256 of abc.txt")),
      // An earlier clipboard text of ours.
      {"our text of the same files", kAbcAndEmpty, ClipboardKind::kText,
       testing::ExpectedReport({{L"abc.txt", "abc"}, {L"empty.txt", ""}}).clipboardText, nullptr,
       Checked(L"the clipboard", allMatch), false},
      {"our text of other files, copied from elsewhere", {{L"abc.txt", "abc"}}, ClipboardKind::kText,
       testing::ExpectedReport({{L"other.txt", "abc"}, {L"empty.txt", ""}}).clipboardText, nullptr, L"", false},
      {"our own report of another a.txt, left by the last run", {{L"second\\a.txt", ""}}, ClipboardKind::kLastRun,
       L"", nullptr, L"", false, {{L"first\\a.txt", "abc"}}},
      {"our text of a file changed since", kAbcAndEmpty, ClipboardKind::kText,
       testing::ExpectedReport({{L"abc.txt", "abc"}, {L"empty.txt", "abc"}}).clipboardText, nullptr,
       Checked(L"the clipboard", L" abc.txt: matches (" + std::wstring(kAllAlgorithms) + L")\r\n empty.txt: DIFFERS (" +
                                     kAllAlgorithms + L")\r\n"),
       true},
      // Lists among the selected files.
      SelectedList("a SHA256SUMS beside its files", {{L"abc.txt", "abc"}, {L"empty.txt", ""}, {L"SHA256SUMS", "", "SHA256SUMS"}},
                   Checked(L"SHA256SUMS", L" abc.txt: matches (SHA-256)\r\n empty.txt: matches (SHA-256)\r\n")),
      SelectedList("a SHA256SUMS of a file changed since",
                   {{L"abc.txt", "abc"}, {L"changed.txt", ""}, {L"empty.txt", ""}, {L"SHA256SUMS", "", "SHA256SUMS"}},
                   Checked(L"SHA256SUMS", L" abc.txt: matches (SHA-256)\r\n changed.txt: DIFFERS (SHA-256)\r\n"
                                          L" empty.txt: matches (SHA-256)\r\n"),
                   true),
      SelectedList("a .sha256 naming one file",
                   {{L"abc.txt", "abc"}, {L"empty.txt", ""}, {L"binary.sha256", "", "binary.sha256"}},
                   Checked(L"binary.sha256", L" abc.txt: matches (SHA-256)\r\n")),
      SelectedList("a list file alone", {{L"SHA256SUMS", "", "SHA256SUMS"}}, L""),
      SelectedList("Fedora's clear-signed CHECKSUM with its comments", AbcAndEmptyWith({fedora, "", "Fedora-40-x86_64-CHECKSUM"}),
                   Checked(fedora, bothSha256)),
      SelectedList("Node's SHASUMS256.txt", AbcAndEmptyWith({L"SHASUMS256.txt", "", "SHA256SUMS"}),
                   Checked(L"SHASUMS256.txt", bothSha256)),
      SelectedList("a GitHub release's checksums.txt", AbcAndEmptyWith({L"checksums.txt", "", "SHA256SUMS"}),
                   Checked(L"checksums.txt", bothSha256)),
      SelectedList("b2sums.txt, a list of no algorithm of ours, only hashed",
                   AbcAndEmptyWith({L"b2sums.txt", "", "b2sums.txt"}), L""),
      SelectedList("a sidecar holding only its digest", {{L"x.zip", "abc"}, {L"x.zip.sha256", "", "x.zip.sha256"}},
                   Checked(L"x.zip.sha256", L" x.zip: matches (SHA-256)\r\n")),
      // As any selected list that names none of the other selected files.
      SelectedList("a sidecar whose file is not selected", AbcAndEmptyWith({L"x.zip.sha256", "", "x.zip.sha256"}), L""),
      SelectedList("one name in two folders of a selected list, the file one of them",
                   {{L"setup.exe", "abc"}, {L"SHA256SUMS", "", "setups.sha256"}},
                   Checked(L"SHA256SUMS", L" setup.exe: matches (SHA-256)\r\n")),
      SelectedList("one name in two folders of a selected list, the file neither",
                   {{L"setup.exe", ""}, {L"SHA256SUMS", "", "setups.sha256"}},
                   Checked(L"SHA256SUMS", L" setup.exe: DIFFERS (SHA-256)\r\n"), true),
      SelectedList("a selected list with a line that is none of a list's",
                   AbcAndEmptyWith({L"SHA256SUMS", "", "line7.sha256"}),
                   Checked(L"SHA256SUMS", L" not read: line 7 is not a checksum line\r\n"), true),
      SelectedList("a list that cannot be read, selected alone", {{L"SHA256SUMS", "", "line7.sha256"}}, L""),
      {"a digest on the clipboard and a list selected",
       {{L"abc.txt", "abc"}, {L"empty.txt", ""}, {L"SHA256SUMS", "", "SHA256SUMS"}}, ClipboardKind::kText, kMd5Empty,
       nullptr,
       Matches(L"MD5 of empty.txt") +
           Checked(L"SHA256SUMS", L" abc.txt: matches (SHA-256)\r\n empty.txt: matches (SHA-256)\r\n"),
       false},
  };
}

class DownloadCheckThroughBothMenus : public ::testing::TestWithParam<Row> {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(m_apartment.result())); }
  testing::ComApartment m_apartment;
};

// A list the fixture wrote; empty when it cannot be read.
std::string ToolListBytes(const char* name) {
  return testing::ReadFileBytes(testing::WindowsPathOf(TESSAVEL_CHECKSUM_LISTS_DIR) + L"\\" +
                                std::wstring(name, name + std::strlen(name)));
}

// The tools and the layouts write UTF-8; a browser or a console hands the
// same text to the clipboard as UTF-16.
std::wstring FromUtf8(const std::string& utf8) {
  const int length = static_cast<int>(utf8.size());
  const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  if (units > 0) MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, wide.data(), units);
  return wide;
}

// The selection made in `folder`: the full paths in the order of their code
// units, as the report lists them, and each file as the report shows it.
struct Selection {
  std::vector<std::wstring> paths;
  std::vector<ReportedFile> reported;
};

// Fails the test fatally when a file cannot be made.
void MakeFiles(testing::TempFolder& folder, const std::vector<File>& files, Selection* selection) {
  std::vector<std::pair<std::wstring, ReportedFile>> made;
  for (const File& file : files) {
    std::string contents = file.contents;
    if (file.list) {
      contents = ToolListBytes(file.list);
      ASSERT_FALSE(contents.empty()) << "the fixture wrote no " << file.list;
    }
    const std::size_t separator = file.relative.rfind(L'\\');
    if (separator != std::wstring::npos) {
      ASSERT_FALSE(folder.AddFolder(file.relative.substr(0, separator)).empty());
    }
    const std::wstring path = folder.AddFile(file.relative, contents);
    ASSERT_FALSE(path.empty());
    made.push_back({path, {path.substr(path.rfind(L'\\') + 1), contents, file.list != nullptr}});
  }
  std::sort(made.begin(), made.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [path, file] : made) {
    selection->paths.push_back(path);
    selection->reported.push_back(file);
  }
}

TEST_P(DownloadCheckThroughBothMenus, BothMenusShowTheCheckAndItsIconAndPlaceTheReport) {
  const Row& row = GetParam();
  testing::TempFolder folder(L"download");
  Selection selection;
  ASSERT_NO_FATAL_FAILURE(MakeFiles(folder, row.files, &selection));
  Selection earlier;
  ASSERT_NO_FATAL_FAILURE(MakeFiles(folder, row.earlier, &earlier));
  const testing::ReportTexts expected = testing::ExpectedReport(selection.reported);

  std::wstring reference = row.text;
  if (row.clipboard == ClipboardKind::kToolList) {
    const std::string list = ToolListBytes(row.list);
    ASSERT_FALSE(list.empty()) << "the fixture wrote no " << row.list;
    reference = FromUtf8(list);
    ASSERT_FALSE(reference.empty()) << row.list << " is not UTF-8";
  }
  std::wstring clipboardAfter = expected.clipboardText;
  std::wstring boxText = expected.summaryText + row.paragraphs;
  if (row.clipboard == ClipboardKind::kHeld) {
    // Neither read nor replaced: the box says so, and the clipboard keeps
    // what it held.
    boxText.replace(0, boxText.find(L"\r\n"), L"The following could not be placed on the Windows Clipboard:");
    clipboardAfter = reference;
  }

  testing::LoadedServer classicServer{testing::BuiltServerPath()};
  ASSERT_TRUE(classicServer.loaded()) << "LoadLibraryW failed with " << classicServer.loadError();
  testing::LoadedServer commandServer{testing::BuiltCommandServerPath()};
  ASSERT_TRUE(commandServer.loadedAsClassServer()) << "LoadLibraryW failed with " << commandServer.loadError();
  const auto runClassic = [&](const std::vector<std::wstring>& paths, std::function<void()> onBoxSeen) {
    return testing::InvokeClassicCommand(classicServer, paths, nullptr, {}, std::move(onBoxSeen));
  };
  const auto runWindows11 = [&](const std::vector<std::wstring>& paths, std::function<void()> onBoxSeen) {
    testing::ItemIdLists lists;
    for (const std::wstring& path : paths) {
      if (!lists.AddEnumerated(path)) {
        ADD_FAILURE() << "no item for a file";
        return testing::CommandOutcome{};
      }
    }
    const ComPtr<IShellItemArray> items = lists.ItemArray();
    const ComPtr<IExplorerCommand> command = commandServer.NewExplorerCommand();
    if (!items || !command) {
      ADD_FAILURE() << "no item array or no command";
      return testing::CommandOutcome{};
    }
    return testing::InvokeExplorerCommand(command.Get(), items.Get(), std::move(onBoxSeen));
  };

  // Places the row's clipboard before a run of one menu, and for a held one
  // starts holding it; the holder lets go once the box is up, so that the
  // clipboard can be read. The last run's report is the other menu's, so
  // that each menu's mark is seen by the other.
  std::optional<testing::ClipboardHolder> holder;
  const auto prepareClipboard = [&](const auto& otherMenu) -> bool {
    if (row.clipboard == ClipboardKind::kNoText) return testing::PlaceSentinel("no text");
    if (row.clipboard == ClipboardKind::kLastRun) {
      const testing::CommandOutcome last = otherMenu(earlier.paths, std::function<void()>{});
      EXPECT_TRUE(last.box.seen) << "the last run showed no box";
      EXPECT_TRUE(last.clipboardText == testing::ExpectedReport(earlier.reported).clipboardText)
          << "the last run placed another report";
      return last.box.seen;
    }
    if (!testing::PlaceUnicodeText(reference)) return false;
    if (row.clipboard == ClipboardKind::kHeld) {
      holder.emplace();
      return holder->holding();
    }
    return true;
  };
  const auto letGo = [&] { holder.reset(); };
  const auto expectOutcome = [&](const testing::CommandOutcome& outcome, const char* menu) {
    EXPECT_EQ(outcome.result, S_OK) << menu;
    ASSERT_TRUE(outcome.box.seen) << menu;
    EXPECT_EQ(outcome.box.text, boxText) << menu;
    EXPECT_EQ(outcome.box.warningIcon, row.warns) << menu << ": the warning icon";
    EXPECT_EQ(outcome.box.informationIcon, !row.warns) << menu << ": the information icon";
    EXPECT_TRUE(outcome.box.closedByOk) << menu;
    EXPECT_TRUE(outcome.clipboardHasText) << menu;
    EXPECT_TRUE(outcome.clipboardText == clipboardAfter) << menu << ": the clipboard afterwards holds "
                                                         << outcome.clipboardText.size() << " units";
  };

  ASSERT_TRUE(prepareClipboard(runWindows11));
  expectOutcome(runClassic(selection.paths, letGo), "the classic menu");
  holder.reset();
  ASSERT_TRUE(prepareClipboard(runClassic));
  expectOutcome(runWindows11(selection.paths, letGo), "the Windows 11 menu");
  holder.reset();

  EXPECT_TRUE(testing::ClipboardIsFree()) << "the clipboard was left open";
  EXPECT_EQ(commandServer.DllCanUnloadNow(), S_OK);
  EXPECT_EQ(classicServer.DllCanUnloadNow(), S_OK);
}

INSTANTIATE_TEST_SUITE_P(Rows, DownloadCheckThroughBothMenus, ::testing::ValuesIn(Rows()), testing::LabelName<Row>);

}  // namespace
}  // namespace tessavel
