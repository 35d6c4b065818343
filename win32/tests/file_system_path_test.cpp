// The form in which a path reaches the file system: the extended-length form
// for every drive-absolute and UNC path, whatever its length, taken literally.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "win32/file_system_path.h"

namespace tessavel {
namespace {

// A drive-absolute path of exactly `length` characters.
std::wstring DrivePathOfLength(std::size_t length) {
  const std::wstring folder = L"C:\\folder\\";
  return folder + std::wstring(length - folder.size(), L'n');
}

struct PathCase {
  const char* label;
  std::wstring path;
  std::wstring handedOver;
};

TEST(FileSystemPath, EveryDriveAndUncPathTakesTheExtendedFormLiterally) {
  const std::vector<PathCase> cases = {
      {"drive path", L"C:\\dir\\file.txt", L"\\\\?\\C:\\dir\\file.txt"},
      {"lowercase drive letter", L"d:\\file.txt", L"\\\\?\\d:\\file.txt"},
      {"drive root", L"C:\\", L"\\\\?\\C:\\"},
      {"UNC path", L"\\\\server\\share\\dir\\file.txt", L"\\\\?\\UNC\\server\\share\\dir\\file.txt"},
      {"UNC share root", L"\\\\server\\share", L"\\\\?\\UNC\\server\\share"},
      {"259 characters", DrivePathOfLength(259), L"\\\\?\\" + DrivePathOfLength(259)},
      {"260 characters", DrivePathOfLength(260), L"\\\\?\\" + DrivePathOfLength(260)},
      {"261 characters", DrivePathOfLength(261), L"\\\\?\\" + DrivePathOfLength(261)},
      {"trailing dot kept", L"C:\\dir\\twin.", L"\\\\?\\C:\\dir\\twin."},
      {"trailing space kept", L"C:\\dir\\name ", L"\\\\?\\C:\\dir\\name "},
      {"trailing dot on a share", L"\\\\server\\share\\twin.", L"\\\\?\\UNC\\server\\share\\twin."},
      {"names of dots only that are no . or ..", L"C:\\...\\.x", L"\\\\?\\C:\\...\\.x"},
      {"forward slashes separate", L"C:/dir/file.txt", L"\\\\?\\C:\\dir\\file.txt"},
      {"UNC with forward slashes", L"//server/share/f", L"\\\\?\\UNC\\server\\share\\f"},
      {"already extended", L"\\\\?\\C:\\dir\\twin.", L"\\\\?\\C:\\dir\\twin."},
      {"already extended UNC", L"\\\\?\\UNC\\server\\share\\f", L"\\\\?\\UNC\\server\\share\\f"},
      {"device path", L"\\\\.\\PhysicalDrive0", L"\\\\.\\PhysicalDrive0"},
      {"device path with forward slashes", L"//./pipe/x", L"//./pipe/x"},
      {"extended prefix with forward slashes", L"//?/C:/x", L"//?/C:/x"},
      {"relative path", L"dir\\file.txt", L"dir\\file.txt"},
      {"long relative path", L"dir\\" + std::wstring(300, L'n'), L"dir\\" + std::wstring(300, L'n')},
      {"bare name", L"twin.", L"twin."},
      {"drive-relative path", L"C:file.txt", L"C:file.txt"},
      {"rooted path without a drive", L"\\dir\\file.txt", L"\\dir\\file.txt"},
      {"server without a share", L"\\\\server", L"\\\\server"},
      {"server and an empty share", L"\\\\server\\", L"\\\\server\\"},
      {"no server", L"\\\\\\share\\f", L"\\\\\\share\\f"},
      {"a . component", L"C:\\dir\\.\\file.txt", L"C:\\dir\\.\\file.txt"},
      {"a .. component", L"\\\\server\\share\\..\\f", L"\\\\server\\share\\..\\f"},
      {"a .. component written with a slash", L"C:/dir/../f", L"C:/dir/../f"},
      {"empty", L"", L""},
  };
  for (const PathCase& row : cases) {
    EXPECT_EQ(FileSystemPath(row.path), row.handedOver) << row.label;
  }
}

struct FullPathCase {
  const char* label;
  std::wstring path;
  bool full;
};

// Only a full path names a file without the process's current folder or
// current drive; every other form would be resolved against them.
TEST(IsFullPath, OnlyDriveAndUncPathsAndTheirExtendedFormsAreFull) {
  const std::vector<FullPathCase> cases = {
      {"drive path", L"C:\\dir\\file.txt", true},
      {"lowercase drive letter", L"z:\\file.txt", true},
      {"drive root", L"C:\\", true},
      {"UNC path", L"\\\\server\\share\\file.txt", true},
      {"UNC share root", L"\\\\server\\share", true},
      {"forward slashes separate", L"C:/dir/file.txt", true},
      {"UNC with forward slashes", L"//server/share/f", true},
      {"a .. component in a full path", L"C:\\dir\\..\\file.txt", true},
      {"extended drive path", L"\\\\?\\C:\\dir\\twin.", true},
      {"extended UNC path", L"\\\\?\\UNC\\server\\share\\f", true},
      {"extended UNC path in lowercase", L"\\\\?\\unc\\server\\share\\f", true},
      {"bare name", L"abc.txt", false},
      {"relative to the current folder", L".\\abc.txt", false},
      {"relative to its parent", L"..\\abc.txt", false},
      {"relative path through a folder", L"dir\\abc.txt", false},
      {"drive-relative path", L"Z:abc.txt", false},
      {"drive letter alone", L"C:", false},
      {"rooted path without a drive", L"\\tmp\\abc.txt", false},
      {"rooted with a forward slash", L"/tmp/abc.txt", false},
      {"server without a share", L"\\\\server", false},
      {"server and an empty share", L"\\\\server\\", false},
      {"no server", L"\\\\\\share\\f", false},
      {"device path", L"\\\\.\\C:\\file.txt", false},
      {"extended prefix alone", L"\\\\?\\", false},
      {"extended drive-relative path", L"\\\\?\\C:file.txt", false},
      {"extended UNC without a share", L"\\\\?\\UNC\\server", false},
      {"extended, neither drive nor UNC", L"\\\\?\\abc.txt", false},
      {"empty", L"", false},
  };
  for (const FullPathCase& row : cases) {
    EXPECT_EQ(IsFullPath(row.path), row.full) << row.label;
  }
}

}  // namespace
}  // namespace tessavel
