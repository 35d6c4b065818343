// The server's registration as the registry holds it under HKEY_CLASSES_ROOT,
// read back as lines (see testing/registry_tree_reader.h), and the
// means to set up keys that something else put there.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tessavel::testing {

// Registry forms of the five identifiers, from setup/identifiers.cmake.
inline constexpr wchar_t kClsidCreateHash[] = TESSAVEL_CLSID_CREATEHASH_TEXT;
inline constexpr wchar_t kClsidModuleScript[] = TESSAVEL_CLSID_MODULESCRIPT_TEXT;
inline constexpr wchar_t kAppIdServer[] = TESSAVEL_APPID_SERVER_TEXT;
inline constexpr wchar_t kLibIdTessavelLib[] = TESSAVEL_LIBID_TESSAVELLIB_TEXT;
inline constexpr wchar_t kIidICreateHash[] = TESSAVEL_IID_ICREATEHASH_TEXT;

using Lines = std::vector<std::wstring>;

// Every key the two scripts write, read with all it holds, as sorted lines
// "Key", "Key: Name = REG_SZ \"data\"" (the default value as @). The NoRemove
// keys above them are not read: other servers share them.
Lines ScriptEntries();

// The same for the keys RegisterTypeLib writes for the library and for
// ICreateHash.
Lines TypeLibraryEntries();

// The lines registration must write: both scripts' entries with `dllPath` as
// the in-process server.
Lines RegisteredScriptEntries(const std::wstring& dllPath);

bool KeyExists(const std::wstring& path);

// Removes every key registration can write, whatever the state it was left
// in, even keys whose security was changed to refuse deleting. Returns false
// if one of them stays.
bool RemoveServerRegistration();

// Creates a key under HKEY_CLASSES_ROOT (and its parents) with the given
// security; `sddl` empty leaves the default security.
void CreateClassesKey(const std::wstring& path, const wchar_t* sddl = nullptr);
void SetClassesValue(const std::wstring& path, const std::wstring& name, const std::wstring& data);

// Security descriptors for keys that something else put there: one that lets
// everyone read and delete the key but write nothing into it, and one that
// lets nobody open it, only change its security (so that the test can open it
// up again). Wine checks a key's security when it is opened, not when it is
// deleted, so a key that refuses deleting must refuse opening.
inline constexpr wchar_t kReadAndDeleteOnly[] = L"D:P(A;;KRSD;;;WD)";
inline constexpr wchar_t kUnreadable[] = L"D:P(A;;WD;;;WD)";

// The 32-bit or 64-bit key of a type library's file: "win32" or "win64".
const wchar_t* TypeLibrarySystemKey();

}  // namespace tessavel::testing
