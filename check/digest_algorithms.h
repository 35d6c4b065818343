// The eleven algorithms of the report as the download check knows them: the
// names the report gives them, the length of each digest, and the other
// spellings checksum tools use for them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tessavel {

constexpr std::size_t kAlgorithmCount = 11;

// A set of the algorithms, bit i standing for the report's i-th algorithm.
using AlgorithmSet = std::uint16_t;

constexpr AlgorithmSet AlgorithmBit(std::size_t algorithm) {
  return static_cast<AlgorithmSet>(1u << algorithm);
}

// The name the report gives the i-th algorithm ("MD5", "RIPEMD-128", ...
// "Whirlpool"), in the report's order.
std::wstring_view AlgorithmName(std::size_t algorithm);

// Hexadecimal digits of the i-th algorithm's digest.
std::size_t AlgorithmDigestLength(std::size_t algorithm);

// The algorithms whose digests have `length` hexadecimal digits; none for a
// length no digest has.
AlgorithmSet AlgorithmsOfLength(std::size_t length);

// The algorithm `spelling` names in any case: the report's name ("SHA-256"),
// the same without its hyphen ("SHA256", as coreutils' tagged lines have it),
// BSD's short form of RIPEMD ("RMD160") or OpenSSL's of SHA-2 ("SHA2-256").
std::optional<std::size_t> AlgorithmNamed(std::wstring_view spelling);

// The report's exact name only ("SHA-256", as Tessavel's own text has it).
std::optional<std::size_t> AlgorithmOfReportName(std::wstring_view name);

}  // namespace tessavel
