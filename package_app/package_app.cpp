// Tessavel.exe: the application that Tessavel's Windows 11 package declares,
// since Windows attaches a package's extensions to an application only. It
// is in no app list and the command does not need it; started by hand, it
// says what Tessavel is and where its command appears, and ends.
#include <windows.h>

#include "package_app/about_text.h"

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*commandLine*/, int /*show*/) {
  MessageBoxW(nullptr, tessavel::kAboutText, tessavel::kAboutTitle, MB_OK | MB_ICONINFORMATION);
  return 0;
}
