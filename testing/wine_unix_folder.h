// Under Wine: a new folder in the Linux file system's /tmp, which Windows
// programs reach as Z:\tmp\..., for what a Windows program cannot make
// itself: a FIFO, and a Linux process that holds one open without ever
// writing to it. Wine starts Linux programs through CreateProcessW; they do
// the Linux side. Removed with everything in it when the guard goes, and the
// Linux processes it started end then too.
#pragma once

#include <string>
#include <vector>

namespace tessavel::testing {

// True in a program that runs under Wine.
bool RunsUnderWine();

class WineUnixFolder {
 public:
  enum class FifoWriter {
    kNone,  // no process holds the FIFO open
    kIdle,  // a Linux process holds it open for writing and writes nothing
  };

  // `purpose` goes into the folder's name, beside the process id.
  explicit WineUnixFolder(const std::wstring& purpose);
  ~WineUnixFolder();
  WineUnixFolder(const WineUnixFolder&) = delete;
  WineUnixFolder& operator=(const WineUnixFolder&) = delete;

  // False when the program does not run under Wine, or the folder (or the
  // script that makes its FIFOs) could not be made there.
  explicit operator bool() const { return !m_path.empty(); }
  // The folder's path through Z:, in backslashes.
  const std::wstring& path() const { return m_path; }
  std::wstring PathOf(const std::wstring& name) const { return m_path + L"\\" + name; }

  // Writes `bytes` to the file `name`; its full path, or nothing on failure.
  std::wstring AddFile(const std::wstring& name, const std::string& bytes) const;
  // Makes the FIFO `name` (ASCII), in place of the file of that name if there
  // is one, with its writer open before this returns; its full path, or
  // nothing on failure. (Wine itself moves no FIFO.)
  std::wstring AddFifo(const std::wstring& name, FifoWriter writer);

 private:
  std::wstring m_path;
  // While these exist, the idle writers hold their FIFOs open.
  std::vector<std::wstring> m_keepFiles;
};

}  // namespace tessavel::testing
