#include "setup/msi/rows/pe_resource_reader.h"

#include "setup/msi/rows/byte_reader.h"

#include <optional>
#include <vector>

namespace tessavel::msi {
namespace {

struct Section {
  std::uint32_t virtualAddress, virtualSize, rawSize, rawOffset;
};

class PeImage {
 public:
  explicit PeImage(const std::string& image) : m_bytes(image) {}

  bool Open(std::string& error) {
    if (m_bytes.U16(0) != 0x5A4Du) return Fail(error, "not a PE file: no MZ header");
    const auto peOffset = m_bytes.U32(0x3C);
    if (!peOffset || m_bytes.U32(*peOffset) != 0x00004550u) return Fail(error, "not a PE file: no PE header");
    const std::uint64_t coff = *peOffset + 4ull;
    const auto sectionCount = m_bytes.U16(coff + 2);
    const auto optionalSize = m_bytes.U16(coff + 16);
    const std::uint64_t optional = coff + 20;
    const auto magic = m_bytes.U16(optional);
    if (!sectionCount || !optionalSize || !magic) return Fail(error, "the PE header is cut short");
    // The data directories follow the fixed part of the optional header,
    // which is longer in PE32+ (64-bit) images.
    const std::uint64_t directories = optional + (*magic == 0x20B ? 112 : 96);
    const auto directoryCount = m_bytes.U32(directories - 4);
    if ((*magic != 0x10B && *magic != 0x20B) || !directoryCount) return Fail(error, "unknown optional header");
    if (*directoryCount <= 2) return Fail(error, "the DLL has no resources");
    const auto resourceRva = m_bytes.U32(directories + 2 * 8);
    if (!resourceRva || *resourceRva == 0) return Fail(error, "the DLL has no resources");
    const std::uint64_t sectionTable = optional + *optionalSize;
    for (std::uint32_t i = 0; i < *sectionCount; ++i) {
      const std::uint64_t at = sectionTable + i * 40ull;
      const auto virtualSize = m_bytes.U32(at + 8), virtualAddress = m_bytes.U32(at + 12);
      const auto rawSize = m_bytes.U32(at + 16), rawOffset = m_bytes.U32(at + 20);
      if (!virtualSize || !virtualAddress || !rawSize || !rawOffset) return Fail(error, "the section table is cut short");
      m_sections.push_back({*virtualAddress, *virtualSize, *rawSize, *rawOffset});
    }
    const auto root = FileOffset(*resourceRva);
    if (!root) return Fail(error, "the resource directory lies outside the file");
    m_resourceRoot = *root;
    return true;
  }

  // The data entry's bytes: type, then name, then the first language.
  bool Find(const std::string& type, std::uint16_t id, std::string& data, std::string& error) const {
    auto typeDirectory = FindEntry(m_resourceRoot, [&](std::uint32_t name) { return NameIs(name, type); });
    if (!typeDirectory || !IsDirectory(*typeDirectory)) return Fail(error, "the DLL has no " + type + " resources");
    auto nameDirectory = FindEntry(Subdirectory(*typeDirectory), [&](std::uint32_t name) { return name == id; });
    if (!nameDirectory || !IsDirectory(*nameDirectory)) {
      return Fail(error, "the DLL has no " + type + " resource " + std::to_string(id));
    }
    auto language = FindEntry(Subdirectory(*nameDirectory), [](std::uint32_t) { return true; });
    if (!language || IsDirectory(*language)) return Fail(error, type + " " + std::to_string(id) + " has no data");
    const std::uint64_t entry = m_resourceRoot + *language;
    const auto rva = m_bytes.U32(entry), size = m_bytes.U32(entry + 4);
    const auto offset = rva ? FileOffset(*rva) : std::nullopt;
    const auto bytes = size && offset ? m_bytes.Span(*offset, *size) : std::nullopt;
    if (!bytes) {
      return Fail(error, type + " " + std::to_string(id) + " lies outside the file");
    }
    data = std::string(*bytes);
    return true;
  }

 private:
  static bool Fail(std::string& error, std::string why) {
    error = std::move(why);
    return false;
  }
  static bool IsDirectory(std::uint32_t offsetToData) { return (offsetToData & 0x80000000u) != 0; }
  std::uint64_t Subdirectory(std::uint32_t offsetToData) const {
    return m_resourceRoot + (offsetToData & 0x7FFFFFFFu);
  }

  std::optional<std::uint64_t> FileOffset(std::uint32_t rva) const {
    for (const Section& section : m_sections) {
      const std::uint32_t extent = section.virtualSize > section.rawSize ? section.virtualSize : section.rawSize;
      if (rva >= section.virtualAddress && rva - section.virtualAddress < extent) {
        const std::uint32_t into = rva - section.virtualAddress;
        if (into >= section.rawSize) return std::nullopt;
        return static_cast<std::uint64_t>(section.rawOffset) + into;
      }
    }
    return std::nullopt;
  }

  // A named entry's name: a counted UTF-16 string, relative to the root.
  bool NameIs(std::uint32_t name, const std::string& expected) const {
    if ((name & 0x80000000u) == 0) return false;
    const std::uint64_t at = m_resourceRoot + (name & 0x7FFFFFFFu);
    const auto length = m_bytes.U16(at);
    if (!length || *length != expected.size()) return false;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      if (m_bytes.U16(at + 2 + 2 * i) != static_cast<unsigned char>(expected[i])) return false;
    }
    return true;
  }

  // The offset-to-data of the first entry of the directory whose name matches.
  template <typename Matches>
  std::optional<std::uint32_t> FindEntry(std::uint64_t directory, Matches matches) const {
    const auto named = m_bytes.U16(directory + 12), numbered = m_bytes.U16(directory + 14);
    if (!named || !numbered) return std::nullopt;
    for (std::uint32_t i = 0; i < *named + *numbered; ++i) {
      const std::uint64_t entry = directory + 16 + 8ull * i;
      const auto name = m_bytes.U32(entry), offsetToData = m_bytes.U32(entry + 4);
      if (!name || !offsetToData) return std::nullopt;
      if (matches(*name)) return offsetToData;
    }
    return std::nullopt;
  }

  ByteReader m_bytes;
  std::vector<Section> m_sections;
  std::uint64_t m_resourceRoot = 0;
};

}  // namespace

bool ReadNamedTypeResource(const std::string& image, const std::string& type, std::uint16_t id,
                           std::string& data, std::string& error) {
  PeImage pe(image);
  return pe.Open(error) && pe.Find(type, id, data, error);
}

}  // namespace tessavel::msi
