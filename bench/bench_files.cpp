/*
 * Writes sets of numbered files with identical contents, and later hands out their paths to the
 * code that times work on them. The two halves share only names: FileName for each file and
 * CompleteMark for the marker of a finished set. MakeFileSets must therefore have finished a set
 * in the folder TESSAVEL_BENCH_FILES_DIR names before PathsOf can list it.
 */
#include "bench/bench_files.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace tessavel::bench {
namespace {

namespace fs = std::filesystem;

constexpr FileSet kSets[] = {kSelectionFiles, kKibibyteFiles};

// The build folder's path as the running program names it: under Wine the
// Linux root is drive Z:.
fs::path BuildFilesFolder() {
  const std::string built = TESSAVEL_BENCH_FILES_DIR;
#ifdef _WIN32
  std::wstring path = L"Z:";
  // Going through unsigned char keeps a byte above 0x7F from being sign-extended into a different
  // wide character.
  for (char c : built) path += c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c));
  return fs::path(path);
#else
  return fs::path(built);
#endif
}

std::string FileName(std::size_t index) {
  std::string digits = std::to_string(index);
  // Pads to six digits, so index 42 gives f000042.bin; a longer number keeps all its digits.
  return "f" + std::string(digits.size() < 6 ? 6 - digits.size() : 0, '0') + digits + ".bin";
}

// Written last, so that a run cut short makes the set again.
fs::path CompleteMark(const fs::path& folder, const FileSet& set) {
  // Count and size are part of the name, so changing either one makes the set again.
  return folder / ("complete-" + std::to_string(set.count) + "x" + std::to_string(set.size));
}

}  // namespace

void MakeFileSets(const std::string& filesFolder) {
  for (const FileSet& set : kSets) {
    const fs::path folder = fs::path(filesFolder) / set.folder;
    std::error_code error;
    if (fs::exists(CompleteMark(folder, set), error)) continue;
    fs::create_directories(folder);
    const std::string contents(set.size, 'x');
    for (std::size_t i = 0; i < set.count; ++i) {
      std::ofstream file(folder / FileName(i), std::ios::binary | std::ios::trunc);
      file.write(contents.data(), static_cast<std::streamsize>(contents.size()));
      // Flushing brings buffered write errors out here, before the mark is written.
      if (!file.flush()) throw std::runtime_error("could not write " + (folder / FileName(i)).string());
    }
    std::ofstream(CompleteMark(folder, set)).put('\n');
  }
}

std::vector<std::wstring> PathsOf(const FileSet& set, std::size_t count) {
  const fs::path folder = BuildFilesFolder() / set.folder;
  std::error_code error;
  if (count > set.count || !fs::exists(CompleteMark(folder, set), error)) {
    throw std::runtime_error("the benchmark's files are missing: scripts/bench.sh makes them");
  }
  std::vector<std::wstring> paths;
  paths.reserve(count);
  for (std::size_t i = 0; i < count; ++i) paths.push_back((folder / FileName(i)).wstring());
  return paths;
}

}  // namespace tessavel::bench
