#include "setup/msi/rows/type_library_reader.h"

#include "setup/msi/rows/byte_reader.h"

#include <cstdio>
#include <optional>

namespace tessavel::msi {
namespace {

// The fixed header of an MSFT file and the segments its tables live in.
constexpr std::uint32_t kMagic = 0x5446534D;  // "MSFT"
constexpr std::uint32_t kHeaderSize = 0x54;
constexpr std::uint32_t kHelpDllFlag = 0x100;
constexpr std::uint32_t kTypeInfoSize = 0x64;
enum Segment { kTypeInfoTable = 0, kGuidTable = 5, kNameTable = 7, kStringTable = 8, kSegmentCount = 15 };

// The library's texts and identifiers, read through the one bounds-checked reader.
class Reader : public ByteReader {
 public:
  using ByteReader::ByteReader;

  // Names and strings are 8-bit text in the library's code page; only ASCII
  // is taken, so that no code page decides what the registry receives.
  std::optional<std::wstring> Ascii(std::uint64_t offset, std::uint32_t length) const {
    const auto bytes = Span(offset, length);
    if (!bytes) return std::nullopt;
    std::wstring text;
    for (const char byte : *bytes) {
      const unsigned char c = static_cast<unsigned char>(byte);
      if (c == 0 || c > 0x7F) return std::nullopt;
      text.push_back(static_cast<wchar_t>(c));
    }
    return text;
  }

  std::optional<std::wstring> Guid(std::uint64_t offset) const {
    const auto data1 = U32(offset), data2 = U16(offset + 4), data3 = U16(offset + 6);
    if (!data1 || !data2 || !data3 || !Holds(offset, 16)) return std::nullopt;
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-", *data1, *data2, *data3);
    std::string result = text;
    for (int i = 0; i < 8; ++i) {
      if (i == 2) result += '-';
      std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(*U8(offset + 8 + i)));
      result += text;
    }
    return std::wstring(result.begin(), result.end()) + L"}";
  }

};

class TypeLibrary {
 public:
  explicit TypeLibrary(const std::string& file) : m_reader(file) {}

  bool Read(TypeLibraryFacts& facts, std::string& error) {
    if (m_reader.U32(0) != kMagic) return Fail(error, "not a type library: no MSFT header");
    const auto libraryGuid = m_reader.U32(0x08), lcid = m_reader.U32(0x10), varFlags = m_reader.U32(0x14);
    const auto version = m_reader.U32(0x18), flags = m_reader.U32(0x1C), count = m_reader.U32(0x20);
    const auto docString = m_reader.U32(0x24), name = m_reader.U32(0x38);
    if (!libraryGuid || !lcid || !varFlags || !version || !flags || !count || !docString || !name) {
      return Fail(error, "the type library's header is cut short");
    }
    const std::uint64_t segments =
        kHeaderSize + 4ull * *count + ((*varFlags & kHelpDllFlag) != 0 ? 4 : 0);
    for (int segment = 0; segment < kSegmentCount; ++segment) {
      const auto offset = m_reader.U32(segments + 16ull * segment);
      if (!offset) return Fail(error, "the type library's segment directory is cut short");
      m_segments[segment] = *offset;
    }
    auto guid = GuidAt(*libraryGuid);
    auto libraryName = NameAt(*name);
    if (!guid || !libraryName) return Fail(error, "the library's identifier or name cannot be read");
    facts.guid = *guid;
    facts.name = *libraryName;
    facts.lcid = *lcid;
    facts.systemKind = static_cast<int>(*varFlags & 0x0F);
    facts.majorVersion = static_cast<std::uint16_t>(*version & 0xFFFF);
    facts.minorVersion = static_cast<std::uint16_t>(*version >> 16);
    facts.flags = static_cast<std::uint16_t>(*flags & 0xFFFF);
    if (!StringAt(*docString, facts.docString)) return Fail(error, "the library's doc string cannot be read");

    for (std::uint32_t i = 0; i < *count; ++i) {
      const std::uint64_t at = m_segments[kTypeInfoTable] + static_cast<std::uint64_t>(i) * kTypeInfoSize;
      const auto kind = m_reader.U32(at), typeGuid = m_reader.U32(at + 0x2C);
      const auto typeFlags = m_reader.U32(at + 0x30), typeName = m_reader.U32(at + 0x34);
      if (!kind || !typeGuid || !typeFlags || !typeName) return Fail(error, "a type description is cut short");
      TypeInfoFacts info;
      auto infoGuid = GuidAt(*typeGuid);
      auto infoName = NameAt(*typeName);
      if (!infoGuid || !infoName) return Fail(error, "a type's identifier or name cannot be read");
      info.guid = *infoGuid;
      info.name = *infoName;
      info.kind = static_cast<int>(*kind & 0x0F);
      info.flags = static_cast<std::uint16_t>(*typeFlags & 0xFFFF);
      facts.typeInfos.push_back(std::move(info));
    }
    return true;
  }

 private:
  static bool Fail(std::string& error, std::string why) {
    error = std::move(why);
    return false;
  }

  std::optional<std::wstring> GuidAt(std::uint32_t offset) const {
    if (offset == 0xFFFFFFFFu) return std::nullopt;
    return m_reader.Guid(static_cast<std::uint64_t>(m_segments[kGuidTable]) + offset);
  }

  // A name: its hash links, then a length in the low byte, then the text.
  std::optional<std::wstring> NameAt(std::uint32_t offset) const {
    if (offset == 0xFFFFFFFFu) return std::nullopt;
    const std::uint64_t at = static_cast<std::uint64_t>(m_segments[kNameTable]) + offset;
    const auto length = m_reader.U32(at + 8);
    if (!length) return std::nullopt;
    return m_reader.Ascii(at + 12, *length & 0xFF);
  }

  // A string: a 16-bit length, then the text; no string at all is empty.
  bool StringAt(std::uint32_t offset, std::wstring& text) const {
    if (offset == 0xFFFFFFFFu) {
      text.clear();
      return true;
    }
    const std::uint64_t at = static_cast<std::uint64_t>(m_segments[kStringTable]) + offset;
    const auto length = m_reader.U16(at);
    if (!length) return false;
    auto read = m_reader.Ascii(at + 2, *length);
    if (!read) return false;
    text = *read;
    return true;
  }

  Reader m_reader;
  std::uint32_t m_segments[kSegmentCount] = {};
};

}  // namespace

bool ReadTypeLibrary(const std::string& file, TypeLibraryFacts& facts, std::string& error) {
  facts = TypeLibraryFacts();
  return TypeLibrary(file).Read(facts, error);
}

}  // namespace tessavel::msi
