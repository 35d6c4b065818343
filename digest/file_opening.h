// Opening a selected file for reading by its full wide name.
#pragma once

#include <fstream>
#include <string>

namespace tessavel {

// Opens the file at `path` in binary mode through its wide name, so that a
// name outside the ANSI code page still reaches the file it names; on
// Windows the name reaches the file system as the path rule hands it over
// (win32/file_system_path.h). False for a folder and for a file that cannot
// be opened.
bool OpenForBinaryReading(const std::wstring& path, std::ifstream& file);

}  // namespace tessavel
