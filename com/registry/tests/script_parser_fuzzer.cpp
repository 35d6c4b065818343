// libFuzzer target for the registry-script parser. Besides not crashing, it
// checks two properties on every input: a refused script names a line that
// exists, and an accepted one, written back in canonical form, parses to the
// same tree again (so the tokenizer's rules for quotes, braces and "%" agree
// with each other).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "com/registry/script_parser.h"
#include "testing/script_writer.h"

namespace {

using tessavel::com::ParseRegistryScript;
using tessavel::com::RegistryScript;
using tessavel::com::Replacements;
using tessavel::com::ScriptParseError;
using tessavel::testing::WriteRegistryScript;

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Bytes widen one to one, as an 8-bit script in a single-byte code page does.
  const std::wstring text(data, data + size);
  static const Replacements replacements = {{L"APPID", L"{F3CB0709-2149-4224-B5FF-DE2625A491FB}"},
                                            {L"Module", L"C:\\O''Brien\\%x%\\Tessavel.dll"},
                                            {L"Module_Raw", L"C:\\O''Brien\\%x%\\Tessavel.dll"},
                                            {L"Nested", L"a {\n b = s 'c'\n}"}};
  RegistryScript script;
  ScriptParseError error;
  if (!ParseRegistryScript(text, replacements, script, error)) {
    std::size_t lines = 1;
    for (wchar_t c : text) lines += c == L'\n';
    Require(error.line >= 1 && error.line <= lines);
    Require(!error.message.empty());
    Require(script.blocks.empty());
    return 0;
  }
  const std::wstring canonical = WriteRegistryScript(script);
  RegistryScript again;
  Require(ParseRegistryScript(canonical, {}, again, error));
  Require(again == script);
  Require(WriteRegistryScript(again) == canonical);
  return 0;
}
