// The process's current folder set for a while, as Explorer's is whatever it
// happens to be: a relative path would be resolved against it.
#pragma once

#include <windows.h>

#include <string>

namespace tessavel::testing {

class CurrentFolder {
 public:
  // Makes `folder` the current folder (set() tells whether it could), and
  // gives back the one before when the guard goes.
  explicit CurrentFolder(const std::wstring& folder);
  ~CurrentFolder();
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

  bool set() const { return m_set; }

 private:
  std::wstring m_before;
  bool m_set = false;
};

// The forms of a full path `path` (C:\...\name) that are not full, and that
// the current folder `path`'s folder would resolve to the same file: the
// bare name, .\name, the drive-relative C:name and the rooted \...\name.
struct RelativeForms {
  std::wstring bareName;
  std::wstring dotName;
  std::wstring driveRelative;
  std::wstring rooted;
};
RelativeForms RelativeFormsOf(const std::wstring& path);

}  // namespace tessavel::testing
