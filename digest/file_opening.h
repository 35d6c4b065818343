// Opening a selected file for reading by its full wide name.
#pragma once

#include <istream>
#include <memory>
#include <string>

namespace tessavel {

// An input stream over a file opened by OpenForBinaryReading; the file is
// closed when the stream goes.
class DiskFileStream : public std::istream {
 public:
  DiskFileStream() : std::istream(nullptr) {}
  DiskFileStream(const DiskFileStream&) = delete;
  DiskFileStream& operator=(const DiskFileStream&) = delete;

  bool is_open() const { return m_file != nullptr; }
  // Reads from `file` from now on.
  void Attach(std::unique_ptr<std::streambuf> file);

 private:
  std::unique_ptr<std::streambuf> m_file;
};

// Opens the file at `path` in binary mode through its wide name, so that a
// name outside the ANSI code page still reaches the file it names; on
// Windows the name reaches the file system as the path rule hands it over
// (win32/file_system_path.h).
//
// True only when what was opened is a file on disk. A pipe, a console or
// another device would be read until it ends, which may be never, or hash as
// whatever it happened to give (nothing at all, for a FIFO without a writer);
// a folder has no content to read. Each is refused before a byte is read,
// and so is a file that cannot be opened. The kind is asked of the handle that
// was opened, never of the path a second time: the path may name something
// else by then. Opening itself does not wait on a FIFO without a writer.
bool OpenForBinaryReading(const std::wstring& path, DiskFileStream& file);

}  // namespace tessavel
