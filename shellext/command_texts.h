// The texts of the command, the same in both menus: the classic context menu
// and Windows 11's first-level one.
#pragma once

#include <cstddef>

#include "product_facts.h"

namespace tessavel {

// The texts are the product's facts (setup/product.cmake): the menu text and
// the help text, which is the product's description.
inline constexpr wchar_t kMenuTextOneFile[] = L"" TESSAVEL_MENU_TEXT_ONE_FILE;
inline constexpr wchar_t kMenuTextSeveralFiles[] = L"" TESSAVEL_MENU_TEXT_SEVERAL_FILES;
inline constexpr wchar_t kHelpTextWide[] = L"" TESSAVEL_DESCRIPTION;
inline constexpr char kHelpTextNarrow[] = TESSAVEL_DESCRIPTION;

// The menu text for a selection of `fileCount` files: the singular for
// exactly one, the plural for every other count.
inline const wchar_t* MenuTextFor(std::size_t fileCount) noexcept {
  return fileCount == 1 ? kMenuTextOneFile : kMenuTextSeveralFiles;
}

}  // namespace tessavel
