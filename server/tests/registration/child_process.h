// Runs another Windows program of the test, the way the system would: regsvr32
// for registration, shellhost for the Explorer path.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tessavel::testing {

struct ProgramRun {
  bool finished = false;  // false: it could not start, or was ended at the time limit
  DWORD exitCode = 0;
  std::wstring output;    // its standard output, read as UTF-8
};

// Starts `program` with `arguments`, each quoted, and waits at most
// `timeoutMilliseconds`; a program still running then is ended. Its output
// goes to a file rather than a pipe, so that no process the program leaves
// behind can keep the reader waiting.
ProgramRun RunProgram(const std::wstring& program, const std::vector<std::wstring>& arguments,
                      DWORD timeoutMilliseconds);

// "%SystemRoot%\System32\regsvr32.exe /s [/u] DLL": the 32-bit regsvr32 for a
// 32-bit test (file-system redirection), the 64-bit one for a 64-bit test.
// It reports only success (exit code 0) or failure, not the HRESULT.
struct Regsvr32Result {
  bool finished = false;
  DWORD exitCode = 0;
};
Regsvr32Result RunRegsvr32(const std::wstring& dll, bool unregister);

}  // namespace tessavel::testing
