#include "check/digest_algorithms.h"

#include "check/ascii_case.h"

namespace tessavel {

namespace {

struct Algorithm {
  std::wstring_view name;
  std::wstring_view shortName;  // BSD's tools and rhash shorten RIPEMD to RMD, OpenSSL 3 names SHA-2 "SHA2-256"
  std::size_t digestLength;
};

// The report's order: the engine's (digest/compute_digests.h).
constexpr Algorithm kAlgorithms[kAlgorithmCount] = {
    {L"MD5", L"", 32},
    {L"RIPEMD-128", L"RMD128", 32},
    {L"RIPEMD-160", L"RMD160", 40},
    {L"RIPEMD-256", L"RMD256", 64},
    {L"RIPEMD-320", L"RMD320", 80},
    {L"SHA-1", L"", 40},
    {L"SHA-224", L"SHA2-224", 56},
    {L"SHA-256", L"SHA2-256", 64},
    {L"SHA-384", L"SHA2-384", 96},
    {L"SHA-512", L"SHA2-512", 128},
    {L"Whirlpool", L"", 128},
};

// `name` without its one hyphen, if it has one; compared in place, so that
// no string is built for each line of a list.
bool EqualsWithoutHyphen(std::wstring_view spelling, std::wstring_view name) {
  const std::size_t hyphen = name.find(L'-');
  if (hyphen == std::wstring_view::npos || spelling.size() + 1 != name.size()) return false;
  return EqualsIgnoringAsciiCase(spelling.substr(0, hyphen), name.substr(0, hyphen)) &&
         EqualsIgnoringAsciiCase(spelling.substr(hyphen), name.substr(hyphen + 1));
}

}  // namespace

std::wstring_view AlgorithmName(std::size_t algorithm) { return kAlgorithms[algorithm].name; }

std::size_t AlgorithmDigestLength(std::size_t algorithm) { return kAlgorithms[algorithm].digestLength; }

AlgorithmSet AlgorithmsOfLength(std::size_t length) {
  AlgorithmSet set = 0;
  for (std::size_t i = 0; i < kAlgorithmCount; ++i) {
    if (kAlgorithms[i].digestLength == length) set |= AlgorithmBit(i);
  }
  return set;
}

std::optional<std::size_t> AlgorithmNamed(std::wstring_view spelling) {
  for (std::size_t i = 0; i < kAlgorithmCount; ++i) {
    const Algorithm& algorithm = kAlgorithms[i];
    if (EqualsIgnoringAsciiCase(spelling, algorithm.name) || EqualsWithoutHyphen(spelling, algorithm.name) ||
        (!algorithm.shortName.empty() && EqualsIgnoringAsciiCase(spelling, algorithm.shortName))) {
      return i;
    }
  }
  return std::nullopt;
}

std::optional<std::size_t> AlgorithmOfReportName(std::wstring_view name) {
  for (std::size_t i = 0; i < kAlgorithmCount; ++i) {
    if (name == kAlgorithms[i].name) return i;
  }
  return std::nullopt;
}

}  // namespace tessavel
