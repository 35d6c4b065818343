#include "server/tests/registration/shellhost_output.h"

namespace tessavel::testing {
namespace {

const std::wstring kBegin = L"-----BEGIN-----\n";
const std::wstring kEnd = L"-----END-----\n";

}  // namespace

// shellhost ends its own lines with LF; the C runtime of a console program
// writes them as CR LF. The texts inside the blocks end their lines with CR
// LF of their own, which then arrive as CR CR LF. Undoing the runtime's
// translation gives back both exactly.
ShellHostOutput::ShellHostOutput(std::wstring printed) {
  m_text.reserve(printed.size());
  for (std::size_t i = 0; i < printed.size(); ++i) {
    if (printed[i] == L'\r' && i + 1 < printed.size() && printed[i + 1] == L'\n') continue;
    m_text += printed[i];
  }
}

bool ShellHostOutput::HasLine(const std::wstring& line) const {
  const std::wstring framed = L"\n" + line + L"\n";
  return (L"\n" + m_text).find(framed) != std::wstring::npos;
}

std::optional<std::wstring> ShellHostOutput::Block(const std::wstring& title) const {
  const std::wstring head = title + L"\n" + kBegin;
  const std::size_t start = (L"\n" + m_text).find(L"\n" + head);
  if (start == std::wstring::npos) return std::nullopt;
  const std::size_t body = start + head.size();
  // The block's text ends with its own line end; the end marker follows it.
  const std::size_t end = m_text.find(L"\n" + kEnd, body);
  if (end == std::wstring::npos) return std::nullopt;
  return m_text.substr(body, end + 1 - body);
}

}  // namespace tessavel::testing
