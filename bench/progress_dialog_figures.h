// What the progress dialog costs the command: the report over one file built
// as the command builds it, with the dialog up from the first piece, and the
// same with the dialog never due. Windows only: the dialog is the shell's.
#pragma once

#include <string>

namespace tessavel::bench {

struct ReportRun {
  double seconds = 0;
  bool succeeded = false;  // the report was built, and the dialog was up or not as asked
};

// On a thread with COM, as the shell's own.
ReportRun TimeReport(const std::wstring& path, bool dialogUp);

}  // namespace tessavel::bench
