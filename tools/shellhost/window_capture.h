// A picture of a window as the screen shows it, for the README's screenshot.
#pragma once

#include <windows.h>

#include <string>

namespace shellhost {

// Copies what the screen shows of `window` into a 24-bit BMP file.
bool CaptureWindow(HWND window, const std::wstring& file);

}  // namespace shellhost
