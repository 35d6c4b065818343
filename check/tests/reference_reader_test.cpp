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

// Turns report names into the bit set the reader returns: Set({L"MD5", L"RIPEMD-128"}) is the OR
// of two AlgorithmBit values. An unknown name fails the running test, but its bit is left out and
// the loop goes on, because gtest's fatal ASSERT macros cannot be used in a function that returns
// a value.
AlgorithmSet Set(std::initializer_list<const wchar_t*> names) {
  AlgorithmSet set = 0;
  for (const wchar_t* name : names) {
    const std::optional<std::size_t> algorithm = AlgorithmOfReportName(name);
    EXPECT_TRUE(algorithm) << name;
    if (algorithm) set |= AlgorithmBit(*algorithm);
  }
  return set;
}

// Entries are compared by position, so a row lists them in the order of its text, and a file named
// on several lines appears once for each line. The path is empty where the form is kOneDigest,
// because such a text ties its digest to no file.
struct ExpectedDigest {
  std::wstring path;
  std::wstring digits;  // as the text has them; the reader gives them in uppercase
  // Compared for equality, not as a subset: a bare digest of 64 digits must give both algorithms
  // of that length, while one with a tag, a name or a telling list name must give exactly one.
  AlgorithmSet algorithms;
};

// One text and everything ReadReference must make of it. Rows fill this aggregate by position, so
// a new field belongs at the end with a default value; anywhere else it would shift the values of
// the existing rows.
struct ReaderCase {
  const char* label;
  std::wstring text;
  // Handed to the reader beside the text because it can change the result. The same line of 64
  // digits and abc.txt gives two possible algorithms under an empty name but SHA-256 alone under
  // SHA256SUMS, and go1.22.zip.sha256 even supplies the path for a digest that stands alone.
  std::wstring listName;
  Reference::Form form;
  std::vector<ExpectedDigest> digests;
  // Counted from 1, with blank and comment lines included. Rows that read as a reference leave it
  // 0, and so do the kNone rows whose text is empty or only white space, because there no line was
  // refused.
  std::size_t unreadLine = 0;  // kNone: the first line that is no checksum line
};

// Narrows each wide character to a char, which keeps its value here because hexadecimal digits are
// ASCII. Rows use it to build uppercase input, and the test uses it to bring expected digits to
// the case the reader returns.
std::wstring Upper(const std::wstring& digits) { return UppercaseWide(std::string(digits.begin(), digits.end())); }

// Together these constants cover the digest lengths the rows accept: 32, 40, 56, 64, 80, 96 and
// 128 digits. Near-misses are cut from them with substr, so that a row differs from a valid text
// in one respect only.
const std::wstring kMd5 = PublishedDigits("abc", "MD5");
const std::wstring kSha1 = PublishedDigits("abc", "SHA-1");
const std::wstring kSha224 = PublishedDigits("abc", "SHA-224");
const std::wstring kSha256 = PublishedDigits("abc", "SHA-256");
const std::wstring kRipemd320 = PublishedDigits("abc", "RIPEMD-320");
const std::wstring kSha384 = PublishedDigits("abc", "SHA-384");
const std::wstring kSha512 = PublishedDigits("abc", "SHA-512");
// As long as a SHA-1 digest, 40 digits, so a line tagged RMD160 comes out right only if the tag
// and not the length decides. kWhirlpool plays the same part against SHA-512 at 128 digits.
const std::wstring kRipemd160 = PublishedDigits("abc", "RIPEMD-160");
const std::wstring kWhirlpool = PublishedDigits("abc", "Whirlpool");
// A second value of 64 digits. In the row with two untagged lines it makes a swap of the two
// entries' digests visible, which one repeated digest would hide.
const std::wstring kEmptySha256 = PublishedDigits("", "SHA-256");

