#include "tools/shellhost/console_output.h"

#include <windows.h>

#include <cstdio>

namespace shellhost {

void Print(const std::wstring& text) {
  if (text.empty()) return;
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                        nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), bytes,
                      nullptr, nullptr);
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fflush(stdout);
}

void PrintLine(const std::wstring& text) { Print(text + L"\n"); }

void PrintBlock(const std::wstring& title, const std::wstring& body) {
  PrintLine(title);
  PrintLine(L"-----BEGIN-----");
  Print(body);
  PrintLine(L"-----END-----");
}

}  // namespace shellhost
