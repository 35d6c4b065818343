// A file that cannot be read to its end gives false and leaves both lists
// exactly as they were.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "digest/compute_digests.h"
#include "testing/temp_folder.h"
#include "testing/wide_path.h"

namespace tessavel::testing {
namespace {

class UnreadableFileTest : public ::testing::Test {
 protected:
  void ExpectRefused(const std::wstring& path) {
    const std::vector<std::wstring> namesBefore = {L"earlier name", L"another"};
    const std::vector<std::wstring> digestsBefore = {L"0123", L"4567", L"89AB"};
    std::vector<std::wstring> names = namesBefore;
    std::vector<std::wstring> digests = digestsBefore;

    EXPECT_FALSE(ComputeDigests(path, names, digests));
    EXPECT_EQ(names, namesBefore);
    EXPECT_EQ(digests, digestsBefore);
  }

  TempFolder m_folder;
};

TEST_F(UnreadableFileTest, MissingFile) { ExpectRefused(m_folder.PathOf(L"no such file.txt")); }

TEST_F(UnreadableFileTest, FileInMissingFolder) {
  ExpectRefused(m_folder.PathOf(L"no such folder") + L"/file.txt");
}

TEST_F(UnreadableFileTest, EmptyPath) { ExpectRefused(L""); }

TEST_F(UnreadableFileTest, Folder) {
  std::filesystem::create_directory(PathFromWide(m_folder.PathOf(L"sub folder")));
  ExpectRefused(m_folder.PathOf(L"sub folder"));
  ExpectRefused(m_folder.path());
}

#ifdef _WIN32
// Holds a file open, sharing nothing of it, until it goes out of scope.
class ExclusivelyOpenFile {
 public:
  explicit ExclusivelyOpenFile(const std::wstring& path)
      : m_handle(CreateFileW(path.c_str(), GENERIC_READ, /*dwShareMode=*/0, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~ExclusivelyOpenFile() {
    if (m_handle != INVALID_HANDLE_VALUE) {
      CloseHandle(m_handle);
    }
  }
  ExclusivelyOpenFile(const ExclusivelyOpenFile&) = delete;
  ExclusivelyOpenFile& operator=(const ExclusivelyOpenFile&) = delete;
  bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }

 private:
  HANDLE m_handle;
};

TEST_F(UnreadableFileTest, FileHeldOpenWithoutSharing) {
  const std::wstring path = m_folder.AddFile(L"held.txt", "abc");
  {
    ExclusivelyOpenFile held(path);
    ASSERT_TRUE(held.IsOpen());
    ExpectRefused(path);
  }

  // Once it is let go the same file reads.
  std::vector<std::wstring> names;
  std::vector<std::wstring> digests;
  EXPECT_TRUE(ComputeDigests(path, names, digests));
}
#else
TEST_F(UnreadableFileTest, FileWithoutReadPermission) {
  if (geteuid() == 0) {
    GTEST_SKIP() << "permissions do not bind the superuser";
  }
  const std::wstring path = m_folder.AddFile(L"locked.txt", "abc");
  std::filesystem::permissions(PathFromWide(m_folder.PathOf(L"locked.txt")), std::filesystem::perms::none);
  ExpectRefused(path);
}
#endif

}  // namespace
}  // namespace tessavel::testing
