#include "digest/file_opening.h"

#include <ext/stdio_filebuf.h>

#include <cstdint>
#include <filesystem>
#include <new>
#include <utility>

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include "win32/file_system_path.h"
#include "win32/kernel_handle.h"
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tessavel {
namespace {

using DescriptorFile = __gnu_cxx::stdio_filebuf<char>;

// The C runtime's file descriptor as a stream buffer, which closes it from
// then on. The buffer reads as std::ifstream's does: pieces larger than its
// own buffer go straight into the reader's memory.
std::unique_ptr<std::filebuf> FileOfDescriptor(int descriptor) {
  // Nothing may throw between taking the descriptor and the buffer owning it
  // (a constructor that throws once the buffer holds it closes it itself).
  std::unique_ptr<std::filebuf> file(new (std::nothrow)
                                         DescriptorFile(descriptor, std::ios::in | std::ios::binary));
  if (!file || !file->is_open()) {
#ifdef _WIN32
    _close(descriptor);
#else
    close(descriptor);
#endif
    return nullptr;
  }
  return file;
}

#ifdef _WIN32
std::unique_ptr<std::filebuf> OpenDiskFile(const std::wstring& path) {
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
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle.Get()), _O_RDONLY | _O_BINARY);
  if (descriptor == -1) return nullptr;
  handle.Release();  // the descriptor closes it now
  return FileOfDescriptor(descriptor);
}
#else
std::unique_ptr<std::filebuf> OpenDiskFile(const std::wstring& path) {
  // The locale may have no encoding for the wide name; file names here are
  // UTF-8 by convention, which is how a path converts from UTF-32.
  const std::string name = std::filesystem::path(std::u32string(path.begin(), path.end())).string();
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  // O_NOCTTY: a terminal opened here must not become the process's own.
  const int descriptor = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor == -1) return nullptr;
  struct stat status {};
  // POSIX opens a folder too, and only its reads fail.
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(descriptor);
    return nullptr;
  }
  // Reads of a regular file never wait anyway; the flag goes so that they are
  // plain blocking reads all the same.
  const int flags = fcntl(descriptor, F_GETFL);
  if (flags == -1 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == -1) {
    close(descriptor);
    return nullptr;
  }
  return FileOfDescriptor(descriptor);
}
#endif

}  // namespace

void DiskFileStream::Attach(std::unique_ptr<std::filebuf> file) {
  m_file = std::move(file);
  rdbuf(m_file.get());  // also clears the state: badbit stays only without a file
}

bool OpenForBinaryReading(const std::wstring& path, DiskFileStream& file) {
  std::unique_ptr<std::filebuf> opened = OpenDiskFile(path);
  if (!opened) return false;
  file.Attach(std::move(opened));
  return true;
}

}  // namespace tessavel
