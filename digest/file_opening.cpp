#include "digest/file_opening.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <ios>
#include <new>
#include <utility>

#include <fcntl.h>
#ifdef _WIN32
#include <windows.h>

#include "win32/file_system_path.h"
#include "win32/kernel_handle.h"
#else
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tessavel {
namespace {

#ifdef _WIN32
using OpenedFile = KernelHandle;

// Up to `size` bytes from the file's position on: how many came, 0 at the end.
std::size_t ReadSome(const KernelHandle& file, char* into, std::size_t size) {
  // ReadFile counts in 32 bits; a larger piece is read in several calls.
  const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
  DWORD got = 0;
  if (!ReadFile(file.Get(), into, ask, &got, nullptr)) {
    throw std::ios_base::failure("reading the file failed");
  }
  return got;
}
#else
// The descriptor of a file opened here, closed on every path out.
class OpenedFile {
 public:
  explicit OpenedFile(int descriptor) noexcept : m_descriptor(descriptor) {}
  ~OpenedFile() {
    if (m_descriptor != -1) close(m_descriptor);
  }
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;

  explicit operator bool() const noexcept { return m_descriptor != -1; }
  int Get() const noexcept { return m_descriptor; }
  int Release() noexcept { return std::exchange(m_descriptor, -1); }

 private:
  int m_descriptor;
};

std::size_t ReadSome(const OpenedFile& file, char* into, std::size_t size) {
  for (;;) {
    const ssize_t got = read(file.Get(), into, std::min<std::size_t>(size, 1u << 30));
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw std::ios_base::failure("reading the file failed");
  }
}
#endif

// Reads an opened file from its start, with the system's own reads, and
// closes it when it goes. Pieces at least as large as its own buffer go
// straight into the reader's memory. A read that fails throws, which the
// stream turns into badbit: a failed read is never taken for the end.
class OpenedFileBuffer final : public std::streambuf {
 public:
  // Takes over what `file` held.
  explicit OpenedFileBuffer(OpenedFile& file) noexcept : m_file(file.Release()) {}

 protected:
  int_type underflow() override {
    if (gptr() == egptr()) {
      const std::size_t got = ReadSome(m_file, m_buffer, sizeof m_buffer);
      if (got == 0) return traits_type::eof();
      setg(m_buffer, m_buffer, m_buffer + got);
    }
    return traits_type::to_int_type(*gptr());
  }

  std::streamsize xsgetn(char* into, std::streamsize count) override {
    std::streamsize done = 0;
    while (done < count) {
      const std::streamsize buffered = egptr() - gptr();
      if (buffered > 0) {
        const std::streamsize piece = std::min(buffered, count - done);
        std::memcpy(into + done, gptr(), static_cast<std::size_t>(piece));
        gbump(static_cast<int>(piece));
        done += piece;
      } else if (count - done >= static_cast<std::streamsize>(sizeof m_buffer)) {
        const std::size_t got = ReadSome(m_file, into + done, static_cast<std::size_t>(count - done));
        if (got == 0) break;
        done += static_cast<std::streamsize>(got);
      } else if (traits_type::eq_int_type(underflow(), traits_type::eof())) {
        break;
      }
    }
    return done;
  }

 private:
  OpenedFile m_file;
  char m_buffer[64 * 1024];
};

// The opened file as a stream buffer, which closes it from then on; without
// memory for the buffer, `file` still holds it.
std::unique_ptr<std::streambuf> BufferOf(OpenedFile& file) {
  return std::unique_ptr<std::streambuf>(new (std::nothrow) OpenedFileBuffer(file));
}

#ifdef _WIN32
std::unique_ptr<std::streambuf> OpenDiskFile(const std::wstring& path) {
  // Access and sharing as the C runtime's fopen(..., "rb") asks for them: a
  // file another program holds open for writing still reads. The handle is
  // not inherited by processes the host starts. CreateFileW refuses a folder
  // (it opens one only with FILE_FLAG_BACKUP_SEMANTICS), and does not wait
  // on a pipe: a named pipe with no free instance fails at once, and Wine
  // opens a FIFO without waiting for a writer.
  KernelHandle handle(CreateFileW(FileSystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle) return nullptr;
  // A console, NUL and the other character devices, and pipes (named pipes,
  // and under Wine a FIFO) are no disk files.
  if (GetFileType(handle.Get()) != FILE_TYPE_DISK) return nullptr;
  return BufferOf(handle);
}
#else
std::unique_ptr<std::streambuf> OpenDiskFile(const std::wstring& path) {
  // The locale may have no encoding for the wide name; file names here are
  // UTF-8 by convention, which is how a path converts from UTF-32.
  const std::string name = std::filesystem::path(std::u32string(path.begin(), path.end())).string();
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  // O_NOCTTY: a terminal opened here must not become the process's own.
  OpenedFile file(open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file) return nullptr;
  struct stat status {};
  // POSIX opens a folder too, and only its reads fail.
  if (fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) return nullptr;
  // Reads of a regular file never wait anyway; the flag goes so that they are
  // plain blocking reads all the same.
  const int flags = fcntl(file.Get(), F_GETFL);
  if (flags == -1 || fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK) == -1) return nullptr;
  return BufferOf(file);
}
#endif

}  // namespace

void DiskFileStream::Attach(std::unique_ptr<std::streambuf> file) {
  m_file = std::move(file);
  rdbuf(m_file.get());  // also clears the state: badbit stays only without a file
}

bool OpenForBinaryReading(const std::wstring& path, DiskFileStream& file) {
  std::unique_ptr<std::streambuf> opened = OpenDiskFile(path);
  if (!opened) return false;
  file.Attach(std::move(opened));
  return true;
}

}  // namespace tessavel
