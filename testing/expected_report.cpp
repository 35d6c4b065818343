#include "testing/expected_report.h"

#include <utility>

#include "testing/algorithm_table.h"
#include "testing/published_vectors.h"

namespace tessavel::testing {
namespace {

// The digests of `message` when its standards publish all eleven; none
// otherwise, so that a file whose message lacks some is noticed.
const std::vector<PublishedDigest>& FullDigestsOf(const std::string& message) {
  const auto& digests = PublishedDigestsOf(message);
  static const std::vector<PublishedDigest> none;
  return digests.size() == 11 ? digests : none;
}

}  // namespace

ReportTexts ExpectedReport(const std::vector<ReportedFile>& files) {
  ReportTexts texts;
  texts.summaryText = L"The following was placed on the Windows Clipboard:\r\n\r\n";
  for (std::size_t i = 0; i < files.size(); ++i) {
    texts.clipboardText += files[i].name + L"\r\n";
    texts.summaryText += files[i].name + L"\r\n";
    std::vector<std::pair<std::wstring, std::wstring>> lines;  // algorithm, digits
    if (files[i].unpublished) {
      const std::vector<std::wstring> digests = InMemoryDigests(files[i].contents);
      for (std::size_t j = 0; j < digests.size(); ++j) lines.emplace_back(WideAscii(DigestTableNames()[j]), digests[j]);
    } else {
      for (const auto& digest : FullDigestsOf(files[i].contents)) {
        lines.emplace_back(WideAscii(digest.algorithm), UppercaseWide(digest.digest));
      }
    }
    for (const auto& [algorithm, digits] : lines) {
      texts.clipboardText += algorithm + L": " + digits + L"\r\n";
      if (i < 2) texts.summaryText += L" " + algorithm + L": " + Shortened(digits) + L"\r\n";
    }
    if (i >= 2) texts.summaryText += L" ...\r\n";
    if (i + 1 < files.size()) {
      texts.clipboardText += L"\r\n";
      if (files.size() <= 2) texts.summaryText += L"\r\n";
    }
  }
  return texts;
}

}  // namespace tessavel::testing
