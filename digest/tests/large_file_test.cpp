// A 32-bit build must read a file past the 4 GiB mark: every 32-bit offset or
// size on the way would wrap and hash the wrong bytes, or too few. The file
// and coreutils' digests of it come from make_large_file.sh.
#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "digest/compute_digests.h"

namespace tessavel::testing {
namespace {

std::wstring FullPath(const wchar_t* name) {
  std::wstring full(MAX_PATH, L'\0');
  const DWORD length = GetFullPathNameW(name, static_cast<DWORD>(full.size()), full.data(), nullptr);
  full.resize(length < full.size() ? length : 0);
  return full;
}

TEST(LargeFileTest, DigestsPastFourGiBMatchCoreutils) {
  std::ifstream expected("large_file.expected");
  ASSERT_TRUE(expected) << "large_file.expected is missing: make_large_file.sh makes it";
  const std::wstring path = FullPath(L"large_file.bin");
  ASSERT_FALSE(path.empty());

  std::vector<std::wstring> names;
  std::vector<std::wstring> digests;
  ASSERT_TRUE(ComputeDigests(path, names, digests));

  int compared = 0;
  std::string line;
  while (std::getline(expected, line)) {
    std::istringstream fields(line);
    std::string name;
    std::string digest;
    fields >> name >> digest;
    std::transform(digest.begin(), digest.end(), digest.begin(), ::toupper);
    const auto row = std::find(names.begin(), names.end(), WidenString(name));
    ASSERT_NE(row, names.end()) << name << " is not in the name list";
    EXPECT_EQ(digests[static_cast<std::size_t>(row - names.begin())], WidenString(digest)) << name;
    ++compared;
  }
  EXPECT_EQ(compared, 6);
}

}  // namespace
}  // namespace tessavel::testing
