// The probe's output: lines of UTF-8 on standard output, whatever the console.
#pragma once

#include <string>
#include <vector>

namespace tessavel::release_probe {

void PrintLine(const std::wstring& line);
void PrintLines(const std::vector<std::wstring>& lines);

}  // namespace tessavel::release_probe