// The digits with a space between bytes, as older Windows' certutil printed them.
std::wstring SpacedBytes(const std::wstring& digits) {
  std::wstring spaced;
  // Takes one byte, two digits, a step, so it expects an even number of digits. The 32 digits of
  // an MD5 become 16 pairs with 15 spaces between them, 47 characters in all.
  for (std::size_t at = 0; at < digits.size(); at += 2) {
    // The space goes before every pair but the first, so the result neither starts nor ends with
    // one. That matters because a near-miss appends a single space to this output and must be
    // refused for it alone.
    if (at > 0) spaced += L' ';
    spaced += digits.substr(at, 2);
  }
  return spaced;
}

const std::wstring kSignedHead = L"-----BEGIN PGP SIGNED MESSAGE-----\nHash: SHA256\n\n";
const std::wstring kSignature =
    L"-----BEGIN PGP SIGNATURE-----\n\niQEzBAEBCAAdFiEE\n=x1Yz\n-----END PGP SIGNATURE-----\n";
const std::wstring kCompleted = L"CertUtil: -hashfile command completed successfully.\r\n";
const std::wstring kTableHead =
    L"\r\nAlgorithm       Hash                                                                   Path\r\n"
    L"---------       ----                                                                   ----\r\n";

using Form = Reference::Form;

