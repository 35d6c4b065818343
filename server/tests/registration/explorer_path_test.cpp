// The Explorer path end to end: regsvr32 registers the server, shellhost
// (the same bitness) right-clicks files through the registered handlers and
// picks our command; the menu, the message box and the clipboard must show
// the digests the algorithms' standards publish.
#include <gtest/gtest.h>

#include <cwctype>
#include <string>
#include <vector>

#include "server/tests/registration/server_fixture.h"
#include "server/tests/registration/shellhost_output.h"
#include "testing/clipboard_probe.h"
#include "testing/published_vectors.h"

namespace tessavel::testing {
namespace {

const std::wstring kCrLf = L"\r\n";

std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

std::wstring Upper(const char* lowercase) {
  std::wstring text = Wide(lowercase);
  for (auto& c : text) c = static_cast<wchar_t>(towupper(c));
  return text;
}

// A file the test writes, with the digests its standards publish for its
// content: all eleven for "abc" and "", fewer for "message digest".
struct SampleFile {
  std::wstring relativePath;
  std::string content;

  std::wstring Name() const { return relativePath.substr(relativePath.find_last_of(L'\\') + 1); }

  // Digest of `algorithm`, or empty when no standard lists one for the content.
  std::wstring Published(const std::string& algorithm) const {
    for (const auto& vector : PublishedVectors()) {
      if (vector.message.Bytes() != content) continue;
      for (const auto& digest : vector.digests) {
        if (algorithm == digest.algorithm) return Upper(digest.digest);
      }
    }
    return {};
  }
};

// Line by line, with the digest lines whose value no standard publishes
// checked for their length and digits only.
void ExpectText(const std::wstring& actual, const std::vector<std::wstring>& expectedLines,
                const std::wstring& what) {
  std::vector<std::wstring> lines;
  for (std::size_t start = 0; start < actual.size();) {
    const std::size_t end = actual.find(kCrLf, start);
    ASSERT_NE(end, std::wstring::npos) << what << ": a line without CR LF at its end";
    lines.push_back(actual.substr(start, end - start));
    start = end + kCrLf.size();
  }
  ASSERT_EQ(lines.size(), expectedLines.size()) << what << ":\n" << ::testing::PrintToString(actual);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::wstring& expected = expectedLines[i];
    const std::size_t unknown = expected.find(L"?");
    if (unknown == std::wstring::npos) {
      EXPECT_EQ(lines[i], expected) << what << ", line " << i + 1;
      continue;
    }
    // "SHA-1: ?40": the name, then 40 uppercase hexadecimal digits.
    const std::wstring prefix = expected.substr(0, unknown);
    const std::size_t digits = std::stoul(expected.substr(unknown + 1));
    EXPECT_EQ(lines[i].substr(0, prefix.size()), prefix) << what << ", line " << i + 1;
    const std::wstring rest = lines[i].substr(std::min(prefix.size(), lines[i].size()));
    EXPECT_EQ(rest.size(), digits) << what << ", line " << i + 1;
    EXPECT_EQ(rest.find_first_not_of(L"0123456789ABCDEF"), std::wstring::npos) << what << ", line " << i + 1;
  }
}

std::vector<std::wstring> ClipboardLines(const std::vector<SampleFile>& files) {
  std::vector<std::wstring> lines;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (i > 0) lines.push_back(L"");
    lines.push_back(files[i].Name());
    for (std::size_t j = 0; j < DigestTableNames().size(); ++j) {
      const std::string& name = DigestTableNames()[j];
      const std::wstring digest = files[i].Published(name);
      lines.push_back(Wide(name) + L": " +
                      (digest.empty() ? L"?" + std::to_wstring(DigestTableLengths()[j]) : digest));
    }
  }
  return lines;
}

std::vector<std::wstring> SummaryLines(const std::vector<SampleFile>& files) {
  std::vector<std::wstring> lines = {L"The following was placed on the Windows Clipboard:", L""};
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (i > 0 && files.size() <= 2) lines.push_back(L"");
    lines.push_back(files[i].Name());
    if (i >= 2) {
      lines.push_back(L" ...");
      continue;
    }
    for (std::size_t j = 0; j < DigestTableNames().size(); ++j) {
      const std::string& name = DigestTableNames()[j];
      const std::wstring digest = files[i].Published(name);
      EXPECT_FALSE(digest.empty()) << "the first two files need published digests";
      lines.push_back(L" " + Wide(name) + L": " + Shortened(digest));
    }
  }
  return lines;
}

class ExplorerPath : public ServerCopyTest {
 protected:
  // Writes the sample files, right-clicks `selection` (paths relative to the
  // scratch folder) and picks our command.
  ShellHostOutput RightClick(const std::vector<SampleFile>& files, const std::vector<std::wstring>& selection) {
    for (const auto& file : files) {
      const std::size_t separator = file.relativePath.find_last_of(L'\\');
      if (separator != std::wstring::npos) {
        EXPECT_FALSE(m_scratch.AddFolder(file.relativePath.substr(0, separator)).empty()) << "cannot create a folder";
      }
      EXPECT_FALSE(m_scratch.AddFile(file.relativePath, file.content).empty()) << "cannot write a sample file";
    }
    // No text on the clipboard, whatever an earlier test left there: there is
    // no download to check.
    EXPECT_TRUE(testing::PlaceSentinel("no text"));
    return RightClickAgain(selection);
  }

  // The same, with the files and the clipboard as they are: a process of its
  // own, as each right-click in Explorer is a call of its own.
  ShellHostOutput RightClickAgain(const std::vector<std::wstring>& selection) {
    std::vector<std::wstring> arguments;
    for (const auto& item : selection) arguments.push_back(m_scratch.PathOf(item));
    const ProgramRun run = RunProgram(ShellHostPath(), arguments, 90000);
    EXPECT_TRUE(run.finished) << "shellhost did not finish:\n" << ::testing::PrintToString(run.output);
    return ShellHostOutput(run.output);
  }

