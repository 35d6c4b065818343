#include "win32/file_system_path.h"

#include <algorithm>

namespace tessavel {
namespace {

bool StartsWith(const std::wstring& text, const wchar_t* prefix) {
  return text.compare(0, std::char_traits<wchar_t>::length(prefix), prefix) == 0;
}

bool IsDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

bool IsDriveAbsolute(const std::wstring& path) {
  return path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == L':' && path[2] == L'\\';
}

// \\server\share\...: a server name, a separator, then a share name.
bool IsUnc(const std::wstring& path) {
  if (!StartsWith(path, L"\\\\") || path.size() < 3 || path[2] == L'\\') return false;
  const std::size_t shareStart = path.find(L'\\', 2);
  return shareStart != std::wstring::npos && shareStart + 1 < path.size() && path[shareStart + 1] != L'\\';
}

bool HasDotComponent(const std::wstring& path) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = path.find(L'\\', start);
    const std::size_t length = (end == std::wstring::npos ? path.size() : end) - start;
    if ((length == 1 || length == 2) && path.compare(start, length, std::wstring(length, L'.')) == 0) return true;
    if (end == std::wstring::npos) return false;
    start = end + 1;
  }
}

std::wstring WithBackslashes(const std::wstring& path) {
  std::wstring literal = path;
  std::replace(literal.begin(), literal.end(), L'/', L'\\');
  return literal;
}

// "UNC\" after the extended prefix, in any case, as the object manager
// matches it.
bool StartsWithUncPrefix(const std::wstring& text) {
  return text.size() >= 4 && (text[0] == L'U' || text[0] == L'u') && (text[1] == L'N' || text[1] == L'n') &&
         (text[2] == L'C' || text[2] == L'c') && text[3] == L'\\';
}

}  // namespace

bool IsFullPath(const std::wstring& path) {
  const std::wstring literal = WithBackslashes(path);
  // A device path, not a share on a server named ".".
  if (StartsWith(literal, L"\\\\.\\")) return false;
  if (StartsWith(literal, L"\\\\?\\")) {
    const std::wstring rest = literal.substr(4);
    if (IsDriveAbsolute(rest)) return true;
    return StartsWithUncPrefix(rest) && IsUnc(L"\\\\" + rest.substr(4));
  }
  return IsDriveAbsolute(literal) || IsUnc(literal);
}

std::wstring FileSystemPath(const std::wstring& path) {
  const std::wstring literal = WithBackslashes(path);
  // Already extended, or a device path; with forward slashes ("//?/") Win32
  // reads either as a device path too.
  if (StartsWith(literal, L"\\\\?\\") || StartsWith(literal, L"\\\\.\\")) return path;
  if (HasDotComponent(literal)) return path;
  if (IsDriveAbsolute(literal)) return L"\\\\?\\" + literal;
  if (IsUnc(literal)) return L"\\\\?\\UNC\\" + literal.substr(2);
  return path;
}

}  // namespace tessavel
