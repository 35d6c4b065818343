#include "report/owner_window.h"

namespace tessavel {

HWND WindowOrNoOwner(HWND owner) noexcept { return owner && IsWindow(owner) ? owner : nullptr; }

}  // namespace tessavel
