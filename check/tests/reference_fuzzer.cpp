// libFuzzer target for the download check's readers. The input's first byte
// picks the list's name and whether the rest is a list file's bytes (decoded
// strictly) or clipboard text (UTF-16 units as they come, lone surrogates
// and nulls included). Besides not crashing, hanging or reading out of
// bounds, every reference read must be one the forms allow, and the
// paragraphs must be laid out and warn as the box expects.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "check/download_check.h"
#include "check/reference_reader.h"
#include "testing/published_computed_digests.h"

namespace {

using namespace tessavel;

void Require(bool condition) {
  if (!condition) std::abort();
}

bool IsUppercaseHex(wchar_t c) { return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F'); }

void CheckReference(const Reference& reference) {
  Require(reference.form == Reference::Form::kNone || reference.unreadLine == 0);
  switch (reference.form) {
    case Reference::Form::kNone: Require(reference.digests.empty()); return;
    case Reference::Form::kOneDigest:
      Require(reference.digests.size() == 1 && reference.digests.front().path.empty());
      break;
    case Reference::Form::kList: Require(!reference.digests.empty()); break;
  }
  for (const ReferenceDigest& digest : reference.digests) {
    Require(reference.form == Reference::Form::kOneDigest || !digest.path.empty());
    Require(digest.algorithms != 0 && digest.algorithms < AlgorithmBit(kAlgorithmCount));
    for (std::size_t algorithm = 0; algorithm < kAlgorithmCount; ++algorithm) {
      if ((digest.algorithms & AlgorithmBit(algorithm)) != 0) {
        Require(digest.digits.size() == AlgorithmDigestLength(algorithm));
      }
    }
    for (wchar_t c : digest.digits) Require(IsUppercaseHex(c));
  }
}

bool Contains(const std::wstring& text, std::wstring_view part) { return text.find(part) != std::wstring::npos; }

// Paragraphs each start with an empty line, every line ends with CR LF, and
// the box warns exactly when a line says so. The selected files' names hold
// none of the warning words, so only the check's own words can.
void CheckParagraphs(const DownloadCheck& check) {
  const std::wstring& text = check.paragraphs;
  if (text.empty()) {
    Require(!check.warns);
    return;
  }
  Require(text.size() >= 4 && text.compare(0, 2, L"\r\n") == 0 && text.compare(text.size() - 2, 2, L"\r\n") == 0);
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == L'\r') Require(at + 1 < text.size() && text[at + 1] == L'\n');
    if (text[at] == L'\n') Require(at > 0 && text[at - 1] == L'\r');
  }
  Require(check.warns == (Contains(text, L"DIFFERS") || Contains(text, L"matches no") || Contains(text, L"none of") ||
                          Contains(text, L"not read")));
}

bool NamesEqual(std::wstring_view a, std::wstring_view b) { return a == b; }

// Two files of "abc", one empty, and a fourth not read.
ComputedDigests Computed() {
  return tessavel::testing::PublishedComputedDigests(
      {{L"", "abc"}, {L"", ""}, {L"", "abc"}, {L"", std::nullopt}});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The clipboard, lists named with an algorithm and without one, and a
  // sidecar of the first file.
  static const std::vector<std::wstring> listNames = {L"",         L"SHA256SUMS",        L"x.md5",
                                                      L"y.SHA512", L"checksums.txt",     L"abc.txt.sha256",
                                                      L"CHECKSUM", L"SHASUMS256.txt"};
  static const std::vector<std::wstring> files = {L"C:\\dl\\abc.txt", L"C:\\dl\\empty.txt", L"C:\\old\\abc.txt",
                                                  L"C:\\dl\\gone.txt"};
  static const ComputedDigests computed = Computed();
  const std::wstring& listName = listNames[data[0] % listNames.size()];
  const bool asListFile = (data[0] & 0x80) != 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  std::wstring text;
  if (asListFile) {
    const std::optional<std::wstring> decoded = DecodeListText(bytes);
    if (!decoded) return 0;
    text = *decoded;
  } else {
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
      text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
    }
  }
  CheckReference(ReadReference(text, listName));
  const ReferenceSource source{listName, listName.empty() ? L"" : L"C:\\dl\\" + listName, text};
  CheckParagraphs(CheckDownloads({source}, files, computed, NamesEqual));
  return 0;
}
