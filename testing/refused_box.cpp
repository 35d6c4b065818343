#include "testing/refused_box.h"

#include <atomic>

namespace tessavel::testing {
namespace {

std::atomic<long> g_refused{0};

LRESULT CALLBACK RefuseDialogs(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) {
    wchar_t name[16] = {};
    GetClassNameW(reinterpret_cast<HWND>(wParam), name, 16);
    if (lstrcmpW(name, L"#32770") == 0) {
      ++g_refused;
      // Nonzero: the window is destroyed and its creation fails.
      return 1;
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

BoxRefusal::BoxRefusal() : m_hook(SetWindowsHookExW(WH_CBT, RefuseDialogs, nullptr, GetCurrentThreadId())) {}

long BoxRefusal::refused() { return g_refused; }

}  // namespace tessavel::testing
