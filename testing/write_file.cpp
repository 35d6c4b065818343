#include "testing/write_file.h"

#include <fstream>
#include <stdexcept>

namespace tessavel::testing {

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::out | std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) {
    throw std::runtime_error("could not write " + path.string());
  }
}

}  // namespace tessavel::testing
