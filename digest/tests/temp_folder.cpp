#include "digest/tests/temp_folder.h"

#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>

namespace tessavel::testing {

TempFolder::TempFolder() {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path candidate = std::filesystem::temp_directory_path() /
                                      ("tessavel-test-" + std::to_string(random()));
    if (std::filesystem::create_directory(candidate)) {
      m_path = candidate;
      return;
    }
  }
  throw std::runtime_error("no scratch folder could be made");
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
}

std::wstring TempFolder::PathOf(const std::wstring& name) const {
  return WideFromPath(m_path / PathFromWide(name));
}

std::wstring TempFolder::Write(const std::wstring& name, const std::string& bytes) const {
  WriteFile(m_path / PathFromWide(name), bytes);
  return PathOf(name);
}

std::filesystem::path PathFromWide(const std::wstring& wide) {
#ifdef _WIN32
  return std::filesystem::path(wide);
#else
  return std::filesystem::path(std::u32string(wide.begin(), wide.end()));
#endif
}

std::wstring WideFromPath(const std::filesystem::path& path) {
#ifdef _WIN32
  return path.wstring();
#else
  const std::u32string utf32 = path.u32string();
  return std::wstring(utf32.begin(), utf32.end());
#endif
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::out | std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) {
    throw std::runtime_error("could not write " + path.string());
  }
}

std::wstring UppercaseWide(const std::string& text) {
  std::wstring upper;
  for (char c : text) {
    upper += static_cast<wchar_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  return upper;
}

}  // namespace tessavel::testing
