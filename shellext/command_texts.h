// The texts of the command, the same in both menus: the classic context menu
// and Windows 11's first-level one.
#pragma once

#include <cstddef>

namespace tessavel {

inline constexpr wchar_t kMenuTextOneFile[] = L"Create Checksum";
inline constexpr wchar_t kMenuTextSeveralFiles[] = L"Create Checksums";
// The help text is the product's description (setup/product.cmake), which
// the build gives as TESSAVEL_DESCRIPTION.
inline constexpr wchar_t kHelpTextWide[] = L"" TESSAVEL_DESCRIPTION;
inline constexpr char kHelpTextNarrow[] = TESSAVEL_DESCRIPTION;

// The menu text for a selection of `fileCount` files: the singular for
// exactly one, the plural for every other count.
inline const wchar_t* MenuTextFor(std::size_t fileCount) noexcept {
  return fileCount == 1 ? kMenuTextOneFile : kMenuTextSeveralFiles;
}

}  // namespace tessavel
