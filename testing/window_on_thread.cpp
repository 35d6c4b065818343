#include "testing/window_on_thread.h"

#include "win32/kernel_handle.h"

namespace tessavel::testing {
namespace {

// Thread messages: destroy after wParam milliseconds; end.
constexpr UINT kDestroyLater = WM_APP + 1;
constexpr UINT_PTR kDestroyTimer = 1;

}  // namespace

WindowOnThread::WindowOnThread() {
  const KernelHandle ready(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!ready) return;
  m_thread = std::thread([this, &ready] { Run(ready.Get()); });
  WaitForSingleObject(ready.Get(), INFINITE);
}

WindowOnThread::~WindowOnThread() {
  if (!m_thread.joinable()) return;
  PostThreadMessageW(m_threadId, WM_QUIT, 0, 0);
  m_thread.join();
}

void WindowOnThread::Run(HANDLE ready) {
  m_threadId = GetCurrentThreadId();
  MSG message;
  // Makes the thread's message queue before anyone posts to it.
  PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  m_window = CreateWindowExW(0, L"STATIC", L"Tessavel test owner on a thread", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                             nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  SetEvent(ready);
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.hwnd == nullptr && message.message == kDestroyLater) {
      SetTimer(m_window, kDestroyTimer, static_cast<UINT>(message.wParam), nullptr);
      continue;
    }
    if (message.hwnd == m_window && message.message == WM_TIMER && message.wParam == kDestroyTimer) {
      KillTimer(m_window, kDestroyTimer);
      m_sequenceAtDestruction = GetClipboardSequenceNumber();
      DestroyWindow(m_window);
      m_destroyed = true;
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (!m_destroyed && m_window) DestroyWindow(m_window);
}

void WindowOnThread::DestroyAfter(std::chrono::milliseconds delay) {
  PostThreadMessageW(m_threadId, kDestroyLater, static_cast<WPARAM>(delay.count()), 0);
}

bool WindowOnThread::WaitUntilDestroyed(std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (!m_destroyed && std::chrono::steady_clock::now() < deadline) Sleep(5);
  return m_destroyed;
}

}  // namespace tessavel::testing
