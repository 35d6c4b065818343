// Finds a resource in the bytes of a Windows DLL, without loading it: the
// MSI is built on Debian, from the DLL that ships, so its registry rows are
// read from the very resources the DLL registers itself from.
#pragma once

#include <cstdint>
#include <string>

namespace tessavel::msi {

// The data of the resource of type `type` (a named type such as "REGISTRY"
// or "TYPELIB") and numeric name `id`, in its first language. Returns false
// with `error` saying why when the image is not a PE file, has no such
// resource, or points outside itself.
bool ReadNamedTypeResource(const std::string& image, const std::string& type, std::uint16_t id,
                           std::string& data, std::string& error);

}  // namespace tessavel::msi
