// Runs a command line that the Uninstall entry holds, as a deployment tool
// does: the string exactly as registered, started with CreateProcess, waited
// for; its exit code becomes this program's.
#pragma once

#include <string>

namespace tessavel::release_probe {

// `valueName` is "UninstallString" or "QuietUninstallString". Returns the
// command's exit code, or 1000 + a reason when it could not be run.
int RunRegisteredCommand(const std::wstring& valueName);

// The same for a command line given as it is.
int RunCommandLine(std::wstring commandLine);

}  // namespace tessavel::release_probe
