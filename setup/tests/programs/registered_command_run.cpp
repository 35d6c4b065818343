#include "setup/tests/programs/registered_command_run.h"

#include <windows.h>

#include <vector>

#include "setup/tests/programs/probe_output.h"
#include "win32/kernel_handle.h"
#include "win32/registry_key.h"

namespace tessavel::release_probe {
namespace {

constexpr DWORD kLongestRunMilliseconds = 120000;

}  // namespace

int RunRegisteredCommand(const std::wstring& valueName) {
  RegistryKey key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tessavel", 0,
                    KEY_QUERY_VALUE, key.Put()) != ERROR_SUCCESS) {
    PrintLine(L"no Uninstall entry");
    return 1001;
  }
  std::vector<wchar_t> command(4096, L'\0');
  DWORD size = static_cast<DWORD>((command.size() - 1) * sizeof(wchar_t));
  DWORD type = 0;
  if (RegQueryValueExW(key.Get(), valueName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(command.data()),
                       &size) != ERROR_SUCCESS ||
      type != REG_SZ) {
    PrintLine(L"no " + valueName);
    return 1002;
  }
  return RunCommandLine(command.data());
}

int RunCommandLine(std::wstring commandLine) {
  PrintLine(L"running " + commandLine);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    PrintLine(L"CreateProcess failed: " + std::to_wstring(GetLastError()));
    return 1003;
  }
  const KernelHandle processHandle(process.hProcess);
  const KernelHandle threadHandle(process.hThread);
  if (WaitForSingleObject(process.hProcess, kLongestRunMilliseconds) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 1);
    PrintLine(L"did not end in time");
    return 1004;
  }
  DWORD exitCode = 0;
  if (!GetExitCodeProcess(process.hProcess, &exitCode)) return 1005;
  return static_cast<int>(exitCode);
}

}  // namespace tessavel::release_probe
