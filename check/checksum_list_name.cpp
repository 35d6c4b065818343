#include "check/checksum_list_name.h"

#include <initializer_list>
#include <string>

#include "check/ascii_case.h"
#include "check/digest_algorithms.h"
#include "check/download_check.h"

namespace tessavel {

namespace {

// The algorithms a list's name may carry: each also the algorithm's name
// without its hyphen.
constexpr std::wstring_view kListStems[] = {L"MD5", L"SHA1", L"SHA224", L"SHA256", L"SHA384", L"SHA512"};

// Algorithms that are none of the eleven, as list names carry them
// (b2sum's B2SUMS, sha3-256sums, xxhsum's lists).
constexpr std::wstring_view kOtherAlgorithms[] = {
    L"B2",        L"B3",        L"BLAKE2",   L"BLAKE2B",  L"BLAKE2S", L"BLAKE2BP", L"BLAKE2SP", L"BLAKE3",
    L"SHA3",      L"SHA3-224",  L"SHA3-256", L"SHA3-384", L"SHA3-512", L"SHA512-224", L"SHA512-256",
    L"SHAKE128",  L"SHAKE256",  L"CRC",      L"CRC32",    L"CRC32C",  L"CK",       L"MD4",      L"MD2",
    L"SM3",       L"XXH",       L"XXH32",    L"XXH64",    L"XXH3",    L"XXH128",   L"TIGER",    L"GOST",
    L"ED2K",      L"TTH",       L"AICH",     L"HAS160",   L"SNEFRU128", L"SNEFRU256",
};

bool EndsWithIgnoringAsciiCase(std::wstring_view text, std::wstring_view end) {
  return text.size() >= end.size() && EqualsIgnoringAsciiCase(text.substr(text.size() - end.size()), end);
}

bool IsAsciiLetterOrDigit(wchar_t c) {
  return (c >= L'0' && c <= L'9') || (AsciiUpper(c) >= L'A' && AsciiUpper(c) <= L'Z');
}

// `text` ends in `word`, and nothing but a separator or the start of the
// name comes before it.
bool EndsInWord(std::wstring_view text, std::wstring_view word) {
  if (!EndsWithIgnoringAsciiCase(text, word)) return false;
  return text.size() == word.size() || !IsAsciiLetterOrDigit(text[text.size() - word.size() - 1]);
}

// The algorithm a stem ends in ("name_1.0_SHA256", "sha512"), if any.
std::optional<std::size_t> AlgorithmAtEnd(std::wstring_view stem) {
  for (std::wstring_view name : kListStems) {
    if (EndsWithIgnoringAsciiCase(stem, name)) return AlgorithmNamed(name);
  }
  return std::nullopt;
}

// "sums" also ends ordinary words: possums.txt, a list of nothing we could
// read, would warn "not read" beside every file selected with it. Before it
// stands an algorithm (SHA256SUMS), "check" or "hash" (checksums.txt), "sha"
// (SHASUMS.txt), or nothing but a separator or the name's start.
bool SumsOfChecks(std::wstring_view stem) {
  if (stem.empty() || !IsAsciiLetterOrDigit(stem.back())) return true;
  for (std::wstring_view word : {L"CHECK", L"HASH", L"SHA"}) {
    if (EndsWithIgnoringAsciiCase(stem, word)) return true;
  }
  return false;
}

bool NamesAnotherAlgorithm(std::wstring_view stem) {
  for (std::wstring_view name : kOtherAlgorithms) {
    if (EndsInWord(stem, name)) return true;
  }
  return false;
}

// ".sha256" or ".sha256sum": the extension's algorithm and the name before it.
std::optional<ChecksumListName> ReadExtension(std::wstring_view name) {
  const std::size_t dot = name.rfind(L'.');
  if (dot == std::wstring_view::npos) return std::nullopt;
  std::wstring_view extension = name.substr(dot + 1);
  if (EndsWithIgnoringAsciiCase(extension, L"SUM")) extension.remove_suffix(3);
  for (std::wstring_view stem : kListStems) {
    if (EqualsIgnoringAsciiCase(extension, stem)) return ChecksumListName{AlgorithmNamed(stem), name.substr(0, dot)};
  }
  return std::nullopt;
}

// "SHASUMS256": SHA-256's list.
std::optional<ChecksumListName> ReadShaSums(std::wstring_view name) {
  constexpr std::wstring_view kShaSums = L"SHASUMS";
  if (name.size() <= kShaSums.size() || !EqualsIgnoringAsciiCase(name.substr(0, kShaSums.size()), kShaSums)) {
    return std::nullopt;
  }
  const std::wstring_view digits = name.substr(kShaSums.size());
  for (wchar_t c : digits) {
    if (c < L'0' || c > L'9') return std::nullopt;
  }
  return ChecksumListName{AlgorithmNamed(L"SHA" + std::wstring(digits)), {}};
}

}  // namespace

std::optional<ChecksumListName> ReadChecksumListName(std::wstring_view fileName) {
  const std::size_t separator = fileName.find_last_of(L"\\/");
  if (separator != std::wstring_view::npos) fileName.remove_prefix(separator + 1);
  if (EndsWithIgnoringAsciiCase(fileName, L".txt")) fileName.remove_suffix(4);
  if (fileName.empty()) return std::nullopt;
  if (std::optional<ChecksumListName> list = ReadExtension(fileName)) return list;
  if (std::optional<ChecksumListName> list = ReadShaSums(fileName)) return list;
  for (std::wstring_view ending : {std::wstring_view(L"SUMS"), std::wstring_view(L"CHECKSUM")}) {
    if (!EndsWithIgnoringAsciiCase(fileName, ending)) continue;
    const std::wstring_view stem = fileName.substr(0, fileName.size() - ending.size());
    if (NamesAnotherAlgorithm(stem)) return std::nullopt;
    const std::optional<std::size_t> algorithm = AlgorithmAtEnd(stem);
    if (ending == L"SUMS" && !algorithm && !SumsOfChecks(stem)) return std::nullopt;
    return ChecksumListName{algorithm, {}};
  }
  return std::nullopt;
}

std::optional<std::size_t> AlgorithmOfListName(std::wstring_view fileName) {
  const std::optional<ChecksumListName> list = ReadChecksumListName(fileName);
  return list ? list->algorithm : std::nullopt;
}

bool IsChecksumListName(std::wstring_view fileName) { return ReadChecksumListName(fileName).has_value(); }

}  // namespace tessavel
