// Little-endian reads from a file's bytes, each checked against the end: a
// damaged or cut-short file fails a read, never reads past what it holds.
// The PE and type library readers read through it alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessavel::msi {

class ByteReader {
 public:
  explicit ByteReader(const std::string& bytes) : m_bytes(bytes) {}

  // Whether [offset, offset + size) lies inside the bytes; no sum overflows.
  bool Holds(std::uint64_t offset, std::uint64_t size) const {
    return offset <= m_bytes.size() && size <= m_bytes.size() - offset;
  }

  std::optional<std::uint32_t> U8(std::uint64_t offset) const { return Read(offset, 1); }
  std::optional<std::uint32_t> U16(std::uint64_t offset) const { return Read(offset, 2); }
  std::optional<std::uint32_t> U32(std::uint64_t offset) const { return Read(offset, 4); }

  // The bytes [offset, offset + size), or nothing when they are not all there.
  std::optional<std::string_view> Span(std::uint64_t offset, std::uint64_t size) const {
    if (!Holds(offset, size)) return std::nullopt;
    return std::string_view(m_bytes).substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(size));
  }

 private:
  std::optional<std::uint32_t> Read(std::uint64_t offset, unsigned size) const {
    if (!Holds(offset, size)) return std::nullopt;
    std::uint32_t value = 0;
    for (unsigned i = size; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(m_bytes[offset + i]);
    return value;
  }

  const std::string& m_bytes;
};

}  // namespace tessavel::msi
