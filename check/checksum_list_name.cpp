#include "check/checksum_list_name.h"

#include "check/ascii_case.h"
#include "check/digest_algorithms.h"
#include "check/download_check.h"

namespace tessavel {

namespace {

// MD5SUMS without its SUMS, and the extension without its dot: each is also
// the algorithm's name without its hyphen.
constexpr std::wstring_view kListStems[] = {L"MD5", L"SHA1", L"SHA224", L"SHA256", L"SHA384", L"SHA512"};

bool EndsWithIgnoringAsciiCase(std::wstring_view text, std::wstring_view end) {
  return text.size() >= end.size() && EqualsIgnoringAsciiCase(text.substr(text.size() - end.size()), end);
}

}  // namespace

std::optional<std::size_t> AlgorithmOfListName(std::wstring_view fileName) {
  const std::size_t separator = fileName.rfind(L'\\');
  if (separator != std::wstring_view::npos) fileName.remove_prefix(separator + 1);
  for (std::wstring_view stem : kListStems) {
    const bool sums = fileName.size() == stem.size() + 4 && EndsWithIgnoringAsciiCase(fileName, L"SUMS") &&
                      EqualsIgnoringAsciiCase(fileName.substr(0, stem.size()), stem);
    // ".sha256" alone is such a name too: Windows shows it as a file without a stem.
    const bool extension = fileName.size() > stem.size() && fileName[fileName.size() - stem.size() - 1] == L'.' &&
                           EndsWithIgnoringAsciiCase(fileName, stem);
    if (sums || extension) return AlgorithmNamed(stem);
  }
  return std::nullopt;
}

bool IsChecksumListName(std::wstring_view fileName) { return AlgorithmOfListName(fileName).has_value(); }

}  // namespace tessavel
