// Prints wide text as UTF-8, so the output reads the same in a Windows console,
// a pipe or a file under Wine.
#pragma once

#include <string>

namespace shellhost {

void Print(const std::wstring& text);
void PrintLine(const std::wstring& text = std::wstring());

// Prints a multi-line text between two marker lines, its CR LF line ends kept
// as they are, so that a reader can cut it out exactly.
void PrintBlock(const std::wstring& title, const std::wstring& body);

}  // namespace shellhost
