// A popup menu made for one context menu's items, destroyed on every path out.
#pragma once

#include <windows.h>

namespace tessavel {

class PopupMenu {
 public:
  PopupMenu() noexcept : m_menu(CreatePopupMenu()) {}
  ~PopupMenu() {
    if (m_menu) DestroyMenu(m_menu);
  }
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;

  explicit operator bool() const noexcept { return m_menu != nullptr; }
  HMENU Get() const noexcept { return m_menu; }

 private:
  HMENU m_menu;
};

}  // namespace tessavel
