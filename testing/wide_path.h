// A wide name as a std::filesystem::path and back: as it stands on Windows,
// in UTF-8 elsewhere (where wchar_t holds UTF-32).
#pragma once

#include <filesystem>
#include <string>

namespace tessavel::testing {

std::filesystem::path PathFromWide(const std::wstring& wide);
std::wstring WideFromPath(const std::filesystem::path& path);

}  // namespace tessavel::testing
