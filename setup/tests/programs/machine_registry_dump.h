// Values under HKEY_LOCAL_MACHINE that the setup and the uninstaller write, as
// lines "Name = TYPE data", sorted by name, in this process's registry view.
#pragma once

namespace tessavel::release_probe {

// The Uninstall entry of Tessavel; prints "absent" when there is none.
int PrintUninstallEntry();

// PendingFileRenameOperations of the Session Manager, one line per pair:
// "SOURCE -> TARGET", or "SOURCE -> (delete)"; nothing when there are none.
int PrintPendingRenames();

}  // namespace tessavel::release_probe
