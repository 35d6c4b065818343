/*
 * Cuts a line at its first "(" and its last ")= " into an algorithm's name, a file's name and
 * digits, which AlgorithmNamed and DigestOf then accept or refuse.
 */
#include "check/openssl_lines.h"

#include "check/reference_digits.h"

namespace tessavel {

std::optional<ReferenceDigest> ReadOpenSslLine(std::wstring_view line) {
  const std::size_t open = line.find(L'(');
  const std::size_t close = line.rfind(L")= ");
  // The file's name needs at least one character: "MD5()= " has open 3 and close 4, less than 5.
  if (open == std::wstring_view::npos || close == std::wstring_view::npos || close < open + 2) return std::nullopt;
  const std::optional<std::size_t> algorithm = AlgorithmNamed(line.substr(0, open));
  if (!algorithm) return std::nullopt;
  std::optional<ReferenceDigest> digest = DigestOf(*algorithm, line.substr(close + 3));
  if (!digest) return std::nullopt;
  digest->path = std::wstring(line.substr(open + 1, close - open - 1));
  return digest;
}

}  // namespace tessavel
