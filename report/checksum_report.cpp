#include "report/checksum_report.h"

#include "digest/compute_digests.h"

namespace tessavel {

const wchar_t kPlacedHeader[] = L"The following was placed on the Windows Clipboard:";
const wchar_t kNotPlacedHeader[] = L"The following could not be placed on the Windows Clipboard:";

namespace {

constexpr wchar_t kLineEnd[] = L"\r\n";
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

}  // namespace

ChecksumReport BuildChecksumReport(const std::vector<std::wstring>& files) {
  ChecksumReport report;
  AppendLine(report.summaryText, kPlacedHeader);
  report.summaryText += kLineEnd;

  std::vector<std::wstring> names;
  std::vector<std::wstring> digests;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const bool summaryShowsDigests = i < kFilesWithSummaryDigests;
    const std::wstring fileName = GetFileName(files[i]);
    AppendLine(report.clipboardText, fileName);
    AppendLine(report.summaryText, fileName);

    // A failed call leaves the previous file's digests in the lists: they
    // must never stand under this file's name.
    if (!ComputeDigests(files[i], names, digests)) {
      AppendLine(report.clipboardText, kUnreadableLine);
      AppendLine(report.summaryText, std::wstring(L" ") + kUnreadableLine);
    } else {
      for (std::size_t j = 0; j < digests.size(); ++j) {
        AppendLine(report.clipboardText, names[j] + L": " + digests[j]);
        if (summaryShowsDigests) {
          AppendLine(report.summaryText, L" " + names[j] + L": " + AbbreviateDigest(digests[j]));
        }
      }
      if (!summaryShowsDigests) {
        AppendLine(report.summaryText, kElisionLine);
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
