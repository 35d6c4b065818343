// The window that owns the command's clipboard and box in Windows 11's menu,
// found through the site Explorer gives the command object.
#pragma once

#include <windows.h>
#include <objbase.h>

namespace tessavel {

// The site's own window when the site is a window (IOleWindow); otherwise the
// window of the top-level browser it offers as a service (the Explorer
// window); null when there is no site or neither answers.
HWND OwnerWindowOf(IUnknown* site) noexcept;

}  // namespace tessavel
