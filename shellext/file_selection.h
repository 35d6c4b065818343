// The selection rule of both menus: which of the selected paths the command
// covers, and in which order. The classic handler applies it to the drop
// list, the Windows 11 command to the file-system paths of its shell items.
#pragma once

#include <string>
#include <vector>

namespace tessavel {

// True when `path` is a file the command covers: a full path (IsFullPath:
// nothing is resolved against the host's current folder) whose attributes
// can be queried (through FileSystemPath, so a trailing dot or space and any
// length reach the file as named) and that is not a folder. The query is the
// rule's one access to the file system.
bool IsSelectableFile(const std::wstring& path);

// The selectable files among `paths`, each kept in the form it was given, in
// code-unit order. Throws std::bad_alloc when out of memory.
std::vector<std::wstring> SelectFiles(std::vector<std::wstring> paths);

}  // namespace tessavel
