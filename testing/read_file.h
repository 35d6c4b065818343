// A whole file's bytes, as they are.
#pragma once

#include <filesystem>
#include <string>

namespace tessavel::testing {

// Empty when the file cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);

}  // namespace tessavel::testing
