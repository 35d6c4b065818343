/*
 * Copies a registry script out of a module's resources into a UTF-16 string. The path overload
 * maps the file and hands its handle to the module overload, which finds the resource, cuts the
 * bytes at the first null and converts what is left. The caller's string is assigned only on the
 * two successful paths, so a failure leaves its old content in place.
 */
#include "com/registry/script_resource.h"

#include <climits>
#include <cstring>

#include "com/catch_as_hresult.h"
#include "com/registry/registrar_result.h"
#include "win32/loaded_library.h"

namespace tessavel::com {

HRESULT LoadRegistryScript(HMODULE module, UINT resourceId, std::wstring& script) noexcept {
  return CatchAsHresult([&]() -> HRESULT {
    const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(resourceId), L"REGISTRY");
    if (found == nullptr) return LastErrorResult();
    const DWORD size = SizeofResource(module, found);
    const HGLOBAL loaded = LoadResource(module, found);
    const char* bytes = loaded != nullptr ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    if (bytes == nullptr) return LastErrorResult();

    const void* nul = std::memchr(bytes, '\0', size);
    const std::size_t length = nul != nullptr ? static_cast<const char*>(nul) - bytes : size;
    // Empty text has to succeed before the conversion: MultiByteToWideChar refuses a length of 0,
    // and its result 0 means failure below.
    if (length == 0) {
      script.clear();
      return S_OK;
    }
    if (length > INT_MAX) return HRESULT_FROM_WIN32(ERROR_ARITHMETIC_OVERFLOW);
    const int byteCount = static_cast<int>(length);
    // This call measures and the next one converts, with the same code page, flags and bytes, so
    // the buffer fits.
    const int wideCount = MultiByteToWideChar(CP_THREAD_ACP, 0, bytes, byteCount, nullptr, 0);
    if (wideCount == 0) return LastErrorResult();
    std::wstring text(static_cast<std::size_t>(wideCount), L'\0');
    if (MultiByteToWideChar(CP_THREAD_ACP, 0, bytes, byteCount, text.data(), wideCount) == 0) {
      return LastErrorResult();
    }
    script = std::move(text);
    return S_OK;
  });
}

HRESULT LoadRegistryScript(const std::wstring& modulePath, UINT resourceId, std::wstring& script) noexcept {
  const LoadedLibrary module(LoadLibraryExW(modulePath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
  if (module.Get() == nullptr) return LastErrorResult();
  return LoadRegistryScript(module.Get(), resourceId, script);
}

}  // namespace tessavel::com
