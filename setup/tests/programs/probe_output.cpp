#include "setup/tests/programs/probe_output.h"

#include <windows.h>

#include <cstdio>

namespace tessavel::release_probe {

void PrintLine(const std::wstring& line) {
  const std::wstring withEnd = line + L"\n";
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, withEnd.data(), static_cast<int>(withEnd.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, withEnd.data(), static_cast<int>(withEnd.size()), bytes.data(), length, nullptr,
                      nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

void PrintLines(const std::vector<std::wstring>& lines) {
  for (const auto& line : lines) PrintLine(line);
}

}  // namespace tessavel::release_probe
