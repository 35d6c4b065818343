#include "check/one_digest.h"

#include "check/copied_text.h"
#include "check/reference_digits.h"

namespace tessavel {

std::optional<ReferenceDigest> ReadOneDigest(std::wstring_view text) {
  text = TrimmedCopiedText(text, false);
  const std::size_t colon = text.find(L':');
  if (colon == std::wstring_view::npos) return DigestOfAnyAlgorithm(text);
  const std::optional<std::size_t> algorithm = AlgorithmNamed(text.substr(0, colon));
  if (!algorithm) return std::nullopt;
  std::wstring_view digits = text.substr(colon + 1);
  if (!digits.empty() && digits.front() == L' ') digits.remove_prefix(1);
  return DigestOf(*algorithm, digits);
}

}  // namespace tessavel
