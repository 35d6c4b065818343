// What shellhost printed, taken apart: its lines, and the two text blocks
// (message box, clipboard) between their markers, as the texts were.
#pragma once

#include <optional>
#include <string>

namespace tessavel::testing {

struct ShellHostOutput {
  explicit ShellHostOutput(std::wstring printed);

  bool HasLine(const std::wstring& line) const;
  bool Contains(const std::wstring& text) const { return m_text.find(text) != std::wstring::npos; }

  // The text between "-----BEGIN-----" and "-----END-----" after the line
  // `title`; nothing when there is no such block.
  std::optional<std::wstring> Block(const std::wstring& title) const;

  const std::wstring& Text() const { return m_text; }

 private:
  std::wstring m_text;  // shellhost's own line ends as LF
};

}  // namespace tessavel::testing
