// The server's registration in this process's registry view, against the end
// state of regsvr32 (registered with `dll` as the server) or of regsvr32 /u.
#pragma once

#include <string>

namespace tessavel::release_probe {

// Both return 0 when the registry is in that state; otherwise they print what
// differs and return 1.
int CheckRegistered(const std::wstring& dll);
int CheckUnregistered();

// Neither class nor the type library's file of this bitness is registered in
// this view; the keys both views share may still serve the other view's DLL.
int CheckClassesUnregistered();

// Prints every entry of the registration, scripts' and type library's.
int PrintRegistration();

}  // namespace tessavel::release_probe
