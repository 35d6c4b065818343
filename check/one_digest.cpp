#include "check/one_digest.h"

#include "check/copied_text.h"
#include "check/reference_digits.h"

namespace tessavel {

namespace {

// Longer than any algorithm's name, its colon and space and the longest
// digest: a list, or prose, not looked through for a colon.
constexpr std::size_t kLongestDigestText = 16 + 2 + 128;

}  // namespace

std::optional<ReferenceDigest> ReadOneDigest(std::wstring_view text) {
  text = TrimmedCopiedText(text, false);
  if (text.size() > kLongestDigestText) return std::nullopt;
  const std::size_t colon = text.find(L':');
  if (colon == std::wstring_view::npos) return DigestOfAnyAlgorithm(text);
  const std::optional<std::size_t> algorithm = AlgorithmNamed(text.substr(0, colon));
  if (!algorithm) return std::nullopt;
  std::wstring_view digits = text.substr(colon + 1);
  if (!digits.empty() && digits.front() == L' ') digits.remove_prefix(1);
  return DigestOf(*algorithm, digits);
}

}  // namespace tessavel
