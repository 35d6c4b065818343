#include "check/list_frame.h"

namespace tessavel {

namespace {

constexpr std::wstring_view kSignedMessage = L"-----BEGIN PGP SIGNED MESSAGE-----";
constexpr std::wstring_view kSignatureBegins = L"-----BEGIN PGP SIGNATURE-----";
constexpr std::wstring_view kSignatureEnds = L"-----END PGP SIGNATURE-----";

bool StartsWith(std::wstring_view text, std::wstring_view start) { return text.substr(0, start.size()) == start; }

}  // namespace

ListFrame::Verdict ListFrame::Take(std::wstring_view line, std::size_t number, std::wstring_view& entry) {
  const bool blank = IsBlank(line);
  switch (m_state) {
    case State::kBeforeAnything:
      if (blank) return Verdict::kSkip;
      // A clear-signed text starts with its frame: nothing but blank lines before it.
      if (line == kSignedMessage) {
        m_state = State::kArmourHeaders;
        m_frameLine = number;
        return Verdict::kSkip;
      }
      m_state = State::kPlain;
      break;
    case State::kPlain: break;
    case State::kArmourHeaders:
      // "Hash: SHA256" and its like, up to the first empty line.
      if (blank) {
        m_state = State::kSignedText;
        return Verdict::kSkip;
      }
      return StartsWith(line, L"Hash: ") ? Verdict::kSkip : Verdict::kBroken;
    case State::kSignedText:
      if (line == kSignatureBegins) {
        m_state = State::kSignature;
        return Verdict::kSkip;
      }
      // Every signed line that starts with a dash is escaped as "- ";
      // an unescaped one is no line of the signed text.
      if (StartsWith(line, L"- ")) {
        line.remove_prefix(2);
      } else if (StartsWith(line, L"-")) {
        return Verdict::kBroken;
      }
      break;
    case State::kSignature:
      if (line == kSignatureEnds) {
        m_state = State::kAfterSignature;
        m_frameLine = 0;
      }
      return Verdict::kSkip;
    case State::kAfterSignature: return blank ? Verdict::kSkip : Verdict::kBroken;
  }
  if (IsBlank(line) || StartsWith(line, L"#")) return Verdict::kSkip;
  entry = line;
  return Verdict::kEntry;
}

std::size_t ListFrame::UnclosedLine() const { return m_frameLine; }

}  // namespace tessavel
