// Tessavel's Uninstall entry made a key that nobody may open, as a policy or
// another program may leave it: the setup can then write none of its values.
#pragma once

namespace tessavel::release_probe {

// Both return 0 when done, 1 when the registry refused. The unlock deletes
// the key, which the lock made.
int LockUninstallEntry();
int UnlockUninstallEntry();

}  // namespace tessavel::release_probe