// Builds the table anew on each call. It is called from inside the test, so a name that Set does
// not know is reported as a failure of that test.
std::vector<ReaderCase> Cases() {
  // A digest without a name shows only its length, and each of these four lengths belongs to two
  // algorithms, so the reader must return both. Lengths of 56, 80 and 96 digits have one algorithm
  // each, and their rows call Set directly.
  const AlgorithmSet of32 = Set({L"MD5", L"RIPEMD-128"});
  const AlgorithmSet of40 = Set({L"RIPEMD-160", L"SHA-1"});
  const AlgorithmSet of64 = Set({L"RIPEMD-256", L"SHA-256"});
  const AlgorithmSet of128 = Set({L"SHA-512", L"Whirlpool"});
  // What remains of of64 once something names the algorithm: a tag, a name before the digest, or a
  // list name such as SHA256SUMS. The list name narrows only digests of its own length, so an MD5
  // line in SHA256SUMS keeps of32.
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
      // As copied from a web page or a console: Unicode's white space and
      // format characters around it, and GitHub's and OCI's "sha256:".
      {"between a no-break space and a byte order mark", L"\u00A0" + kSha256 + L"\uFEFF", L"",
       Form::kOneDigest, {{L"", kSha256, of64}}},
      {"between the spaces of typesetting", L"\u2002\u200B\u3000" + kMd5 + L"\u202F\u2060\r\n", L"",
       Form::kOneDigest, {{L"", kMd5, of32}}},
      {"a name without a space after its colon", L"sha256:" + kSha256, L"", Form::kOneDigest,
       {{L"", kSha256, sha256}}},
      {"the same in uppercase", L"SHA256:" + Upper(kSha256), L"", Form::kOneDigest, {{L"", kSha256, sha256}}},
      {"OpenSSL 3's name of SHA-2", L"SHA2-512: " + kSha512, L"", Form::kOneDigest,
       {{L"", kSha512, Set({L"SHA-512"})}}},
      {"md5: before an MD5", L"md5:" + kMd5, L"", Form::kOneDigest, {{L"", kMd5, Set({L"MD5"})}}},
      // Near-misses of one digest.
      {"two spaces after the colon", L"sha256:  " + kSha256, L"", Form::kNone, {}, 1},
      {"a space before the colon", L"sha256 :" + kSha256, L"", Form::kNone, {}, 1},
      {"a name of no algorithm here without a space", L"sha3-256:" + kSha256, L"", Form::kNone, {}, 1},
      {"a control character is no white space", L"\x01" + kSha256, L"", Form::kNone, {}, 1},
      {"a length no digest has", kSha256.substr(1), L"", Form::kNone, {}, 1},
      {"a digit that is not hexadecimal", kMd5.substr(1) + L"g", L"", Form::kNone, {}, 1},
      {"two digests", kMd5 + L"\r\n" + kMd5, L"", Form::kNone, {}, 1},
      {"two digests on one line", kMd5 + L" " + kMd5, L"", Form::kNone, {}, 1},
      {"a name whose length differs", L"SHA-1: " + kSha256, L"", Form::kNone, {}, 1},
      {"a name of no algorithm here", L"SHA3-256: " + kSha256, L"", Form::kNone, {}, 1},
      {"words around a digest", L"sha256 is " + kSha256, L"", Form::kNone, {}, 1},
      {"10,000 digits", std::wstring(10000, L'a'), L"", Form::kNone, {}, 1},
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
      // OpenSSL's lines, as `openssl dgst` writes them in each version.
      {"OpenSSL's lines", L"SHA2-256(abc.txt)= " + kSha256 + L"\nSHA256(dir/b c.txt)= " + kSha256 +
                              L"\nMD5(abc.txt)= " + kMd5 + L"\nRIPEMD160(abc.txt)= " + kRipemd160 +
                              L"\nRIPEMD-160(abc.txt)= " + kRipemd160 + L"\nWHIRLPOOL(x)= y)= " + kWhirlpool,
       L"", Form::kList,
       {{L"abc.txt", kSha256, sha256}, {L"dir/b c.txt", kSha256, sha256}, {L"abc.txt", kMd5, Set({L"MD5"})},
        {L"abc.txt", kRipemd160, Set({L"RIPEMD-160"})}, {L"abc.txt", kRipemd160, Set({L"RIPEMD-160"})},
        {L"x)= y", kWhirlpool, Set({L"Whirlpool"})}}},
      // What a list holds beside its entries: comments, blank lines, and a
      // clear-signed frame, its dash-escaped lines unescaped.
      {"comments and blank lines", L"# Fedora-40.iso: 2295398400 bytes\n\nSHA256 (Fedora-40.iso) = " + kSha256 +
                                       L"\n#\n",
       L"Fedora-40-CHECKSUM", Form::kList, {{L"Fedora-40.iso", kSha256, sha256}}},
      {"a clear-signed list", kSignedHead + L"# a comment\n" + kSha256 + L"  abc.txt\n- # -- end --\n" + kSignature,
       L"", Form::kList, {{L"abc.txt", kSha256, of64}}, 0},
      {"a dash-escaped entry", kSignedHead + L"- " + kSha256 + L"  abc.txt\n" + kSignature + L"\n", L"SHA256SUMS",
       Form::kList, {{L"abc.txt", kSha256, sha256}}},
      {"a clear-signed list with CR LF, blank lines before it and several Hash lines",
       L"\r\n\r\n-----BEGIN PGP SIGNED MESSAGE-----\r\nHash: SHA256\r\nHash: SHA512\r\n\r\n" + kSha256 +
           L"  abc.txt\r\n-----BEGIN PGP SIGNATURE-----\r\nabc\r\n-----END PGP SIGNATURE-----\r\n",
       L"", Form::kList, {{L"abc.txt", kSha256, of64}}},
      // A sidecar: the list holds its file's digest alone.
      {"a sidecar", kSha256 + L"\n", L"go1.22.zip.sha256", Form::kList, {{L"go1.22.zip", kSha256, sha256}}},
      {"a sidecar with a name", L"SHA-512: " + kSha512, L"x.iso.SHA512SUM", Form::kList,
       {{L"x.iso", kSha512, Set({L"SHA-512"})}}},
      {"a sidecar saved as text", L"\uFEFF" + kMd5 + L"\r\n", L"x.iso.md5.txt", Form::kList,
       {{L"x.iso", kMd5, Set({L"MD5"})}}},
      {"a sidecar's digest of another length is one digest", kMd5, L"x.iso.sha256", Form::kOneDigest,
       {{L"", kMd5, of32}}},
      {"a list named without an extension holds one digest", kSha256, L"SHA256SUMS", Form::kOneDigest,
       {{L"", kSha256, of64}}},
      {"the extension alone names no file", kSha256, L".sha256", Form::kOneDigest, {{L"", kSha256, of64}}},
      // certutil -hashfile's output, for a full path or a bare name.
      {"certutil's output", L"SHA256 hash of C:\\Users\\me\\Downloads\\abc.txt:\r\n" + kSha256 + L"\r\n" +
                                kCompleted,
       L"", Form::kList, {{L"C:\\Users\\me\\Downloads\\abc.txt", kSha256, sha256}}},
      {"certutil's output of older Windows, spaced, for two files",
       L"MD5 hash of abc.txt:\r\n" + SpacedBytes(Upper(kMd5)) + L"\r\n" + kCompleted + L"SHA1 hash of b c.txt:\r\n" +
           SpacedBytes(kSha1) + L"\r\n" + kCompleted,
       L"", Form::kList, {{L"abc.txt", kMd5, Set({L"MD5"})}, {L"b c.txt", kSha1, Set({L"SHA-1"})}}},
      {"certutil's SHA384 and SHA512 without the last line",
       L"SHA384 hash of a.txt:\n" + kSha384 + L"\nSHA512 hash of b.txt:\n" + kSha512 + L"\n", L"", Form::kList,
       {{L"a.txt", kSha384, Set({L"SHA-384"})}, {L"b.txt", kSha512, Set({L"SHA-512"})}}},
      // Get-FileHash's table and list.
      {"Get-FileHash's table", kTableHead + L"SHA256          " + Upper(kSha256) +
                                   L"       C:\\Users\\me\\a b.iso   \r\nMD5             " + Upper(kMd5) +
                                   L"                                       C:\\x.txt\r\n\r\n\r\n",
       L"", Form::kList,
       {{L"C:\\Users\\me\\a b.iso", kSha256, sha256}, {L"C:\\x.txt", kMd5, Set({L"MD5"})}}},
      {"a table's Path cut short by the console", kTableHead + L"SHA256          " + Upper(kSha256) +
                                                      L"       C:\\Users\\me\\Dow...\r\n",
       L"", Form::kOneDigest, {{L"", kSha256, sha256}}},
      {"cut short as PowerShell 7 cuts it", kTableHead + L"SHA1 " + Upper(kSha1) + L" C:\\Users\u2026\r\n", L"",
       Form::kOneDigest, {{L"", kSha1, Set({L"SHA-1"})}}},
      {"Get-FileHash's list", L"\r\n\r\nAlgorithm : SHA256\r\nHash      : " + Upper(kSha256) +
                                  L"\r\nPath      : C:\\Users\\me\\abc.txt\r\n\r\nAlgorithm : SHA512\r\nHash      : " +
                                  Upper(kSha512) + L"\r\nPath      : C:\\b.txt\r\n\r\n\r\n",
       L"", Form::kList,
       {{L"C:\\Users\\me\\abc.txt", kSha256, sha256}, {L"C:\\b.txt", kSha512, Set({L"SHA-512"})}}},
      // Tessavel's own clipboard text.
      {"a Tessavel text", L"abc.txt\r\nMD5: " + Upper(kMd5) + L"\r\nSHA-256: " + Upper(kSha256) +
                              L"\r\n\r\ngone.txt\r\nThe file could not be read.\r\n\r\nb c.txt\r\nSHA-1: " +
                              Upper(kSha1) + L"\r\n",
       L"", Form::kList,
       {{L"abc.txt", kMd5, Set({L"MD5"})}, {L"abc.txt", kSha256, sha256}, {L"b c.txt", kSha1, Set({L"SHA-1"})}}},

      // Near-misses of a list: one line that is no entry spoils it all.
      {"one line of prose", kSha256 + L"  abc.txt\nsee the site\n", L"", Form::kNone, {}, 2},
      {"one space", kSha256 + L" abc.txt", L"", Form::kNone, {}, 1},
      {"a line without a name", kSha256 + L"  \n" + kMd5 + L"  abc.txt\n", L"", Form::kNone, {}, 1},
      {"a digit short", kSha256.substr(1) + L"  abc.txt", L"", Form::kNone, {}, 1},
      {"an escape coreutils never writes", L"\\" + kSha256 + L"  a\\tb", L"", Form::kNone, {}, 1},
      {"a lone backslash ending an escaped name", L"\\" + kSha256 + L"  ab\\", L"", Form::kNone, {}, 1},
      {"a tag of another algorithm", L"SHA3-256 (abc.txt) = " + kSha256, L"", Form::kNone, {}, 1},
      {"a tag whose length differs", L"MD5 (abc.txt) = " + kSha256, L"", Form::kNone, {}, 1},
      {"a tag with OpenSSL's spaces but BSD's name", L"SHA256 (abc.txt)= " + kSha256, L"", Form::kNone, {}, 1},
      {"a tagged empty name", L"SHA256 () = " + kSha256, L"", Form::kNone, {}, 1},
      {"a Tessavel name without digest lines", L"abc.txt\r\n\r\nb.txt\r\nMD5: " + Upper(kMd5), L"", Form::kNone,
       {}, 1},
      {"Tessavel digest lines without a name", L"MD5: " + Upper(kMd5) + L"\r\nSHA-1: " + Upper(kSha1), L"",
       Form::kNone, {}, 1},
      {"a Tessavel name lacking its digest", L"abc.txt\r\nSHA-1: " + Upper(kMd5), L"", Form::kNone, {}, 1},
      // Near-misses of the frame, of OpenSSL's, certutil's and Get-FileHash's forms.
      {"a clear-signed list without its signature", kSignedHead + kSha256 + L"  abc.txt\n", L"", Form::kNone, {}, 1},
      {"a frame that does not start the text", kSha256 + L"  abc.txt\n" + kSignedHead + kSignature, L"",
       Form::kNone, {}, 2},
      {"a header that is no Hash line", L"-----BEGIN PGP SIGNED MESSAGE-----\nComment: x\n\n" + kSha256 +
                                            L"  abc.txt\n" + kSignature,
       L"", Form::kNone, {}, 2},
      {"a signed line starting with a dash, unescaped", kSignedHead + kSha256 + L"  abc.txt\n-x\n" + kSignature, L"",
       Form::kNone, {}, 5},
      {"a line after the signature", kSignedHead + kSha256 + L"  abc.txt\n" + kSignature + L"x\n", L"",
       Form::kNone, {}, 10},
      {"a comment not at a line's start", kSha256 + L"  abc.txt\n  # note\n", L"", Form::kNone, {}, 2},
      {"the seventh line", L"# list\n\n" + kSha256 + L"  a\n" + kSha256 + L"  b\n" + kSha256 + L"  c\n\nsee the site\n",
       L"SHA256SUMS", Form::kNone, {}, 7},
      {"OpenSSL's line with a name of no algorithm here", L"SHA3-256(abc.txt)= " + kSha256, L"", Form::kNone, {}, 1},
      {"OpenSSL's line with an empty name", L"SHA256()= " + kSha256, L"", Form::kNone, {}, 1},
      {"certutil's heading without its digest", L"SHA256 hash of abc.txt:\r\n" + kCompleted, L"", Form::kNone, {}, 1},
      {"certutil's algorithm it has not", L"SHA224 hash of abc.txt:\r\n" + kSha224 + L"\r\n", L"", Form::kNone, {},
       1},
      {"certutil's digest spaced unevenly", L"MD5 hash of abc.txt:\r\n" + SpacedBytes(kMd5) + L" \r\n", L"",
       Form::kNone, {}, 1},
      {"a table without its dashes", L"Algorithm Hash Path\r\nSHA256 " + kSha256 + L" C:\\a.txt\r\n", L"",
       Form::kNone, {}, 1},
      {"a table whose Hash was cut short", kTableHead + L"SHA256 " + Upper(kSha256).substr(0, 60) + L"... C:\\a.txt",
       L"", Form::kNone, {}, 2},
      {"a table of two rows, one cut short", kTableHead + L"SHA256 " + Upper(kSha256) + L" C:\\a.txt\r\nSHA256 " +
                                                 Upper(kSha256) + L" C:\\Us...\r\n",
       L"", Form::kNone, {}, 2},
      {"a list block without its Path", L"Algorithm : SHA256\r\nHash      : " + Upper(kSha256) + L"\r\n\r\n", L"",
       Form::kNone, {}, 1},
      {"a lone surrogate and a null", std::wstring(L"\xD800 ") + L'\0' + L"\n", L"", Form::kNone, {}, 1},
  };
}

