// A scratch folder of one test, removed with everything in it at the end.
#pragma once

#include <filesystem>
#include <string>

namespace tessavel::testing {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The full path of `name` inside the folder (the file need not exist).
  std::wstring PathOf(const std::wstring& name) const;

  // Writes `bytes` as they are to the file `name` and returns its full path.
  std::wstring Write(const std::wstring& name, const std::string& bytes) const;

  const std::filesystem::path& path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

// A wide name as a path and back: as it stands on Windows, in UTF-8 elsewhere.
std::filesystem::path PathFromWide(const std::wstring& wide);
std::wstring WideFromPath(const std::filesystem::path& path);

// Writes `bytes` to a file at `path`, creating or replacing it.
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

// `text` in uppercase ASCII: the published digests are printed in lowercase.
std::wstring UppercaseWide(const std::string& text);

}  // namespace tessavel::testing
