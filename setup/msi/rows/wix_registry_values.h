// Registry rows as WiX RegistryValue elements, for a component to include.
#pragma once

#include <string>
#include <vector>

#include "setup/msi/rows/registration_rows.h"

namespace tessavel::msi {

// Stands in a row's text for the installed file's path until the rows are
// written: there it becomes [#fileId], which Windows Installer resolves to
// the path the file was installed to. A private-use character, which no
// script or type library of ours holds.
inline constexpr wchar_t kInstalledFilePath = L'\xE000';
// The same for the folder the file was installed to: [folderId], a path
// that Windows Installer ends with a backslash.
inline constexpr wchar_t kInstalledFolder = L'\xE001';

// Every text goes into a Formatted column, so a "[" or "]" of its own is
// escaped as [\[] and [\]], and data starting with "#" (which Windows
// Installer would read as a number) gets a second "#".
std::string WixRegistryValues(const std::vector<RegistryRow>& rows, const std::string& fileId,
                              const std::string& folderId);

}  // namespace tessavel::msi
