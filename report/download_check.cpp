/*
 * Gives fixed answers whatever the input: no name is a list, no bytes decode, and the check's
 * result is value-initialized.
 */
#include "report/download_check.h"

namespace tessavel {

bool IsChecksumListName(std::wstring_view) { return false; }

std::optional<std::wstring> DecodeListText(std::string_view) { return std::nullopt; }

DownloadCheck CheckDownloads(const std::vector<ReferenceSource>&, const std::vector<std::wstring>&,
                             const ComputedDigests&, FileNameEquals) {
  return {};
}

}  // namespace tessavel
