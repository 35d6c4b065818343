// A file that cannot be read to its end gives false and leaves both lists
// exactly as they were.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "digest/compute_digests.h"
#include "testing/temp_folder.h"
#include "testing/wide_path.h"
#ifdef _WIN32
#include "testing/wine_unix_folder.h"
#include "win32/kernel_handle.h"
#endif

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

// A pipe or a device is no file on disk: it is refused before a byte is read,
// so nothing waits on a writer that never writes, and a FIFO without a
// writer does not hash as empty input. A case that waited would hang here.
#ifdef _WIN32
TEST_F(UnreadableFileTest, APipeOrADeviceIsRefusedWithoutWaiting) {
  // A named pipe whose server never writes: a read would wait for it forever.
  const std::wstring pipeName = L"\\\\.\\pipe\\tessavel-unread-" + std::to_wstring(GetCurrentProcessId());
  const KernelHandle pipeServer(CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 0, 0, 0,
                                                 nullptr));
  ASSERT_TRUE(pipeServer);
  struct DeviceCase {
    const char* name;
    std::wstring path;
  };
  std::vector<DeviceCase> cases = {
      {"NUL", L"NUL"},
      {"NUL in the device namespace", L"\\\\.\\NUL"},
      {"a named pipe whose server never writes", pipeName},
      // No console here, so these fail to open; with one, see the DLL tests.
      {"CON", L"CON"},
      {"CONIN$", L"CONIN$"},
  };
  // Under Wine, FIFOs of its Linux side too, reached through Z:.
  WineUnixFolder unix(L"unread");
  if (RunsUnderWine()) {
    ASSERT_TRUE(unix) << "no folder in /tmp, or no /bin/sh, reached through Z:";
    cases.push_back({"a FIFO held open by a writer that never writes",
                     unix.AddFifo(L"idle", WineUnixFolder::FifoWriter::kIdle)});
    cases.push_back({"a FIFO without a writer", unix.AddFifo(L"none", WineUnixFolder::FifoWriter::kNone)});
    cases.push_back({"Linux's /dev/zero, which never ends", L"Z:\\dev\\zero"});
  }
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    ASSERT_FALSE(row.path.empty());
    ExpectRefused(row.path);
  }
}
#else
TEST_F(UnreadableFileTest, AFifoOrADeviceIsRefusedWithoutWaiting) {
  const std::wstring idle = m_folder.PathOf(L"idle writer");
  const std::wstring none = m_folder.PathOf(L"no writer");
  ASSERT_EQ(mkfifo(PathFromWide(idle).c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(PathFromWide(none).c_str(), 0600), 0);
  // Open for reading and writing, which waits for no reader: a writer that
  // never writes, and a read would wait on it forever.
  const int writer = open(PathFromWide(idle).c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_NE(writer, -1);
  struct DeviceCase {
    const char* name;
    std::wstring path;
  };
  const DeviceCase cases[] = {
      {"a FIFO held open by a writer that never writes", idle},
      {"a FIFO without a writer, which reads as empty", none},
      {"/dev/null, which reads as empty", L"/dev/null"},
      {"/dev/zero, which never ends", L"/dev/zero"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    ExpectRefused(row.path);
  }
  close(writer);
}
#endif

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
