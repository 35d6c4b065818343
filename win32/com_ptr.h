// The interface pointer of the whole tree: one reference on a COM interface,
// released on every path out.
//
// It is WRL's ComPtr, which MinGW-w64 ships with its headers: Microsoft's
// documented interface pointer, so a Windows developer reads it without
// learning another. Its As() queries by the interface's own identifier
// (__uuidof of the pointer's type), so no call can pair an interface with the
// wrong IID. Taking the address (&pointer, ReleaseAndGetAddressOf) releases
// what the pointer held before the callee writes it; GetAddressOf does not,
// and is for a pointer that holds nothing yet.
#pragma once

#include <wrl/client.h>

namespace tessavel {

using Microsoft::WRL::ComPtr;

}  // namespace tessavel
