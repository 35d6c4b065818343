// Reads from a type library file (the MSFT format widl writes, as resource
// TYPELIB 1 of the DLL) what RegisterTypeLib writes into the registry for it:
// the library's identity and the interfaces it couples to it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tessavel::msi {

// TYPEKIND and TYPEFLAGS values as type libraries store them.
inline constexpr int kTypeKindInterface = 3;
inline constexpr int kTypeKindDispatch = 4;
inline constexpr std::uint16_t kTypeFlagDual = 0x40;
inline constexpr std::uint16_t kTypeFlagOleAutomation = 0x100;

struct TypeInfoFacts {
  std::wstring guid;  // registry form: {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
  std::wstring name;
  int kind = 0;
  std::uint16_t flags = 0;
};

struct TypeLibraryFacts {
  std::wstring guid;
  std::uint16_t majorVersion = 0, minorVersion = 0;
  std::uint32_t lcid = 0;
  std::uint16_t flags = 0;
  int systemKind = 0;  // SYSKIND: 1 SYS_WIN32, 3 SYS_WIN64
  std::wstring name;
  std::wstring docString;  // empty when the library has none
  std::vector<TypeInfoFacts> typeInfos;
};

bool ReadTypeLibrary(const std::string& file, TypeLibraryFacts& facts, std::string& error);

}  // namespace tessavel::msi
