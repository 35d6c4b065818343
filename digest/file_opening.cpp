#include "digest/file_opening.h"

#include <algorithm>
#include <system_error>

namespace tessavel {
namespace {

#ifdef _WIN32
// CreateFileW refuses a path of this length or more unless it is in the
// \\?\ form; the selection hands over full paths of any length.
constexpr std::size_t kMaxPath = 260;

bool StartsWith(const std::wstring& text, const wchar_t* prefix) {
  return text.compare(0, std::char_traits<wchar_t>::length(prefix), prefix) == 0;
}

bool IsDriveAbsolute(const std::wstring& path) {
  return path.size() >= 3 && path[1] == L':' && path[2] == L'\\' &&
         ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
}

std::wstring ExtendedLengthPath(const std::wstring& path) {
  if (path.size() < kMaxPath || StartsWith(path, L"\\\\?\\") || StartsWith(path, L"\\\\.\\")) {
    return path;
  }
  // The \\?\ form is taken literally: a forward slash would no longer separate.
  std::wstring literal = path;
  std::replace(literal.begin(), literal.end(), L'/', L'\\');
  if (StartsWith(literal, L"\\\\")) {
    return L"\\\\?\\UNC\\" + literal.substr(2);
  }
  if (IsDriveAbsolute(literal)) {
    return L"\\\\?\\" + literal;
  }
  return path;  // A relative path has no \\?\ form.
}
#endif

}  // namespace

std::filesystem::path OpenablePath(const std::wstring& path) {
#ifdef _WIN32
  return std::filesystem::path(ExtendedLengthPath(path));
#else
  // The locale may have no encoding for the wide name; file names here are
  // UTF-8 by convention, which is how a path converts from UTF-32.
  return std::filesystem::path(std::u32string(path.begin(), path.end()));
#endif
}

bool OpenForBinaryReading(const std::wstring& path, std::ifstream& file) {
  const std::filesystem::path openable = OpenablePath(path);
  // POSIX lets a folder be opened and only its reads fail, Windows refuses
  // the open: refuse it here alike on every platform.
  std::error_code error;
  if (std::filesystem::is_directory(openable, error)) {
    return false;
  }
  file.open(openable, std::ios::in | std::ios::binary);
  return file.is_open();
}

}  // namespace tessavel
