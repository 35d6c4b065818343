// File names compared as Windows compares them, through the system's own
// CompareStringOrdinal.
#include "win32/file_name_equality.h"

#include <gtest/gtest.h>

#include <string_view>

namespace tessavel {
namespace {

TEST(FileNamesEqual, MatchesNamesAsTheFileSystemDoes) {
  struct Row {
    const char* label;
    std::wstring_view a;
    std::wstring_view b;
    bool equal;
  };
  const Row rows[] = {
      {"the same name", L"abc.txt", L"abc.txt", true},
      {"ASCII in another case", L"abc.TXT", L"ABC.txt", true},
      {"accented letters in another case", L"\u00e9t\u00e9.iso", L"\u00c9T\u00c9.ISO", true},
      {"Cyrillic in another case", L"\u0444\u0430\u0439\u043b", L"\u0424\u0410\u0419\u041b", true},
      {"sharp s is no SS", L"stra\u00dfe.txt", L"STRASSE.TXT", false},
      {"a composed accent is not a combining one", L"\u00e9.txt", L"e\u0301.txt", false},
      {"a trailing space is part of the name", L"abc.txt ", L"abc.txt", false},
      {"a longer name", L"abc.txt.sha256", L"abc.txt", false},
      {"another name of one length", L"abc.txt", L"abd.txt", false},
      {"both empty", L"", L"", true},
      {"one empty", L"", L"a", false},
      {"names with a zero inside are compared whole", std::wstring_view(L"a\0b", 3), std::wstring_view(L"a\0c", 3),
       false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FileNamesEqual(row.a, row.b), row.equal) << row.label;
    EXPECT_EQ(FileNamesEqual(row.b, row.a), row.equal) << row.label << ", the other way round";
  }
}

}  // namespace
}  // namespace tessavel
