// Opening a selected file for reading by its full wide name.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace tessavel {

// Opens the file at `path` in binary mode through its wide name, so that a
// name outside the ANSI code page still reaches the file it names. False for
// a folder and for a file that cannot be opened.
bool OpenForBinaryReading(const std::wstring& path, std::ifstream& file);

// The path in the form the C runtime can open. On Windows an absolute path of
// MAX_PATH characters or more takes the \\?\ form (\\?\UNC\ for a share),
// which CreateFileW accepts beyond MAX_PATH; any other path stays as it is.
std::filesystem::path OpenablePath(const std::wstring& path);

}  // namespace tessavel
