// Tessavel's own clipboard text, read back as a list: a report the user kept
// (in an e-mail, a text file) checks the same files later.
#pragma once

#include <string_view>
#include <vector>

#include "check/reference_reader.h"

namespace tessavel {

// Each file's name on a line, followed by its "ALG: HEX" lines with the
// report's own names for them, or by the line that says it could not be
// read; file after file. Nothing unless the whole text is such a report.
std::vector<ReferenceDigest> ReadReportText(std::wstring_view text);

}  // namespace tessavel
