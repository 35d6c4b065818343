// What Tessavel.exe says when it is started: the package that puts the
// Windows 11 entry in Explorer's first context menu names it as its
// application, so Windows may list or start it, and a user who finds it in
// the install folder may start it too. It explains where the command is.
#pragma once

#include "product_facts.h"

namespace tessavel {

inline constexpr wchar_t kAboutTitle[] = L"" TESSAVEL_PRODUCT_NAME;
inline constexpr wchar_t kAboutText[] =
    L"" TESSAVEL_PRODUCT_NAME " computes the checksums of files from Explorer's context menu: select one or more "
    "files, right-click them and pick \"" TESSAVEL_MENU_TEXT_ONE_FILE "\" (\"" TESSAVEL_MENU_TEXT_SEVERAL_FILES
    "\" for several). The results go to the clipboard, and a summary is shown.\r\n\r\n"
    "On Windows 11 the command stands in the first context menu and under \"Show more options\"; "
    "on earlier Windows, in the context menu.\r\n\r\n"
    "This program does nothing else: " TESSAVEL_PRODUCT_NAME " works inside Explorer.";

}  // namespace tessavel
