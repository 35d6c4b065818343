// What a DLL's registration leaves under HKEY_CLASSES_ROOT, as the rows of
// Windows Installer's Registry table: its registry scripts applied in the
// order DllRegisterServer runs them, then RegisterTypeLib's keys. The MSI
// writes these rows instead of running the DLL's own code at install.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "com/registry/script_tree.h"
#include "setup/msi/rows/type_library_reader.h"

namespace tessavel::msi {

// One REG_SZ value: under `key` (relative to HKEY_CLASSES_ROOT), named
// `name`, or the key's default value when there is none.
struct RegistryRow {
  std::wstring key;
  std::optional<std::wstring> name;
  std::wstring data;

  bool operator==(const RegistryRow& other) const {
    return key == other.key && name == other.name && data == other.data;
  }
};

class RegistrationRows {
 public:
  // Registers a parsed script as the registrar would: a ForceRemove key and
  // all under it go before the key is written anew, so a later script
  // replaces what an earlier one wrote there.
  // Fails (with `error`) on a key that would end up holding no value at all:
  // Windows Installer writes values, and such a key would be left out unseen.
  bool AddScript(const com::RegistryScript& script, std::wstring& error);

  // RegisterTypeLib's keys for `library`, with `file` as the library's file:
  // the library's version key, its file for the library's system kind, its
  // flags and help folder, and for every dispatch or OLE Automation
  // interface the coupling to the library. RegisterTypeLib, given no help
  // folder, stores the library file's folder as HELPDIR when the library has
  // none registered yet; `helpFolder` empty leaves HELPDIR out, for a second
  // DLL whose library shares the key with the first.
  void AddTypeLibrary(const TypeLibraryFacts& library, const std::wstring& file, const std::wstring& helpFolder);

  // The end state, sorted by key (ASCII case folded, as the registry
  // compares) and then by name, the default value first.
  std::vector<RegistryRow> Rows() const;

 private:
  bool AddKey(const std::wstring& parent, const com::ScriptKey& key, std::wstring& error);
  void Set(const std::wstring& key, const std::optional<std::wstring>& name, const std::wstring& data);
  void RemoveTree(const std::wstring& key);

  std::vector<RegistryRow> m_rows;
  std::vector<std::wstring> m_emptyKeys;
};

}  // namespace tessavel::msi
