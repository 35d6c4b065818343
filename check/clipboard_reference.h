// The text on the clipboard as the command finds it, read before the command
// replaces it: what a download is checked against.
#pragma once

#include <optional>
#include <string>

namespace tessavel {

// The clipboard's CF_UNICODETEXT, read once and without waiting: nothing when
// another program holds the clipboard open, when it holds no text, when the
// text carries the mark of our own report (report/own_report_mark.h), or
// when the text is larger than kMaxReferenceBytes (download_check.h). The text
// ends at its first 16-bit zero, or at the end of the clipboard's block when
// it has none. Reading changes nothing on the clipboard. Throws
// std::bad_alloc when the copy cannot be made.
std::optional<std::wstring> ReadClipboardReference();

}  // namespace tessavel
