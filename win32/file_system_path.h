// The one rule for how a selected path reaches the file system. Every
// attribute query and every open of a selected file goes through it; no
// caller builds a \\?\ form of its own.
#pragma once

#include <string>

namespace tessavel {

// The form in which `path` is handed to the Win32 file functions.
//
// A plain Win32 path is rewritten before the file system sees it: a trailing
// dot or space is stripped from its last name (so "twin." opens "twin"), and
// in a process that is not long-path aware, Explorer among them, a path of
// MAX_PATH (260) characters or more is refused. The extended-length form is
// taken literally, so a drive-absolute path (C:\...) becomes \\?\C:\... and a
// UNC path (\\server\share\...) becomes \\?\UNC\server\share\..., whatever
// their length, and reach the file as named.
//
// - Forward slashes in such a path are turned into backslashes first. '/' can
//   be part of no Windows file name, and the plain form reads it as a
//   separator, so this changes no name; the extended form would not treat it
//   as one. The shell itself hands over backslashes.
// - A path with a "." or ".." component is left as it is: only the plain form
//   resolves those, and the shell's full paths hold none.
// - A path already in the extended form (\\?\) or a device path (\\.\) is
//   left as it is, and so is everything else: relative, drive-relative (C:x)
//   and rooted (\x) paths have no extended form.
//
// Pure string work, so it builds and is tested on every platform.
std::wstring FileSystemPath(const std::wstring& path);

// True when `path` is a full path: a drive path with its root (C:\...), a
// UNC path (\\server\share\...), or the extended-length form of either
// (\\?\C:\..., \\?\UNC\server\share\...); forward slashes count as
// separators, as above. Every other path (a bare name, .\name, the
// drive-relative C:name, the rooted \name, a device path \\.\...) is not:
// Win32 resolves the relative ones against the process's current folder, or
// its current drive, which in the shell is Explorer's and no part of what
// the user selected. Pure string work, like FileSystemPath.
bool IsFullPath(const std::wstring& path);

}  // namespace tessavel
