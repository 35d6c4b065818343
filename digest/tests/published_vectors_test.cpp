// Every algorithm of the digest table against the known answers of its
// standard, computed from real files.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "digest/compute_digests.h"
#include "testing/published_vectors.h"
#include "testing/temp_folder.h"

namespace tessavel::testing {
namespace {

std::size_t TablePosition(const std::string& algorithm) {
  const auto& names = DigestTableNames();
  return static_cast<std::size_t>(std::find(names.begin(), names.end(), algorithm) - names.begin());
}

class PublishedVectorTest : public ::testing::TestWithParam<PublishedVector> {};

TEST_P(PublishedVectorTest, FileDigestsMatchTheStandards) {
  const PublishedVector& vector = GetParam();
  TempFolder folder;
  const std::wstring path = folder.AddFile(L"message.bin", vector.message.Bytes());

  std::vector<std::wstring> names;
  std::vector<std::wstring> digests;
  ASSERT_TRUE(ComputeDigests(path, names, digests));
  ASSERT_EQ(digests.size(), DigestTableNames().size());

  for (const PublishedDigest& expected : vector.digests) {
    const std::size_t position = TablePosition(expected.algorithm);
    ASSERT_LT(position, digests.size()) << expected.algorithm << " is not a table row";
    EXPECT_EQ(names[position], WidenString(expected.algorithm));
    EXPECT_EQ(digests[position], UppercaseWide(expected.digest))
        << expected.algorithm << " of " << vector.message.label;
  }
}

std::string TestNameOf(const ::testing::TestParamInfo<PublishedVector>& info) {
  std::string name;
  for (char c : std::string(info.param.message.label)) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      name += c;
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  while (!name.empty() && name.back() == '_') {
    name.pop_back();
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Standards, PublishedVectorTest, ::testing::ValuesIn(PublishedVectors()),
                         TestNameOf);

// The lists' shape, whatever the content: the table's names in its order,
// each digest uppercase hexadecimal of the table's length and nothing else.
TEST(DigestTable, NamesAndDigestTextsFollowTheTable) {
  TempFolder folder;
  const std::wstring path = folder.AddFile(L"some bytes.bin", std::string("\x01\xfe\x7f\x80", 4));

  std::vector<std::wstring> names;
  std::vector<std::wstring> digests;
  ASSERT_TRUE(ComputeDigests(path, names, digests));

  const auto& tableNames = DigestTableNames();
  ASSERT_EQ(names.size(), tableNames.size());
  ASSERT_EQ(digests.size(), tableNames.size());
  for (std::size_t row = 0; row < tableNames.size(); ++row) {
    EXPECT_EQ(names[row], WidenString(tableNames[row])) << "row " << row + 1;
    EXPECT_EQ(digests[row].size(), DigestTableLengths()[row]) << tableNames[row];
    EXPECT_EQ(digests[row].find_first_not_of(L"0123456789ABCDEF"), std::wstring::npos)
        << tableNames[row];
  }
}

}  // namespace
}  // namespace tessavel::testing
