#include "server/tests/registration/test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <system_error>

namespace tessavel::testing {

namespace {

// With the long form of `path` ("\\?\" first), which reaches paths beyond
// MAX_PATH characters; the C runtime's removal does not.
void RemoveTree(const std::wstring& path) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring child = path + L"\\" + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(child);
      } else {
        DeleteFileW(child.c_str());
      }
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  RemoveDirectoryW(path.c_str());
}

}  // namespace

std::wstring WindowsPathOf(const char* linuxPath) {
  std::wstring path = L"Z:";
  for (const char* c = linuxPath; *c; ++c) path += *c == '/' ? L'\\' : static_cast<wchar_t>(*c);
  return path;
}

std::wstring BuiltServerPath() { return WindowsPathOf(TESSAVEL_SERVER_FILE); }
std::wstring BuiltTypeLibraryPath() { return WindowsPathOf(TESSAVEL_TYPE_LIBRARY_FILE); }
std::wstring ShellHostPath() { return WindowsPathOf(TESSAVEL_SHELLHOST_FILE); }

ScratchFolder::ScratchFolder(const std::wstring& purpose) {
  wchar_t temp[MAX_PATH];
  const DWORD length = GetTempPathW(MAX_PATH, temp);
  path_.assign(temp, length);
  if (!path_.empty() && path_.back() == L'\\') path_.pop_back();
  path_ += L"\\tessavel-" + purpose + L"-" + std::to_wstring(GetCurrentProcessId());
  // What a run that was ended early left.
  RemoveTree(L"\\\\?\\" + path_);
  std::error_code error;
  std::filesystem::create_directories(path_, error);
  EXPECT_FALSE(error) << "cannot create the scratch folder";
}

ScratchFolder::~ScratchFolder() { RemoveTree(L"\\\\?\\" + path_); }

std::wstring ScratchFolder::CreateFolder(const std::wstring& relative) const {
  const std::wstring path = PathOf(relative);
  std::error_code error;
  std::filesystem::create_directories(path, error);
  EXPECT_FALSE(error) << "cannot create a folder in the scratch folder";
  return path;
}

std::wstring ScratchFolder::WriteFile(const std::wstring& relative, const std::string& bytes) const {
  const std::wstring path = PathOf(relative);
  std::ofstream file(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  EXPECT_TRUE(file.good()) << "cannot write a sample file";
  return path;
}

std::wstring ScratchFolder::CopyInto(const std::wstring& source, const std::wstring& relative) const {
  const std::wstring path = PathOf(relative);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  EXPECT_TRUE(::CopyFileW(source.c_str(), path.c_str(), FALSE)) << "cannot copy to the scratch folder, error "
                                                              << GetLastError();
  return path;
}

}  // namespace tessavel::testing
