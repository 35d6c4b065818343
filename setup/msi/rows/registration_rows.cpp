#include "setup/msi/rows/registration_rows.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <tuple>

#include "com/registry/ascii_case.h"

namespace tessavel::msi {
namespace {

std::wstring Folded(const std::wstring& text) {
  std::wstring folded = text;
  std::transform(folded.begin(), folded.end(), folded.begin(), com::FoldAsciiCase);
  return folded;
}

bool SameKey(const std::wstring& a, const std::wstring& b) { return com::EqualIgnoringAsciiCase(a, b); }

bool SameName(const std::optional<std::wstring>& a, const std::optional<std::wstring>& b) {
  return a.has_value() == b.has_value() && (!a || com::EqualIgnoringAsciiCase(*a, *b));
}

// The key itself or a key below it.
bool IsWithin(const std::wstring& key, const std::wstring& tree) {
  return key.size() >= tree.size() && com::EqualIgnoringAsciiCase(key.substr(0, tree.size()), tree) &&
         (key.size() == tree.size() || key[tree.size()] == L'\\');
}

std::wstring Join(const std::wstring& parent, const std::wstring& name) {
  return parent.empty() ? name : parent + L"\\" + name;
}

std::wstring Hex(unsigned value) {
  wchar_t text[16];
  std::swprintf(text, 16, L"%x", value);
  return text;
}

const wchar_t* SystemKindKey(int systemKind) {
  switch (systemKind) {
    case 0: return L"win16";
    case 2: return L"mac";
    case 3: return L"win64";
    default: return L"win32";
  }
}

// The proxy of an interface that type-library marshalling serves: the OLE
// Automation one for dual and custom interfaces, the dispatch one for a pure
// dispinterface.
constexpr wchar_t kAutomationProxy[] = L"{00020424-0000-0000-C000-000000000046}";
constexpr wchar_t kDispatchProxy[] = L"{00020420-0000-0000-C000-000000000046}";
constexpr std::uint16_t kLibraryFlagHasDiskImage = 0x8;

}  // namespace

void RegistrationRows::RemoveTree(const std::wstring& key) {
  m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(), [&](const RegistryRow& row) { return IsWithin(row.key, key); }),
               m_rows.end());
  m_emptyKeys.erase(std::remove_if(m_emptyKeys.begin(), m_emptyKeys.end(),
                                   [&](const std::wstring& empty) { return IsWithin(empty, key); }),
                    m_emptyKeys.end());
}

void RegistrationRows::Set(const std::wstring& key, const std::optional<std::wstring>& name, const std::wstring& data) {
  for (RegistryRow& row : m_rows) {
    if (SameKey(row.key, key) && SameName(row.name, name)) {
      row.data = data;
      return;
    }
  }
  m_rows.push_back({key, name, data});
}

bool RegistrationRows::AddKey(const std::wstring& parent, const com::ScriptKey& key, std::wstring& error) {
  const std::wstring path = Join(parent, key.name);
  if (key.removal == com::KeyRemoval::ForceRemove) RemoveTree(path);
  if (key.defaultValue) Set(path, std::nullopt, *key.defaultValue);
  for (const com::ScriptValue& value : key.values) Set(path, value.name, value.data);
  for (const com::ScriptKey& subkey : key.subkeys) {
    if (!AddKey(path, subkey, error)) return false;
  }
  if (!key.defaultValue && key.values.empty() && key.subkeys.empty() && key.removal != com::KeyRemoval::NoRemove) {
    m_emptyKeys.push_back(path);
  }
  return true;
}

bool RegistrationRows::AddScript(const com::RegistryScript& script, std::wstring& error) {
  // Each script answers for its own empty keys, whatever an earlier one left.
  m_emptyKeys.clear();
  for (const com::RootBlock& block : script.blocks) {
    for (const com::ScriptKey& key : block.keys) {
      if (!AddKey(L"", key, error)) return false;
    }
  }
  for (const std::wstring& empty : m_emptyKeys) {
    const bool holdsValue =
        std::any_of(m_rows.begin(), m_rows.end(), [&](const RegistryRow& row) { return IsWithin(row.key, empty); });
    if (!holdsValue) {
      error = L"the key " + empty + L" holds no value: Windows Installer's rows cannot write it";
      return false;
    }
  }
  m_emptyKeys.clear();
  return true;
}

void RegistrationRows::AddTypeLibrary(const TypeLibraryFacts& library, const std::wstring& file,
                                      const std::wstring& helpFolder) {
  const std::wstring version = Hex(library.majorVersion) + L"." + Hex(library.minorVersion);
  const std::wstring versionKey = L"TypeLib\\" + library.guid + L"\\" + version;
  Set(versionKey, std::nullopt, library.docString.empty() ? library.name : library.docString);
  Set(versionKey + L"\\" + Hex(library.lcid) + L"\\" + SystemKindKey(library.systemKind), std::nullopt, file);
  // Registration marks the library as one kept on disk (LIBFLAG_FHASDISKIMAGE).
  Set(versionKey + L"\\FLAGS", std::nullopt, std::to_wstring(library.flags | kLibraryFlagHasDiskImage));
  if (!helpFolder.empty()) Set(versionKey + L"\\HELPDIR", std::nullopt, helpFolder);
  for (const TypeInfoFacts& info : library.typeInfos) {
    const bool automation = info.kind == kTypeKindInterface && (info.flags & kTypeFlagOleAutomation) != 0;
    if (!automation && info.kind != kTypeKindDispatch) continue;
    const std::wstring key = L"Interface\\" + info.guid;
    const wchar_t* proxy =
        info.kind == kTypeKindInterface || (info.flags & kTypeFlagDual) != 0 ? kAutomationProxy : kDispatchProxy;
    Set(key, std::nullopt, info.name);
    Set(key + L"\\ProxyStubClsid", std::nullopt, proxy);
    Set(key + L"\\ProxyStubClsid32", std::nullopt, proxy);
    Set(key + L"\\TypeLib", std::nullopt, library.guid);
    Set(key + L"\\TypeLib", std::wstring(L"Version"), version);
  }
}

std::vector<RegistryRow> RegistrationRows::Rows() const {
  std::vector<RegistryRow> rows = m_rows;
  std::sort(rows.begin(), rows.end(), [](const RegistryRow& a, const RegistryRow& b) {
    return std::make_tuple(Folded(a.key), a.name.has_value(), Folded(a.name.value_or(L""))) <
           std::make_tuple(Folded(b.key), b.name.has_value(), Folded(b.name.value_or(L"")));
  });
  return rows;
}

}  // namespace tessavel::msi
