#include "check/selected_file_index.h"

#include "check/ascii_case.h"

namespace tessavel {

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Scripts without letter case: no code unit of theirs folds onto another,
// so they keep their own place in a key, as CJK and Arabic names need to
// when thousands of them share one length.
bool IsCaseless(wchar_t c) {
  return (c >= 0x0590 && c <= 0x06FF) ||  // Hebrew, Arabic
         (c >= 0x0900 && c <= 0x097F) ||  // Devanagari
         (c >= 0x0E00 && c <= 0x0E7F) ||  // Thai
         (c >= 0x3040 && c <= 0x30FF) ||  // Hiragana, Katakana
         (c >= 0x3400 && c <= 0x4DBF) ||  // CJK Extension A
         (c >= 0x4E00 && c <= 0x9FFF) ||  // CJK Unified Ideographs
         (c >= 0xAC00 && c <= 0xD7A3);    // Hangul syllables
}

// Names Windows holds equal have equal keys: a key keeps the length, each
// ASCII character but a letter's case, and each character of a script
// without case, and stands one mark for every other unit, which might fold
// onto another (I, K and S among them: dotless i, the Kelvin sign and long s
// fold to or from them).
std::wstring GroupKey(std::wstring_view name) {
  constexpr wchar_t kAnyUnit = 0x7F;
  std::wstring key(name.size(), kAnyUnit);
  for (std::size_t i = 0; i < name.size(); ++i) {
    const wchar_t upper = AsciiUpper(name[i]);
    if ((upper < 0x80 && upper != L'I' && upper != L'K' && upper != L'S') || IsCaseless(upper)) key[i] = upper;
  }
  return key;
}

std::wstring_view LastComponent(std::wstring_view path) {
  std::size_t start = path.size();
  while (start > 0 && !IsSeparator(path[start - 1])) --start;
  return path.substr(start);
}

// The folders of an entry's path that can be held against a selected file's,
// innermost last: "." says nothing, and nothing before a ".." can be.
std::vector<std::wstring_view> EntryFolders(std::wstring_view path) {
  std::vector<std::wstring_view> folders;
  std::size_t start = 0;
  for (std::size_t at = 0; at <= path.size(); ++at) {
    if (at < path.size() && !IsSeparator(path[at])) continue;
    const std::wstring_view component = path.substr(start, at - start);
    start = at + 1;
    if (at == path.size()) break;  // the last component is the name
    if (component == L"..") {
      folders.clear();
    } else if (!component.empty() && component != L".") {
      folders.push_back(component);
    }
  }
  return folders;
}

}  // namespace

SelectedFileIndex::SelectedFileIndex(const std::vector<std::wstring>& files, FileNameEquals equals)
    : m_files(files), m_equals(equals) {
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::wstring_view path = files[i];
    const std::size_t separator = path.rfind(L'\\');
    const std::wstring_view name = separator == std::wstring_view::npos ? path : path.substr(separator + 1);
    m_filesByKey[GroupKey(name)].push_back(i);
  }
}

std::vector<std::size_t> SelectedFileIndex::FilesNamedBy(std::wstring_view entryPath) const {
  const std::wstring_view name = LastComponent(entryPath);
  std::vector<std::size_t> named;
  if (name.empty() || name == L"." || name == L"..") return named;
  const auto group = m_filesByKey.find(GroupKey(name));
  if (group == m_filesByKey.end()) return named;
  for (std::size_t file : group->second) {
    const std::wstring_view path = m_files[file];
    if (m_equals(name, path.substr(path.size() - name.size()))) named.push_back(file);
  }
  if (named.size() < 2) return named;

  const std::vector<std::wstring_view> folders = EntryFolders(entryPath);
  std::vector<std::size_t> agreeing;
  for (std::size_t file : named) {
    if (FoldersAgree(file, folders)) agreeing.push_back(file);
  }
  // Folders that fit none of the files decide nothing either.
  return agreeing.empty() ? named : agreeing;
}

bool SelectedFileIndex::FoldersLeadTo(std::size_t file, std::wstring_view entryPath) const {
  return FoldersAgree(file, EntryFolders(entryPath));
}

bool SelectedFileIndex::SamePlace(std::wstring_view entryPath, std::wstring_view otherPath) const {
  const std::vector<std::wstring_view> folders = EntryFolders(entryPath);
  const std::vector<std::wstring_view> otherFolders = EntryFolders(otherPath);
  if (folders.size() != otherFolders.size()) return false;
  for (std::size_t i = 0; i < folders.size(); ++i) {
    if (!m_equals(folders[i], otherFolders[i])) return false;
  }
  return true;
}

std::wstring SelectedFileIndex::PlaceKey(std::wstring_view entryPath) {
  std::wstring key;
  for (std::wstring_view folder : EntryFolders(entryPath)) {
    key += GroupKey(folder);
    key += L'\\';
  }
  return key;
}

// The entry's folders are the innermost folders of the file's path.
bool SelectedFileIndex::FoldersAgree(std::size_t file, const std::vector<std::wstring_view>& entryFolders) const {
  std::wstring_view path = m_files[file];
  path = path.substr(0, path.rfind(L'\\') == std::wstring_view::npos ? 0 : path.rfind(L'\\'));
  for (auto folder = entryFolders.rbegin(); folder != entryFolders.rend(); ++folder) {
    const std::size_t separator = path.rfind(L'\\');
    const std::size_t start = separator == std::wstring_view::npos ? 0 : separator + 1;
    if (start == 0 && path.empty()) return false;
    if (!m_equals(*folder, path.substr(start))) return false;
    path = path.substr(0, separator == std::wstring_view::npos ? 0 : separator);
  }
  return true;
}

}  // namespace tessavel
