// Writes bytes as they are to a file, creating or replacing it.
#pragma once

#include <filesystem>
#include <string>

namespace tessavel::testing {

// Throws std::runtime_error when the file cannot be written whole.
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace tessavel::testing
