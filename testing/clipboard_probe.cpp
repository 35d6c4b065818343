#include "testing/clipboard_probe.h"

#include <cstring>

namespace tessavel::testing {
namespace {

constexpr DWORD kThreadTimeoutMs = 10000;
// A test that forgets to let go still ends: the holder gives up by itself.
constexpr DWORD kHoldLimitMs = 60000;

// Wine refuses to open a clipboard that is open for another window, but lets
// two threads open it for no window at once; a window of its own makes the
// other thread's attempt tell whether the clipboard is open for anyone.
HWND CreateMessageWindow() {
  return CreateWindowExW(0, L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

DWORD WINAPI OpenAndCloseClipboard(void*) {
  HWND window = CreateMessageWindow();
  const bool opened = window && OpenClipboard(window);
  if (opened) CloseClipboard();
  if (window) DestroyWindow(window);
  return opened ? 0 : 1;
}

}  // namespace

ClipboardUnicodeText ReadClipboardUnicodeText() {
  ClipboardUnicodeText result;
  if (!OpenClipboard(nullptr)) return result;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    result.blockBytes = GlobalSize(data);
    if (const void* bytes = GlobalLock(data)) {
      result.present = true;
      result.bytes.assign(static_cast<const unsigned char*>(bytes),
                          static_cast<const unsigned char*>(bytes) + result.blockBytes);
      const auto* units = static_cast<const wchar_t*>(bytes);
      const SIZE_T maxUnits = result.blockBytes / sizeof(wchar_t);
      SIZE_T length = 0;
      while (length < maxUnits && units[length] != L'\0') ++length;
      result.text.assign(units, length);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return result;
}

std::vector<UINT> ClipboardFormats() {
  std::vector<UINT> formats;
  if (!OpenClipboard(nullptr)) return formats;
  for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) {
    formats.push_back(format);
  }
  CloseClipboard();
  return formats;
}

UINT SentinelFormat() {
  static const UINT format = RegisterClipboardFormatW(L"Tessavel test sentinel");
  return format;
}

bool PlaceSentinel(const std::string& marker) {
  if (!OpenClipboard(nullptr)) return false;
  EmptyClipboard();
  bool placed = false;
  if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, marker.size() + 1)) {
    if (void* bytes = GlobalLock(block)) {
      std::memcpy(bytes, marker.c_str(), marker.size() + 1);
      GlobalUnlock(block);
      placed = SetClipboardData(SentinelFormat(), block) != nullptr;
    }
    if (!placed) GlobalFree(block);
  }
  CloseClipboard();
  return placed;
}

std::string ReadSentinel() {
  std::string marker;
  if (!OpenClipboard(nullptr)) return marker;
  if (HANDLE data = GetClipboardData(SentinelFormat())) {
    if (const char* bytes = static_cast<const char*>(GlobalLock(data))) {
      marker.assign(bytes, strnlen(bytes, GlobalSize(data)));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return marker;
}

bool ClipboardIsFree() {
  HANDLE thread = CreateThread(nullptr, 0, OpenAndCloseClipboard, nullptr, 0, nullptr);
  if (!thread) return false;
  DWORD exitCode = 1;
  const bool finished = WaitForSingleObject(thread, kThreadTimeoutMs) == WAIT_OBJECT_0;
  if (finished) GetExitCodeThread(thread, &exitCode);
  CloseHandle(thread);
  return finished && exitCode == 0;
}

ClipboardHolder::ClipboardHolder()
    : m_opened(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_release(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_thread(CreateThread(nullptr, 0, Hold, this, 0, nullptr)) {
  // The thread sets m_holding before it signals m_opened.
  if (m_thread && WaitForSingleObject(m_opened, kThreadTimeoutMs) == WAIT_OBJECT_0) m_openedInTime = true;
}

DWORD WINAPI ClipboardHolder::Hold(void* param) {
  auto* self = static_cast<ClipboardHolder*>(param);
  HWND window = CreateMessageWindow();
  self->m_holding = window && OpenClipboard(window);
  SetEvent(self->m_opened);
  WaitForSingleObject(self->m_release, kHoldLimitMs);
  if (self->m_holding) CloseClipboard();
  if (window) DestroyWindow(window);
  return 0;
}

ClipboardHolder::~ClipboardHolder() {
  SetEvent(m_release);
  if (m_thread) {
    WaitForSingleObject(m_thread, kThreadTimeoutMs);
    CloseHandle(m_thread);
  }
  CloseHandle(m_release);
  CloseHandle(m_opened);
}

TestWindow::TestWindow()
    : m_window(CreateWindowExW(0, L"STATIC", L"Tessavel test owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr)) {}

TestWindow::~TestWindow() {
  if (m_window) DestroyWindow(m_window);
}

}  // namespace tessavel::testing