  void ExpectCommandRan(const ShellHostOutput& output, const std::wstring& item,
                        const std::vector<SampleFile>& inOrder) {
    EXPECT_TRUE(output.HasLine(L"Menu item: " + item)) << ::testing::PrintToString(output.Text());
    EXPECT_TRUE(output.HasLine(L"  help text: File Checksum Extension by Veskaro"));
    EXPECT_TRUE(output.HasLine(L"InvokeCommand: 0x00000000")) << ::testing::PrintToString(output.Text());
    const auto box = output.Block(L"Message box \"File Checksum Results\" (information icon)");
    ASSERT_TRUE(box.has_value()) << ::testing::PrintToString(output.Text());
    ExpectText(*box, SummaryLines(inOrder), L"message box");
    const auto clipboard = output.Block(L"Clipboard (Unicode text):");
    ASSERT_TRUE(clipboard.has_value()) << ::testing::PrintToString(output.Text());
    ExpectText(*clipboard, ClipboardLines(inOrder), L"clipboard");
  }
};

TEST_F(ExplorerPath, OneFile) {
  ASSERT_NO_FATAL_FAILURE(Register(m_dll));
  const std::vector<SampleFile> files = {{L"files\\abc.txt", "abc"}};
  const ShellHostOutput output = RightClick(files, {L"files\\abc.txt"});
  ExpectCommandRan(output, L"Create Checksum", files);
}

TEST_F(ExplorerPath, ThreeFilesInTwoFoldersAndAFolderInCodeUnitOrder) {
  ASSERT_NO_FATAL_FAILURE(Register(m_dll));
  ASSERT_FALSE(m_scratch.AddFolder(L"one\\sub").empty()) << "cannot create a folder";
  // 'Z' (0x5A) comes before 'a' (0x61) by code unit, though not by any
  // locale's collation.
  const SampleFile zeta{L"one\\Zeta.txt", "abc"};
  const SampleFile alpha{L"one\\alpha.txt", ""};
  const SampleFile digest{L"two\\md.txt", "message digest"};
  const ShellHostOutput output =
      RightClick({zeta, alpha, digest}, {L"two\\md.txt", L"one\\sub", L"one\\alpha.txt", L"one\\Zeta.txt"});
  ExpectCommandRan(output, L"Create Checksums", {zeta, alpha, digest});
  EXPECT_FALSE(output.Contains(L"\nsub\r\n")) << "the folder was not left out";
}

TEST_F(ExplorerPath, AFileWithAChineseName) {
  ASSERT_NO_FATAL_FAILURE(Register(m_dll));
  const SampleFile file{L"files\\\u6821\u9A8C\u548C.txt", "abc"};
  const ShellHostOutput output = RightClick({file}, {file.relativePath});
  ExpectCommandRan(output, L"Create Checksum", {file});
}

TEST_F(ExplorerPath, TwoFilesOfOneFolder) {
  ASSERT_NO_FATAL_FAILURE(Register(m_dll));
  const SampleFile empty{L"files\\empty.txt", ""};
  const SampleFile abc{L"files\\abc.txt", "abc"};
  const ShellHostOutput output = RightClick({empty, abc}, {L"files\\empty.txt", L"files\\abc.txt"});
  ExpectCommandRan(output, L"Create Checksums", {abc, empty});
}

// Our report, placed by one right-click's process, is no reference for the
// next right-click in another, though both files bear one name; the same
// text copied by the user (as from an e-mail: text alone) is.
TEST_F(ExplorerPath, OurReportFromAnotherProcessIsNoReferenceButTheSameTextCopiedIs) {
  ASSERT_NO_FATAL_FAILURE(Register(m_dll));
  const SampleFile first{L"one\\setup.exe", "abc"};
  const SampleFile second{L"two\\setup.exe", ""};
  ExpectCommandRan(RightClick({first, second}, {first.relativePath}), L"Create Checksum", {first});
  const std::wstring report = ReadClipboardUnicodeText().text;

  const ShellHostOutput again = RightClickAgain({second.relativePath});
  ExpectCommandRan(again, L"Create Checksum", {second});
  EXPECT_FALSE(again.Contains(L"Checked against")) << ::testing::PrintToString(again.Text());

  ASSERT_TRUE(PlaceUnicodeText(report));
  const ShellHostOutput copied = RightClickAgain({second.relativePath});
  const auto box = copied.Block(L"Message box \"File Checksum Results\" (warning icon)");
  ASSERT_TRUE(box.has_value()) << ::testing::PrintToString(copied.Text());
  EXPECT_NE(box->find(L"Checked against the clipboard:\r\n setup.exe: DIFFERS ("), std::wstring::npos)
      << ::testing::PrintToString(*box);
}

TEST_F(ExplorerPath, AfterUnregistrationTheShellFindsNoHandlerOfOurs) {
  ASSERT_NO_FATAL_FAILURE(Register(m_dll));
  ASSERT_NO_FATAL_FAILURE(Unregister(m_dll));
  const ShellHostOutput output = RightClick({{L"files\\abc.txt", "abc"}}, {L"files\\abc.txt"});
  EXPECT_FALSE(output.Contains(L"Menu item: Create Checksum")) << ::testing::PrintToString(output.Text());
  EXPECT_FALSE(output.Contains(L"Handler Tessavel"));
  EXPECT_FALSE(output.Contains(L"-----BEGIN-----"));
}

}  // namespace
}  // namespace tessavel::testing