TEST(ReferenceReaderTest, ReadsEachFormAndNoNearMiss) {
  for (const ReaderCase& row : Cases()) {
    // Adds the row's label to each failure below, which would otherwise show only values and not
    // which of the many texts gave them.
    SCOPED_TRACE(row.label);
    const Reference reference = ReadReference(row.text, row.listName);
    EXPECT_EQ(reference.form, row.form);
    // Checked for every row, so a text that is read as a reference must also report 0 here and not
    // a line left over from a form that was tried and dropped.
    EXPECT_EQ(reference.unreadLine, row.unreadLine);
    // Fatal, because the loop below indexes reference.digests by the row's count and would read
    // past its end if the reader gave fewer entries. A mismatch ends the whole test, so later rows
    // are not run until it is resolved.
    ASSERT_EQ(reference.digests.size(), row.digests.size());
    for (std::size_t i = 0; i < row.digests.size(); ++i) {
      // Compared exactly as read: case, slashes, inner spaces and a trailing space all count, and
      // escapes must already be resolved, so "a\\nb" in an escaped line has become a real line
      // feed here.
      EXPECT_EQ(reference.digests[i].path, row.digests[i].path) << "entry " << i;
      // Rows hold digits in either case while the reader gives uppercase, so only the expected
      // side is converted. Converting both would hide a reader that leaves lowercase digits as
      // they are.
      EXPECT_EQ(reference.digests[i].digits, Upper(row.digests[i].digits)) << "entry " << i;
      EXPECT_EQ(reference.digests[i].algorithms, row.digests[i].algorithms) << "entry " << i;
    }
  }
}

// A million short lines, and a million entries' worth of one line, read in
// one pass: the reader stops at the first line that is no entry.
TEST(ReferenceReaderTest, LargeTextsEndInNoReference) {
  std::wstring shortLines;
  // Two million characters in which the first line already fits no form. Nothing here measures
  // time, so a reader that went over the rest again for each line would show only as a very slow
  // test.
  for (int i = 0; i < 1000000; ++i) shortLines += L"a\n";
  EXPECT_EQ(ReadReference(shortLines, L"").form, Form::kNone);

  std::wstring list;
  // Gives 20,000 valid lines, f0 to f19999, about 1.4 million characters. All of them carry the
  // same digest, so the count below also shows that entries with equal digits are not merged.
  for (int i = 0; i < 20000; ++i) list += kSha256 + L"  f" + std::to_wstring(i) + L"\n";
  const Reference reference = ReadReference(list, L"SHA256SUMS");
  EXPECT_EQ(reference.form, Form::kList);
  EXPECT_EQ(reference.digests.size(), 20000u);
  EXPECT_EQ(ReadReference(list + L"x", L"").form, Form::kNone);
}

}  // namespace
}  // namespace tessavel::testing
