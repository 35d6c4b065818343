// A parsed registry script: what to write under the classes root at
// registration and what to take away again at unregistration.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tessavel::com {

// The word before a key name that changes what happens to the key.
enum class KeyRemoval {
  Plain,        // created at registration, deleted at unregistration once it has no subkeys
  NoRemove,     // never deleted at unregistration; its nested entries still are processed
  ForceRemove,  // deleted with its whole subtree before registration writes it anew
};

// "val NAME = s 'DATA'": a named REG_SZ value of the enclosing key.
struct ScriptValue {
  std::wstring name;
  std::wstring data;

  bool operator==(const ScriptValue& other) const { return name == other.name && data == other.data; }
};

// A key entry with all that is nested in it. Values and subkeys keep their
// order of appearance among themselves; the order between a value and a
// subkey never changes the outcome, so it is not kept.
struct ScriptKey {
  std::wstring name;
  KeyRemoval removal = KeyRemoval::Plain;
  std::optional<std::wstring> defaultValue;  // "= s 'DATA'" after the key name
  std::vector<ScriptValue> values;
  std::vector<ScriptKey> subkeys;

  bool operator==(const ScriptKey& other) const {
    return name == other.name && removal == other.removal && defaultValue == other.defaultValue &&
           values == other.values && subkeys == other.subkeys;
  }
};

// "HKCR { ... }". Registration takes back a failing root block as a whole,
// so the blocks stay apart in the tree.
struct RootBlock {
  std::vector<ScriptKey> keys;

  bool operator==(const RootBlock& other) const { return keys == other.keys; }
};

struct RegistryScript {
  std::vector<RootBlock> blocks;

  bool operator==(const RegistryScript& other) const { return blocks == other.blocks; }
};

}  // namespace tessavel::com
