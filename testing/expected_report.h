// The two texts the command must give for a selection, built here line by
// line from the published digests (not by the report's own code, which they
// check), so that the tests of either menu can hold the command's output
// against them.
#pragma once

#include <string>
#include <vector>

namespace tessavel::testing {

// A file of the report: its name and the message it holds, one of those whose
// eleven digests are all published ("" and "abc"). A file the test could not
// choose (a checksum list a tool wrote) takes the digests of the library's
// hash classes alone instead, when `unpublished` says so.
struct ReportedFile {
  std::wstring name;
  std::string contents;
  bool unpublished = false;
};
struct ReportTexts {
  std::wstring clipboardText;
  std::wstring summaryText;
};
// The clipboard text and the summary of `files`, in this order, from their
// published digests.
ReportTexts ExpectedReport(const std::vector<ReportedFile>& files);

}  // namespace tessavel::testing
