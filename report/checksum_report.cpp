#include "report/checksum_report.h"

#include <cstdint>

#include "digest/compute_digests.h"

namespace tessavel {

const wchar_t kPlacedHeader[] = L"The following was placed on the Windows Clipboard:";
const wchar_t kNotPlacedHeader[] = L"The following could not be placed on the Windows Clipboard:";

namespace {

constexpr wchar_t kLineEnd[] = L"\r\n";
constexpr std::size_t kLineEndLength = 2;
constexpr wchar_t kUnreadableLine[] = L"The file could not be read.";
constexpr wchar_t kElisionLine[] = L" ...";

// The message box shows the digests of this many files; the rest by name only.
constexpr std::size_t kFilesWithSummaryDigests = 2;
// Longer digests are shortened to this length in the message box.
constexpr std::size_t kShortDigestLength = 35;
constexpr std::size_t kDigestEndLength = 16;

void AppendLine(std::wstring& text, const std::wstring& line) {
  text += line;
  text += kLineEnd;
}

// Appends prefix, name, ": ", digest and the line end, with no string built
// on the way: a temporary for each of the eleven lines of a file took a
// third of the time spent on the texts.
void AppendDigestLine(std::wstring& text, const wchar_t* prefix, const std::wstring& name,
                      const std::wstring& digest) {
  text += prefix;
  text += name;
  text += L": ";
  text += digest;
  text += kLineEnd;
}

// Makes room for the whole clipboard text once the first file's digest lines
// are known. Every file has as many, of the same lengths, and no name is
// longer than its path, so the text grows no more; grown by doubling, a text
// of thousands of files would be copied again and again, each time into
// fresh pages.
void ReserveForAllFiles(std::wstring& clipboardText, const std::vector<std::wstring>& files,
                        std::size_t digestLinesLength) {
  std::size_t total = clipboardText.size();
  for (const std::wstring& path : files) {
    total += path.size() + kLineEndLength + digestLinesLength + kLineEndLength;
  }
  clipboardText.reserve(total);
}

// The caller of the overloads without progress: it never stops the report.
class ReportToTheEnd final : public ReportProgress {
 public:
  bool StartingFile(std::size_t /*index*/) noexcept override { return true; }
  bool ContinueReading(std::uint64_t /*bytesRead*/) noexcept override { return true; }
};

}  // namespace

ChecksumReport BuildChecksumReport(const std::vector<std::wstring>& files) {
  ComputedDigests computed;
  return BuildChecksumReport(files, computed);
}

ChecksumReport BuildChecksumReport(const std::vector<std::wstring>& files, ComputedDigests& computed) {
  ReportToTheEnd toTheEnd;
  return *BuildChecksumReport(files, computed, toTheEnd);
}

std::optional<ChecksumReport> BuildChecksumReport(const std::vector<std::wstring>& files, ComputedDigests& computed,
                                                  ReportProgress& progress) {
  computed = ComputedDigests{};
  computed.digests.resize(files.size());
  ChecksumReport report;
  AppendLine(report.summaryText, kPlacedHeader);
  report.summaryText += kLineEnd;

  std::vector<std::wstring> names;
  std::vector<std::wstring> digests;
  bool reserved = false;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const bool summaryShowsDigests = i < kFilesWithSummaryDigests;
    const std::wstring fileName = GetFileName(files[i]);
    AppendLine(report.clipboardText, fileName);
    const std::size_t digestLinesStart = report.clipboardText.size();
    AppendLine(report.summaryText, fileName);

    const DigestOutcome outcome = progress.StartingFile(i) ? ComputeDigests(files[i], names, digests, progress)
                                                           : DigestOutcome::kStopped;
    if (outcome == DigestOutcome::kStopped) {
      computed = ComputedDigests{};
      return std::nullopt;
    }
    // A failed call leaves the previous file's digests in the lists: they
    // must never stand under this file's name.
    if (outcome == DigestOutcome::kUnreadable) {
      AppendLine(report.clipboardText, kUnreadableLine);
      AppendLine(report.summaryText, std::wstring(L" ") + kUnreadableLine);
    } else {
      if (computed.names.empty()) {
        computed.names = names;
      }
      computed.digests[i] = digests;
      for (std::size_t j = 0; j < digests.size(); ++j) {
        AppendDigestLine(report.clipboardText, L"", names[j], digests[j]);
        if (summaryShowsDigests) {
          AppendDigestLine(report.summaryText, L" ", names[j], AbbreviateDigest(digests[j]));
        }
      }
      if (!summaryShowsDigests) {
        AppendLine(report.summaryText, kElisionLine);
      }
      if (!reserved) {
        ReserveForAllFiles(report.clipboardText, files, report.clipboardText.size() - digestLinesStart);
        reserved = true;
      }
    }

    if (i + 1 < files.size()) {
      report.clipboardText += kLineEnd;
      if (files.size() <= kFilesWithSummaryDigests) {
        report.summaryText += kLineEnd;
      }
    }
  }
  return report;
}

std::wstring GetFileName(const std::wstring& path) {
  // Only the backslash separates: a forward slash or a colon is part of the name.
  const std::size_t separator = path.rfind(L'\\');
  return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

std::wstring AbbreviateDigest(const std::wstring& digest) {
  // The threshold is the shortened length, so shortening never lengthens.
  if (digest.size() <= kShortDigestLength) {
    return digest;
  }
  return digest.substr(0, kDigestEndLength) + L"..." +
         digest.substr(digest.size() - kDigestEndLength);
}

void MarkClipboardRefused(std::wstring& summary) {
  summary.replace(0, summary.find(kLineEnd), kNotPlacedHeader);
}

}  // namespace tessavel
