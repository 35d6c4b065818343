#include "testing/read_file.h"

#include <fstream>
#include <iterator>

namespace tessavel::testing {

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

}  // namespace tessavel::testing
