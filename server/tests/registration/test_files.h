// Where the registration tests find the built programs, and the scratch
// folders they copy the DLL and their sample files into.
#pragma once

#include <windows.h>

#include <string>

namespace tessavel::testing {

// A Linux path as the Wine programs see it: on drive Z:.
std::wstring WindowsPathOf(const char* linuxPath);

// The server as the build made it, the type library the build compiled into
// it, and the stand-in for Explorer.
std::wstring BuiltServerPath();
std::wstring BuiltTypeLibraryPath();
std::wstring ShellHostPath();

// A folder under %TEMP% named after this process, removed with everything in
// it when the guard goes. Registration writes the paths of the copies placed
// here; the process id keeps two test programs apart.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::wstring& purpose);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::wstring& Path() const { return path_; }
  std::wstring PathOf(const std::wstring& relative) const { return path_ + L"\\" + relative; }

  // Creates the folder `relative` (and its parents) and returns its path.
  std::wstring CreateFolder(const std::wstring& relative) const;
  // Writes `bytes` to the file `relative` and returns its path.
  std::wstring WriteFile(const std::wstring& relative, const std::string& bytes) const;
  // Copies `source` to `relative` and returns the copy's path.
  std::wstring CopyInto(const std::wstring& source, const std::wstring& relative) const;

 private:
  std::wstring path_;
};

}  // namespace tessavel::testing
