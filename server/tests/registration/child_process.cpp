/*
 * Starts a child process with its output sent to a temporary file, waits for it, and returns its
 * exit code with the text read back from that file. The file handle is closed before the file is
 * read, and the folder is removed only when the function returns. The regsvr32 helper only builds
 * a command and goes through the same path.
 */
#include "server/tests/registration/child_process.h"

#include <string>

#include "testing/read_file.h"
#include "testing/temp_folder.h"
#include "win32/kernel_handle.h"

namespace tessavel::testing {
namespace {

// Nothing is escaped: an argument must not contain a quote or end in a backslash.
std::wstring Quoted(const std::wstring& argument) { return L"\"" + argument + L"\""; }

std::wstring ReadUtf8File(const std::wstring& path) {
  const std::string bytes = ReadFileBytes(path);
  // MultiByteToWideChar fails for a length of zero, so empty output returns early.
  if (bytes.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring text(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), length);
  return text;
}

}  // namespace

ProgramRun RunProgram(const std::wstring& program, const std::vector<std::wstring>& arguments,
                      DWORD timeoutMilliseconds) {
  ProgramRun run;
  std::wstring commandLine = Quoted(program);
  for (const auto& argument : arguments) commandLine += L" " + Quoted(argument);

  const TempFolder outputFolder(L"output");
  const std::wstring outputPath = outputFolder.PathOf(L"output.txt");
  // The child receives the handle only if it is inheritable and CreateProcessW is told to inherit
  // handles; both are set here.
  SECURITY_ATTRIBUTES inheritable{sizeof(inheritable), nullptr, TRUE};
  {
    KernelHandle output(CreateFileW(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (output.Get() == INVALID_HANDLE_VALUE) return run;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output.Get();
    startup.hStdError = output.Get();
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, so it gets the string's own mutable buffer.
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process)) {
      return run;
    }
    KernelHandle processHandle(process.hProcess);
    KernelHandle threadHandle(process.hThread);
    if (WaitForSingleObject(process.hProcess, timeoutMilliseconds) == WAIT_OBJECT_0) {
      run.finished = GetExitCodeProcess(process.hProcess, &run.exitCode) != FALSE;
    } else {
      TerminateProcess(process.hProcess, 1);
      // TerminateProcess returns before the process is gone; this gives it up to five seconds to
      // release the output file.
      WaitForSingleObject(process.hProcess, 5000);
    }
  }
  run.output = ReadUtf8File(outputPath);
  return run;
}

Regsvr32Result RunRegsvr32(const std::wstring& dll, bool unregister) {
  wchar_t system[MAX_PATH];
  const UINT length = GetSystemDirectoryW(system, MAX_PATH);
  const std::wstring regsvr32 = std::wstring(system, length) + L"\\regsvr32.exe";
  // /s suppresses the message boxes, which would otherwise hold the run until its time limit.
  std::vector<std::wstring> arguments = {L"/s"};
  if (unregister) arguments.push_back(L"/u");
  arguments.push_back(dll);
  // regsvr32 takes its options unquoted; RunProgram quotes every argument,
  // which regsvr32 accepts for the options as well as for the path.
  const ProgramRun run = RunProgram(regsvr32, arguments, 60000);
  return Regsvr32Result{run.finished, run.exitCode};
}

}  // namespace tessavel::testing
