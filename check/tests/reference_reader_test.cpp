// The reference reader over the forms checksum tools and Tessavel write, and
// over their near-misses, which must read as no reference at all.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "check/reference_reader.h"
#include "testing/published_computed_digests.h"
#include "testing/published_vectors.h"

namespace tessavel::testing {
namespace {

AlgorithmSet Set(std::initializer_list<const wchar_t*> names) {
  AlgorithmSet set = 0;
  for (const wchar_t* name : names) {
    const std::optional<std::size_t> algorithm = AlgorithmOfReportName(name);
    EXPECT_TRUE(algorithm) << name;
    if (algorithm) set |= AlgorithmBit(*algorithm);
  }
  return set;
}

struct ExpectedDigest {
  std::wstring path;
  std::wstring digits;  // as the text has them; the reader gives them in uppercase
  AlgorithmSet algorithms;
};

struct ReaderCase {
  const char* label;
  std::wstring text;
  std::wstring listName;
  Reference::Form form;
  std::vector<ExpectedDigest> digests;
};

std::wstring Upper(const std::wstring& digits) { return UppercaseWide(std::string(digits.begin(), digits.end())); }

const std::wstring kMd5 = PublishedDigits("abc", "MD5");
const std::wstring kSha1 = PublishedDigits("abc", "SHA-1");
const std::wstring kSha224 = PublishedDigits("abc", "SHA-224");
const std::wstring kSha256 = PublishedDigits("abc", "SHA-256");
const std::wstring kRipemd320 = PublishedDigits("abc", "RIPEMD-320");
const std::wstring kSha384 = PublishedDigits("abc", "SHA-384");
const std::wstring kSha512 = PublishedDigits("abc", "SHA-512");
const std::wstring kRipemd160 = PublishedDigits("abc", "RIPEMD-160");
const std::wstring kWhirlpool = PublishedDigits("abc", "Whirlpool");
const std::wstring kEmptySha256 = PublishedDigits("", "SHA-256");

using Form = Reference::Form;

std::vector<ReaderCase> Cases() {
  const AlgorithmSet of32 = Set({L"MD5", L"RIPEMD-128"});
  const AlgorithmSet of40 = Set({L"RIPEMD-160", L"SHA-1"});
  const AlgorithmSet of64 = Set({L"RIPEMD-256", L"SHA-256"});
  const AlgorithmSet of128 = Set({L"SHA-512", L"Whirlpool"});
  const AlgorithmSet sha256 = Set({L"SHA-256"});
  return {
      // One digest, of each length, in both cases, with white space around.
      {"32 digits", kMd5, L"", Form::kOneDigest, {{L"", kMd5, of32}}},
      {"40 digits in uppercase", Upper(kSha1), L"", Form::kOneDigest, {{L"", kSha1, of40}}},
      {"56 digits", L" " + kSha224 + L"\r\n", L"", Form::kOneDigest, {{L"", kSha224, Set({L"SHA-224"})}}},
      {"64 digits", L"\t" + kSha256 + L"\n\n", L"", Form::kOneDigest, {{L"", kSha256, of64}}},
      {"80 digits", kRipemd320, L"", Form::kOneDigest, {{L"", kRipemd320, Set({L"RIPEMD-320"})}}},
      {"96 digits", kSha384, L"", Form::kOneDigest, {{L"", kSha384, Set({L"SHA-384"})}}},
      {"128 digits", Upper(kSha512), L"", Form::kOneDigest, {{L"", kSha512, of128}}},
      {"a name as Tessavel writes it", L"SHA-256: " + kSha256, L"", Form::kOneDigest, {{L"", kSha256, sha256}}},
      {"a name without its hyphen", L"  SHA256: " + kSha256 + L" ", L"", Form::kOneDigest, {{L"", kSha256, sha256}}},
      {"a name in other case", L"whirlpool: " + kWhirlpool, L"", Form::kOneDigest,
       {{L"", kWhirlpool, Set({L"Whirlpool"})}}},
      // Near-misses of one digest.
      {"a length no digest has", kSha256.substr(1), L"", Form::kNone, {}},
      {"a digit that is not hexadecimal", kMd5.substr(1) + L"g", L"", Form::kNone, {}},
      {"two digests", kMd5 + L"\r\n" + kMd5, L"", Form::kNone, {}},
      {"two digests on one line", kMd5 + L" " + kMd5, L"", Form::kNone, {}},
      {"a name whose length differs", L"SHA-1: " + kSha256, L"", Form::kNone, {}},
      {"a name of no algorithm here", L"SHA3-256: " + kSha256, L"", Form::kNone, {}},
      {"no space after the colon", L"SHA-256:" + kSha256, L"", Form::kNone, {}},
      {"words around a digest", L"sha256 is " + kSha256, L"", Form::kNone, {}},
      {"10,000 digits", std::wstring(10000, L'a'), L"", Form::kNone, {}},
      {"nothing", L"", L"", Form::kNone, {}},
      {"white space", L" \r\n\t", L"", Form::kNone, {}},

      // Lists as sha256sum writes them: two spaces, or " *" in binary mode.
      {"untagged lines", kSha256 + L"  abc.txt\n" + kEmptySha256 + L" *dir/empty file.txt\n", L"",
       Form::kList, {{L"abc.txt", kSha256, of64}, {L"dir/empty file.txt", kEmptySha256, of64}}},
      {"CR LF and blank lines", L"\r\n" + kSha256 + L"  abc.txt\r\n  \r\n", L"", Form::kList,
       {{L"abc.txt", kSha256, of64}}},
      {"the list's name implies SHA-256", kSha256 + L"  abc.txt\n", L"SHA256SUMS", Form::kList,
       {{L"abc.txt", kSha256, sha256}}},
      {"as does its extension", kSha256 + L"  abc.txt\n", L"abc.txt.SHA256", Form::kList,
       {{L"abc.txt", kSha256, sha256}}},
      {"a list's name implies nothing for another length", kMd5 + L"  abc.txt\n", L"SHA256SUMS", Form::kList,
       {{L"abc.txt", kMd5, of32}}},
      {"names keep their spaces, stars, dots and letters", kMd5 + L"  ..\\ü *x .txt \n", L"", Form::kList,
       {{L"..\\ü *x .txt ", kMd5, of32}}},
      {"the escaped form", L"\\" + kSha256 + L"  dir\\\\a\\nb\\rc.txt\n", L"", Form::kList,
       {{L"dir\\a\nb\rc.txt", kSha256, of64}}},
      {"a backslash in a line not escaped is the name's", kSha256 + L"  dir\\abc.txt\n", L"", Form::kList,
       {{L"dir\\abc.txt", kSha256, of64}}},
      // Tagged lines, as sha256sum --tag, shasum and BSD's tools and rhash write them.
      {"tagged lines", L"SHA256 (abc.txt) = " + kSha256 + L"\nRMD160 (abc.txt) = " + kRipemd160 +
                           L"\nWHIRLPOOL (abc.txt) = " + kWhirlpool + L"\nMD5 (a (1).txt) = " + kMd5 + L"\n",
       L"", Form::kList,
       {{L"abc.txt", kSha256, sha256}, {L"abc.txt", kRipemd160, Set({L"RIPEMD-160"})},
        {L"abc.txt", kWhirlpool, Set({L"Whirlpool"})}, {L"a (1).txt", kMd5, Set({L"MD5"})}}},
      {"a tagged name holding \") = \"", L"SHA1 (x) = y) = " + kSha1, L"", Form::kList,
       {{L"x) = y", kSha1, Set({L"SHA-1"})}}},
      {"a tagged line escaped", L"\\SHA256 (a\\\\b.txt) = " + kSha256, L"", Form::kList,
       {{L"a\\b.txt", kSha256, sha256}}},
      {"tagged and untagged lines together", kMd5 + L"  abc.txt\nSHA1 (abc.txt) = " + kSha1, L"", Form::kList,
       {{L"abc.txt", kMd5, of32}, {L"abc.txt", kSha1, Set({L"SHA-1"})}}},
      // Tessavel's own clipboard text.
      {"a Tessavel text", L"abc.txt\r\nMD5: " + Upper(kMd5) + L"\r\nSHA-256: " + Upper(kSha256) +
                              L"\r\n\r\ngone.txt\r\nThe file could not be read.\r\n\r\nb c.txt\r\nSHA-1: " +
                              Upper(kSha1) + L"\r\n",
       L"", Form::kList,
       {{L"abc.txt", kMd5, Set({L"MD5"})}, {L"abc.txt", kSha256, sha256}, {L"b c.txt", kSha1, Set({L"SHA-1"})}}},

      // Near-misses of a list: one line that is no entry spoils it all.
      {"one line of prose", kSha256 + L"  abc.txt\nsee the site\n", L"", Form::kNone, {}},
      {"one space", kSha256 + L" abc.txt", L"", Form::kNone, {}},
      {"a line without a name", kSha256 + L"  \n" + kMd5 + L"  abc.txt\n", L"", Form::kNone, {}},
      {"a digit short", kSha256.substr(1) + L"  abc.txt", L"", Form::kNone, {}},
      {"an escape coreutils never writes", L"\\" + kSha256 + L"  a\\tb", L"", Form::kNone, {}},
      {"a lone backslash ending an escaped name", L"\\" + kSha256 + L"  ab\\", L"", Form::kNone, {}},
      {"a tag of another algorithm", L"SHA3-256 (abc.txt) = " + kSha256, L"", Form::kNone, {}},
      {"a tag whose length differs", L"MD5 (abc.txt) = " + kSha256, L"", Form::kNone, {}},
      {"a tag without its spaces", L"SHA256(abc.txt)= " + kSha256, L"", Form::kNone, {}},
      {"a tagged empty name", L"SHA256 () = " + kSha256, L"", Form::kNone, {}},
      {"a Tessavel name without digest lines", L"abc.txt\r\n\r\nb.txt\r\nMD5: " + Upper(kMd5), L"", Form::kNone,
       {}},
      {"Tessavel digest lines without a name", L"MD5: " + Upper(kMd5) + L"\r\nSHA-1: " + Upper(kSha1), L"",
       Form::kNone, {}},
      {"a Tessavel name lacking its digest", L"abc.txt\r\nSHA-1: " + Upper(kMd5), L"", Form::kNone, {}},
      {"a lone surrogate and a null", std::wstring(L"\xD800 ") + L'\0' + L"\n", L"", Form::kNone, {}},
  };
}

TEST(ReferenceReaderTest, ReadsEachFormAndNoNearMiss) {
  for (const ReaderCase& row : Cases()) {
    SCOPED_TRACE(row.label);
    const Reference reference = ReadReference(row.text, row.listName);
    EXPECT_EQ(reference.form, row.form);
    ASSERT_EQ(reference.digests.size(), row.digests.size());
    for (std::size_t i = 0; i < row.digests.size(); ++i) {
      EXPECT_EQ(reference.digests[i].path, row.digests[i].path) << "entry " << i;
      EXPECT_EQ(reference.digests[i].digits, Upper(row.digests[i].digits)) << "entry " << i;
      EXPECT_EQ(reference.digests[i].algorithms, row.digests[i].algorithms) << "entry " << i;
    }
  }
}

// A million short lines, and a million entries' worth of one line, read in
// one pass: the reader stops at the first line that is no entry.
TEST(ReferenceReaderTest, LargeTextsEndInNoReference) {
  std::wstring shortLines;
  for (int i = 0; i < 1000000; ++i) shortLines += L"a\n";
  EXPECT_EQ(ReadReference(shortLines, L"").form, Form::kNone);

  std::wstring list;
  for (int i = 0; i < 20000; ++i) list += kSha256 + L"  f" + std::to_wstring(i) + L"\n";
  const Reference reference = ReadReference(list, L"SHA256SUMS");
  EXPECT_EQ(reference.form, Form::kList);
  EXPECT_EQ(reference.digests.size(), 20000u);
  EXPECT_EQ(ReadReference(list + L"x", L"").form, Form::kNone);
}

}  // namespace
}  // namespace tessavel::testing
