// release_probe: what the release tests read from a Wine prefix after the
// setup or the uninstaller ran, in the registry view of this program's bitness.
//
//   release_probe registered DLL       registration as regsvr32 DLL leaves it
//   release_probe unregistered         as regsvr32 /u leaves it
//   release_probe classes-unregistered no class of this view registered
//   release_probe uninstall-entry      prints the Uninstall entry's values
//   release_probe pending-renames      prints PendingFileRenameOperations
//   release_probe registration         prints the registration's entries
//   release_probe run-entry VALUE      runs the Uninstall entry's VALUE, waits
//   release_probe run COMMAND_LINE     runs COMMAND_LINE as it is, waits
//   release_probe lock-class           makes CLSID_CreateHash's server key undeletable
//   release_probe unlock-class         makes it deletable again
//   release_probe lock-entry           makes Tessavel's Uninstall entry a key nobody may open
//   release_probe unlock-entry         opens it up and deletes it
#include <string>

#include "setup/tests/programs/class_lock.h"
#include "setup/tests/programs/entry_lock.h"
#include "setup/tests/programs/machine_registry_dump.h"
#include "setup/tests/programs/probe_output.h"
#include "setup/tests/programs/registered_command_run.h"
#include "setup/tests/programs/registration_check.h"

using namespace tessavel::release_probe;

int wmain(int argc, wchar_t** argv) {
  const std::wstring command = argc > 1 ? argv[1] : L"";
  if (command == L"registered" && argc == 3) return CheckRegistered(argv[2]);
  if (command == L"unregistered" && argc == 2) return CheckUnregistered();
  if (command == L"classes-unregistered" && argc == 2) return CheckClassesUnregistered();
  if (command == L"uninstall-entry" && argc == 2) return PrintUninstallEntry();
  if (command == L"pending-renames" && argc == 2) return PrintPendingRenames();
  if (command == L"registration" && argc == 2) return PrintRegistration();
  if (command == L"run-entry" && argc == 3) return RunRegisteredCommand(argv[2]);
  if (command == L"run" && argc == 3) return RunCommandLine(argv[2]);
  if (command == L"lock-class" && argc == 2) return LockClassRegistration();
  if (command == L"unlock-class" && argc == 2) return UnlockClassRegistration();
  if (command == L"lock-entry" && argc == 2) return LockUninstallEntry();
  if (command == L"unlock-entry" && argc == 2) return UnlockUninstallEntry();
  PrintLine(L"usage: release_probe registered DLL | unregistered | classes-unregistered | uninstall-entry | pending-renames | registration |"
            L" run-entry VALUE | run COMMAND_LINE | lock-class | unlock-class | lock-entry | unlock-entry");
  return 2;
}
