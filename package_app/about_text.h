// What Tessavel.exe says when it is started: the package that puts the
// Windows 11 entry in Explorer's first context menu names it as its
// application, so Windows may list or start it, and a user who finds it in
// the install folder may start it too. It explains where the command is.
#pragma once

namespace tessavel {

inline constexpr wchar_t kAboutTitle[] = L"Tessavel";
inline constexpr wchar_t kAboutText[] =
    L"Tessavel computes the checksums of files from Explorer's context menu: select one or more "
    L"files, right-click them and pick \"Create Checksum\" (\"Create Checksums\" for several). The "
    L"results go to the clipboard, and a summary is shown.\r\n\r\n"
    L"On Windows 11 the command stands in the first context menu and under \"Show more options\"; "
    L"on earlier Windows, in the context menu.\r\n\r\n"
    L"This program does nothing else: Tessavel works inside Explorer.";

}  // namespace tessavel
