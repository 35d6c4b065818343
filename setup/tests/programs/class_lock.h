// A key that nobody may open, under the in-process server key of
// CLSID_CreateHash in this process's registry view: neither regsvr32 /u nor
// anyone else can then delete that registration, as when a policy or
// another program protects it.
#pragma once

namespace tessavel::release_probe {

// Both return 0 when done, 1 when the registry refused.
int LockClassRegistration();
int UnlockClassRegistration();

}  // namespace tessavel::release_probe
