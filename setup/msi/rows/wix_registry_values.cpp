#include "setup/msi/rows/wix_registry_values.h"

#include <stdexcept>

namespace tessavel::msi {
namespace {

// UTF-8 of one character: the texts are ASCII today, but nothing here
// depends on it.
void AppendUtf8(std::string& out, wchar_t c) {
  const auto code = static_cast<std::uint32_t>(c);
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The text as a Formatted value inside an XML attribute.
std::string Formatted(const std::wstring& text, const std::string& fileId, const std::string& folderId) {
  std::string out;
  for (wchar_t c : text) {
    switch (c) {
      case kInstalledFilePath: out += "[#" + fileId + "]"; break;
      case kInstalledFolder: out += "[" + folderId + "]"; break;
      case L'[': out += "[\\[]"; break;
      case L']': out += "[\\]]"; break;
      case L'&': out += "&amp;"; break;
      case L'<': out += "&lt;"; break;
      case L'>': out += "&gt;"; break;
      case L'"': out += "&quot;"; break;
      default:
        if (c < 0x20 || c > 0xFFFF) throw std::invalid_argument("a registry text holds a control character");
        AppendUtf8(out, c);
    }
  }
  return out;
}

}  // namespace

std::string WixRegistryValues(const std::vector<RegistryRow>& rows, const std::string& fileId,
                              const std::string& folderId) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<!-- Generated from the DLL's registry scripts and type library: what its registration writes. -->\n"
      "<Include>\n";
  for (const RegistryRow& row : rows) {
    out += "  <RegistryValue Root=\"HKCR\" Key=\"" + Formatted(row.key, fileId, folderId) + "\"";
    if (row.name) out += " Name=\"" + Formatted(*row.name, fileId, folderId) + "\"";
    const std::wstring data = !row.data.empty() && row.data[0] == L'#' ? L"#" + row.data : row.data;
    out += " Type=\"string\" Value=\"" + Formatted(data, fileId, folderId) + "\"/>\n";
  }
  out += "</Include>\n";
  return out;
}

}  // namespace tessavel::msi
