#include "testing/script_writer.h"

namespace tessavel::testing {
namespace {

using com::KeyRemoval;
using com::RegistryScript;
using com::RootBlock;
using com::ScriptKey;
using com::ScriptValue;

// Quoted, and with "%" doubled, since the parser replaces before it parses.
std::wstring Quote(const std::wstring& text) {
  std::wstring quoted = L"'";
  for (wchar_t c : text) {
    quoted.push_back(c);
    if (c == L'\'' || c == L'%') quoted.push_back(c);
  }
  return quoted + L"'";
}

void WriteKey(const ScriptKey& key, std::wstring& out) {
  if (key.removal == KeyRemoval::NoRemove) out += L"NoRemove ";
  if (key.removal == KeyRemoval::ForceRemove) out += L"ForceRemove ";
  out += Quote(key.name);
  if (key.defaultValue) out += L" = s " + Quote(*key.defaultValue);
  if (key.values.empty() && key.subkeys.empty()) return;
  out += L" {";
  for (const ScriptValue& value : key.values) out += L" val " + Quote(value.name) + L" = s " + Quote(value.data);
  for (const ScriptKey& subkey : key.subkeys) {
    out += L' ';
    WriteKey(subkey, out);
  }
  out += L" }";
}

}  // namespace

std::wstring WriteRegistryScript(const RegistryScript& script) {
  std::wstring out;
  for (const RootBlock& block : script.blocks) {
    if (!out.empty()) out += L' ';
    out += L"HKCR {";
    for (const ScriptKey& key : block.keys) {
      out += L' ';
      WriteKey(key, out);
    }
    out += L" }";
  }
  return out;
}

}  // namespace tessavel::testing
