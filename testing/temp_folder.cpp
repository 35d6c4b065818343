#include "testing/temp_folder.h"

#include <atomic>
#include <cstdint>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "testing/wide_path.h"
#include "testing/write_file.h"
#endif

namespace tessavel::testing {
namespace {

std::atomic<unsigned> g_foldersMade{0};

#ifdef _WIN32
constexpr wchar_t kSeparator = L'\\';

bool StartsWith(const std::wstring& text, const wchar_t* prefix) { return text.rfind(prefix, 0) == 0; }

// The form that reaches the file system as named, whatever its length. It
// takes backslashes only; a test may have written a relative path with "/".
std::wstring LongForm(std::wstring path) {
  for (auto& c : path) {
    if (c == L'/') c = L'\\';
  }
  if (StartsWith(path, L"\\\\?\\")) return path;
  if (StartsWith(path, L"\\\\")) return L"\\\\?\\UNC\\" + path.substr(2);
  return L"\\\\?\\" + path;
}

std::wstring LongTempPath() {
  wchar_t temp[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, temp);
  wchar_t longTemp[MAX_PATH + 1] = {};
  if (!GetLongPathNameW(temp, longTemp, MAX_PATH + 1)) lstrcpynW(longTemp, temp, MAX_PATH + 1);
  std::wstring base = longTemp;
  if (!base.empty() && base.back() == L'\\') base.pop_back();
  return base;
}

unsigned long ProcessId() { return GetCurrentProcessId(); }

// `longForm` and everything under it; read-only files too.
void RemoveTree(const std::wstring& longForm) {
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW((longForm + L"\\*").c_str(), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = entry.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring child = longForm + L"\\" + name;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(child);
      } else {
        SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(child.c_str());
      }
    } while (FindNextFileW(search, &entry));
    FindClose(search);
  }
  RemoveDirectoryW(longForm.c_str());
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(LongForm(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

bool MakeFolders(const std::wstring& path) {
  const std::wstring longForm = LongForm(path);
  // Each folder in turn, from the first below the drive or share.
  const std::size_t root = StartsWith(longForm, L"\\\\?\\UNC\\") ? longForm.find(L'\\', longForm.find(L'\\', 8) + 1)
                                                                  : longForm.find(L'\\', 4);
  for (std::size_t end = longForm.find(L'\\', root + 1);; end = longForm.find(L'\\', end + 1)) {
    const std::wstring folder = longForm.substr(0, end);
    if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
    if (end == std::wstring::npos) return true;
  }
}

bool MakeFile(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(LongForm(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool whole =
      WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
  return CloseHandle(file) && whole;
}

bool MakeSizedFile(const std::wstring& path, std::uint64_t size) {
  HANDLE file = CreateFileW(LongForm(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER end{};
  end.QuadPart = static_cast<LONGLONG>(size);
  const bool sized = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  return CloseHandle(file) && sized;
}

bool CopyTo(const std::wstring& source, const std::wstring& path) {
  return CopyFileW(source.c_str(), LongForm(path).c_str(), FALSE) != FALSE;
}

void RemoveAll(const std::wstring& path) { RemoveTree(LongForm(path)); }
#else
constexpr wchar_t kSeparator = L'/';

std::wstring LongTempPath() { return WideFromPath(std::filesystem::temp_directory_path()); }

unsigned long ProcessId() { return static_cast<unsigned long>(getpid()); }

bool Exists(const std::wstring& path) {
  std::error_code error;
  return std::filesystem::symlink_status(PathFromWide(path), error).type() != std::filesystem::file_type::not_found;
}

bool MakeFolders(const std::wstring& path) {
  std::error_code error;
  std::filesystem::create_directories(PathFromWide(path), error);
  return !error;
}

bool MakeFile(const std::wstring& path, const std::string& bytes) {
  try {
    WriteFile(PathFromWide(path), bytes);
    return true;
  } catch (const std::runtime_error&) {
    return false;
  }
}

bool MakeSizedFile(const std::wstring& path, std::uint64_t size) {
  if (!MakeFile(path, std::string())) return false;
  std::error_code error;
  std::filesystem::resize_file(PathFromWide(path), size, error);
  return !error;
}

bool CopyTo(const std::wstring& source, const std::wstring& path) {
  std::error_code error;
  std::filesystem::copy_file(PathFromWide(source), PathFromWide(path),
                             std::filesystem::copy_options::overwrite_existing, error);
  return !error;
}

void RemoveAll(const std::wstring& path) {
  std::error_code ignored;
  std::filesystem::remove_all(PathFromWide(path), ignored);
}
#endif

std::wstring ParentOf(const std::wstring& path) {
  const std::size_t separator = path.find_last_of(L"\\/");
  return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator);
}

}  // namespace

TempFolder::TempFolder(const std::wstring& purpose) {
  const std::wstring base = LongTempPath();
  const std::wstring stem = base + kSeparator + L"tessavel-" + purpose + L"-" + std::to_wstring(ProcessId()) + L"-";
  const std::wstring candidate = stem + std::to_wstring(++g_foldersMade);
  // A folder of this name is left from an earlier process of the same id,
  // which has ended: no live process shares ours.
  if (Exists(candidate)) RemoveAll(candidate);
  if (!MakeFolders(candidate)) throw std::runtime_error("no temporary folder could be made");
  m_path = candidate;
}

TempFolder::~TempFolder() { RemoveAll(m_path); }

std::wstring TempFolder::PathOf(const std::wstring& relative) const { return m_path + kSeparator + relative; }

std::wstring TempFolder::FullPath(const std::wstring& relative) const {
#ifdef _WIN32
  if (StartsWith(relative, L"\\\\?\\")) return relative;
#endif
  return PathOf(relative);
}

std::wstring TempFolder::AddFile(const std::wstring& relative, const std::string& bytes) const {
  const std::wstring path = FullPath(relative);
  return MakeFile(path, bytes) ? path : std::wstring();
}

std::wstring TempFolder::AddFileOfSize(const std::wstring& relative, std::uint64_t size) const {
  const std::wstring path = FullPath(relative);
  return MakeSizedFile(path, size) ? path : std::wstring();
}

std::wstring TempFolder::AddFolder(const std::wstring& relative) const {
  const std::wstring path = FullPath(relative);
  return MakeFolders(path) ? path : std::wstring();
}

std::wstring TempFolder::CopyInto(const std::wstring& source, const std::wstring& relative) const {
  const std::wstring path = FullPath(relative);
  const std::wstring parent = ParentOf(path);
  if (!parent.empty() && !MakeFolders(parent)) return std::wstring();
  return CopyTo(source, path) ? path : std::wstring();
}

}  // namespace tessavel::testing
