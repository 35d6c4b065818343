// A new folder under the system's temporary folder, removed with everything
// in it when the guard goes.
//
// On Windows the folder creates and removes what it holds through the
// extended-length form (\\?\), so a test can build paths past 260 characters
// and names the plain form would rewrite (a trailing dot or space); the paths
// it hands out stay plain, as the shell would give them.
#pragma once

#include <cstdint>
#include <string>

namespace tessavel::testing {

class TempFolder {
 public:
  // `purpose` goes into the folder's name, beside the process id: what a run
  // ended early left behind can be told apart, and is removed by the next
  // process of the same id.
  explicit TempFolder(const std::wstring& purpose = L"test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder's full path, in long names (the shell reports long names; the
  // temporary folder may be given in short ones).
  const std::wstring& path() const { return m_path; }

  // The full path of `relative` inside the folder (it need not exist).
  std::wstring PathOf(const std::wstring& relative) const;

  // Each takes a path relative to the folder, or (on Windows) a full path in
  // the \\?\ form, and returns the full path it made, or nothing on failure.
  // Writes `bytes` as they are to the file, creating or replacing it.
  std::wstring AddFile(const std::wstring& relative, const std::string& bytes = "contents\n") const;
  // A file of `size` zero bytes, made without writing them: the file system
  // keeps it sparse (Wine's files are Linux files), so a test can hash
  // gigabytes it never stored.
  std::wstring AddFileOfSize(const std::wstring& relative, std::uint64_t size) const;
  // Creates the folder and any parents it lacks.
  std::wstring AddFolder(const std::wstring& relative) const;
  // Copies the file `source` there, creating the parents it lacks.
  std::wstring CopyInto(const std::wstring& source, const std::wstring& relative) const;

 private:
  std::wstring FullPath(const std::wstring& relative) const;

  std::wstring m_path;
};

}  // namespace tessavel::testing
