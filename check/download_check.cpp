#include "check/download_check.h"

#include <optional>
#include <string>

#include "check/digest_comparison.h"
#include "check/list_findings.h"
#include "check/reference_reader.h"
#include "check/selected_file_index.h"
#include "report/checksum_report.h"

namespace tessavel {

namespace {

constexpr wchar_t kLineEnd[] = L"\r\n";

// The algorithms of `algorithms` by name, in the report's order.
std::wstring AlgorithmNames(AlgorithmSet algorithms, const wchar_t* separator) {
  std::wstring names;
  for (std::size_t algorithm = 0; algorithm < kAlgorithmCount; ++algorithm) {
    if ((algorithms & AlgorithmBit(algorithm)) == 0) continue;
    if (!names.empty()) names += separator;
    names += AlgorithmName(algorithm);
  }
  return names;
}

class ParagraphWriter {
 public:
  explicit ParagraphWriter(DownloadCheck& check) : m_check(check) {}

  void StartParagraph() { m_check.paragraphs += kLineEnd; }

  // `warns`: the line says a digest differs or was not found.
  void Line(const std::wstring& line, bool warns) {
    m_check.paragraphs += line;
    m_check.paragraphs += kLineEnd;
    m_check.warns = m_check.warns || warns;
  }

 private:
  DownloadCheck& m_check;
};

// One digest from the clipboard: every digest it could be, of every file.
void WriteOneDigest(ParagraphWriter& writer, const ReferenceDigest& digest,
                    const std::vector<std::wstring>& files, const DigestComparison& comparison) {
  std::wstring matches;
  for (std::size_t file = 0; file < files.size(); ++file) {
    const AlgorithmSet matching = comparison.Matching(file, digest.algorithms, digest.digits);
    for (std::size_t algorithm = 0; algorithm < kAlgorithmCount; ++algorithm) {
      if ((matching & AlgorithmBit(algorithm)) == 0) continue;
      if (!matches.empty()) matches += L", ";
      matches += AlgorithmName(algorithm);
      matches += L" of ";
      matches += GetFileName(files[file]);
    }
  }
  writer.StartParagraph();
  if (!matches.empty()) {
    writer.Line(L"Clipboard digest matches: " + matches, false);
  } else {
    writer.Line(L"Clipboard digest matches no " + AlgorithmNames(digest.algorithms, L" or ") +
                    L" of the selected files",
                true);
  }
}

// " abc.txt: DIFFERS (SHA-1); matches (MD5, SHA-256)".
std::wstring FileLine(const std::wstring& fileName, const FileFindings& findings, bool readable) {
  std::wstring line = L" " + fileName + L": ";
  if (findings.ambiguous) return line + L"the name is ambiguous";
  if (!readable) return line + L"could not be read";
  if (!findings.differing.empty()) {
    line += L"DIFFERS (";
    for (std::size_t i = 0; i < findings.differing.size(); ++i) {
      if (i > 0) line += L", ";
      line += AlgorithmNames(findings.differing[i], L" or ");
    }
    line += L")";
    if (findings.matching != 0) line += L"; ";
  }
  if (findings.matching != 0) line += L"matches (" + AlgorithmNames(findings.matching, L", ") + L")";
  return line;
}

void WriteList(ParagraphWriter& writer, const ReferenceSource& source, const Reference& list,
               const std::vector<std::wstring>& files, const SelectedFileIndex& index,
               const DigestComparison& comparison, FileNameEquals equals) {
  const std::vector<FileFindings> findings = FindingsOfList(list.digests, files.size(), index, comparison);
  const bool fromClipboard = source.listName.empty();
  bool namesAnother = false;
  for (std::size_t file = 0; file < files.size(); ++file) {
    // A selected list is itself one of the selected files, but one that
    // names only itself was selected to be hashed, not checked.
    const bool isTheList = !fromClipboard && equals(files[file], source.listPath);
    namesAnother = namesAnother || (findings[file].named && !isTheList);
  }
  if (!namesAnother && !fromClipboard) return;
  // Our own placement carries a mark and is never read back; a report of
  // ours copied from elsewhere (a mail, a note) that names none of these
  // files is about other files, and must not warn about a difference that
  // nobody asked after.
  if (!namesAnother && list.isReportText) return;

  writer.StartParagraph();
  writer.Line(L"Checked against " + (fromClipboard ? std::wstring(L"the clipboard") : source.listName) + L":", false);
  if (!namesAnother) {
    writer.Line(L" none of the selected files is in the list", true);
    return;
  }
  for (std::size_t file = 0; file < files.size(); ++file) {
    if (!findings[file].named) continue;
    writer.Line(FileLine(GetFileName(files[file]), findings[file], comparison.Readable(file)),
                !findings[file].ambiguous && !findings[file].differing.empty());
  }
}

// A selected list with a line that is no checksum line. Selected alone it
// was wanted for its own digests; the clipboard's text was nobody's
// request to be checked, and says nothing.
void WriteUnreadList(ParagraphWriter& writer, const ReferenceSource& source, const Reference& list,
                     std::size_t fileCount) {
  if (list.unreadLine == 0 || fileCount < 2) return;
  writer.StartParagraph();
  writer.Line(L"Checked against " + source.listName + L":", false);
  writer.Line(L" not read: line " + std::to_wstring(list.unreadLine) + L" is not a checksum line", true);
}

}  // namespace

DownloadCheck CheckDownloads(const std::vector<ReferenceSource>& sources, const std::vector<std::wstring>& files,
                             const ComputedDigests& computed, FileNameEquals equals) {
  DownloadCheck check;
  ParagraphWriter writer(check);
  const DigestComparison comparison(computed);
  std::optional<SelectedFileIndex> index;
  for (const ReferenceSource& source : sources) {
    const bool fromClipboard = source.listName.empty();
    // The clipboard's bound, in bytes of UTF-16; a list's was its file's.
    if (fromClipboard && source.text.size() > kMaxReferenceBytes / 2) continue;
    const Reference reference = ReadReference(source.text, source.listName);
    if (reference.form == Reference::Form::kOneDigest && fromClipboard) {
      WriteOneDigest(writer, reference.digests.front(), files, comparison);
    } else if (reference.form == Reference::Form::kNone && !fromClipboard) {
      WriteUnreadList(writer, source, reference, files.size());
    } else if (reference.form == Reference::Form::kList) {
      if (!index) index.emplace(files, equals);
      WriteList(writer, source, reference, files, *index, comparison, equals);
    }
  }
  return check;
}

}  // namespace tessavel
