// Reads a registry script into the tree that registration and unregistration
// walk. Platform-free: the registry itself is not touched here.
//
// The script, after replacement, is a sequence of root blocks:
//
//   HKCR
//   {
//       NoRemove CLSID
//       {
//           ForceRemove {0231F1B0-7198-4951-9750-FB241BF138A4} = s 'Tessavel'
//           {
//               InprocServer32 = s '%MODULE%'
//               {
//                   val ThreadingModel = s 'Apartment'
//               }
//           }
//       }
//   }
//
// - A root block is HKCR (or HKEY_CLASSES_ROOT) and a braced list of keys.
//   Other roots are refused: everything is written under the one classes
//   root the caller gives.
// - A key entry is an optional NoRemove or ForceRemove, a key name (a bare
//   word or a quoted string), an optional "= s 'default value'" and an
//   optional braced list of value entries and keys.
// - A value entry is "val NAME = s 'DATA'" inside a key.
// - Only the type s (REG_SZ) exists; any other type is refused, not guessed.
// - The words HKCR, NoRemove, ForceRemove, val and s are matched without
//   regard to ASCII case. Quoting a name takes away its meaning as a word, so
//   a key called "val" is written 'val'.
// - A key name may be neither empty nor contain "\": each key of the tree is
//   one level of the registry, which is what unregistration relies on.
// - A script with no root blocks (empty, or white space only) is valid and
//   does nothing.
#pragma once

#include <string>

#include "com/registry/replacement.h"
#include "com/registry/script_parse_error.h"
#include "com/registry/script_tree.h"

namespace tessavel::com {

// Deeper than this the registry refuses keys anyway; the limit also keeps a
// hostile script from exhausting the stack.
inline constexpr unsigned kMaximumKeyNesting = 512;

// Replaces every %NAME% (see script_expansion.h), then parses. On failure the
// script is left empty and the error names the line of the original text.
bool ParseRegistryScript(const std::wstring& text, const Replacements& replacements,
                         RegistryScript& script, ScriptParseError& error);

}  // namespace tessavel::com
