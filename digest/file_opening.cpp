#include "digest/file_opening.h"

#include <filesystem>
#include <system_error>

#include "win32/file_system_path.h"

namespace tessavel {
namespace {

std::filesystem::path OpenablePath(const std::wstring& path) {
#ifdef _WIN32
  return std::filesystem::path(FileSystemPath(path));
#else
  // The locale may have no encoding for the wide name; file names here are
  // UTF-8 by convention, which is how a path converts from UTF-32.
  return std::filesystem::path(std::u32string(path.begin(), path.end()));
#endif
}

}  // namespace

bool OpenForBinaryReading(const std::wstring& path, std::ifstream& file) {
  const std::filesystem::path openable = OpenablePath(path);
#ifndef _WIN32
  // POSIX lets a folder be opened and only its reads fail; refuse it as
  // Windows does. On Windows the open itself refuses a folder (CreateFileW
  // opens one only with FILE_FLAG_BACKUP_SEMANTICS), so a look-up of its
  // attributes first would only cost every file a second trip to the disk.
  std::error_code error;
  if (std::filesystem::is_directory(openable, error)) {
    return false;
  }
#endif
  file.open(openable, std::ios::in | std::ios::binary);
  return file.is_open();
}

}  // namespace tessavel
