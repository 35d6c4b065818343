// A selected list file's bytes as text. Strict, as every outside text is: a
// file that is not wholly valid text in one of the encodings checksum tools
// and Windows editors write is not a list, and is only hashed.
#include <cstdint>

#include "check/download_check.h"

namespace tessavel {

namespace {

// The text holds UTF-16 code units on every platform, as the clipboard's
// text does on Windows, so that both sources are read alike.
void AppendCodePoint(std::wstring& text, std::uint32_t codePoint) {
  if (codePoint >= 0x10000) {
    codePoint -= 0x10000;
    text += static_cast<wchar_t>(0xD800 + (codePoint >> 10));
    text += static_cast<wchar_t>(0xDC00 + (codePoint & 0x3FF));
  } else {
    text += static_cast<wchar_t>(codePoint);
  }
}

// UTF-8 as the standard defines it: no overlong form, no surrogate, nothing
// past U+10FFFF, no sequence cut short.
std::optional<std::wstring> DecodeUtf8(std::string_view bytes) {
  std::wstring text;
  text.reserve(bytes.size());
  std::size_t at = 0;
  while (at < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    std::size_t continuations = 0;
    std::uint32_t codePoint = 0;
    std::uint32_t lowest = 0;
    if (lead < 0x80) {
      codePoint = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      continuations = 1, codePoint = lead & 0x1F, lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      continuations = 2, codePoint = lead & 0x0F, lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      continuations = 3, codePoint = lead & 0x07, lowest = 0x10000;
    } else {
      return std::nullopt;
    }
    if (bytes.size() - at - 1 < continuations) return std::nullopt;
    for (std::size_t i = 1; i <= continuations; ++i) {
      const auto next = static_cast<unsigned char>(bytes[at + i]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      codePoint = codePoint << 6 | (next & 0x3F);
    }
    if (codePoint < lowest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
      return std::nullopt;
    }
    AppendCodePoint(text, codePoint);
    at += continuations + 1;
  }
  return text;
}

// UTF-16 LE after its mark: whole units, every surrogate in a pair.
std::optional<std::wstring> DecodeUtf16Le(std::string_view bytes) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  std::wstring text;
  text.reserve(bytes.size() / 2);
  bool expectLow = false;
  for (std::size_t at = 0; at < bytes.size(); at += 2) {
    const unsigned unit = static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (low != expectLow) return std::nullopt;
    expectLow = high;
    text += static_cast<wchar_t>(unit);
  }
  if (expectLow) return std::nullopt;
  return text;
}

}  // namespace

std::optional<std::wstring> DecodeListText(std::string_view bytes) {
  if (bytes.size() > kMaxReferenceBytes) return std::nullopt;
  std::optional<std::wstring> text;
  if (bytes.substr(0, 2) == "\xFF\xFE") {
    text = DecodeUtf16Le(bytes.substr(2));
  } else if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    text = DecodeUtf8(bytes.substr(3));
  } else {
    text = DecodeUtf8(bytes);
  }
  // A null is no character of a text file: the bytes are binary.
  if (text && text->find(L'\0') != std::wstring::npos) return std::nullopt;
  return text;
}

}  // namespace tessavel
