#include "check/selected_lists.h"

#include "digest/file_opening.h"
#include "report/checksum_report.h"

namespace tessavel {
namespace {

// Read in pieces, so that a small list takes a small buffer; the limit is
// reached after a few.
constexpr std::size_t kPieceBytes = 64 * 1024;

}  // namespace

std::optional<std::string> ReadListBytes(const std::wstring& path) {
  DiskFileStream file;
  if (!OpenForBinaryReading(path, file)) return std::nullopt;
  std::string bytes;
  // One byte past the limit tells a file that is too large, whatever size it
  // claims and however it grows while it is read.
  while (bytes.size() <= kMaxReferenceBytes) {
    const std::size_t start = bytes.size();
    bytes.resize(start + kPieceBytes);
    file.read(bytes.data() + start, static_cast<std::streamsize>(kPieceBytes));
    bytes.resize(start + static_cast<std::size_t>(file.gcount()));
    // A failed read is no end of the file: what came before it is no list.
    if (file.bad()) return std::nullopt;
    if (file.eof()) break;
  }
  if (bytes.size() > kMaxReferenceBytes) return std::nullopt;
  return bytes;
}

std::vector<ReferenceSource> ReadSelectedLists(const std::vector<std::wstring>& files) {
  std::vector<ReferenceSource> lists;
  for (const std::wstring& path : files) {
    std::wstring name = GetFileName(path);
    if (!IsChecksumListName(name)) continue;
    const std::optional<std::string> bytes = ReadListBytes(path);
    if (!bytes) continue;
    std::optional<std::wstring> text = DecodeListText(*bytes);
    if (!text) continue;
    lists.push_back(ReferenceSource{std::move(name), path, std::move(*text)});
  }
  return lists;
}

}  // namespace tessavel
