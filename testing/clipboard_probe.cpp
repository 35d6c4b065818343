#include "testing/clipboard_probe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <sstream>

#include "win32/clipboard_guard.h"
#include "win32/global_memory_block.h"
#include "win32/kernel_handle.h"
#include "win32/locked_global.h"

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

// Another program may have the clipboard open for a moment (Wine's own
// clipboard manager does, whenever it takes or gives up the clipboard); a
// probe that gave up at once would read an open clipboard as an empty one, and
// a check that something is gone would then pass without looking. The probes
// wait for it, and a clipboard that never opens is a failure of its own.
constexpr DWORD kOpenPatienceMs = 5000;
constexpr DWORD kOpenRetryMs = 10;

// Who has the clipboard open now, for the failure message.
std::string OpenClipboardHolder() {
  const HWND window = GetOpenClipboardWindow();
  if (!window) return "no window";
  wchar_t className[64] = {};
  GetClassNameW(window, className, 64);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  std::ostringstream text;
  text << "a window of class \"";
  for (const wchar_t* c = className; *c; ++c) text << (*c < 0x80 ? static_cast<char>(*c) : '?');
  text << "\" of process " << processId << (processId == GetCurrentProcessId() ? " (this one)" : "");
  return text.str();
}

// Opens the clipboard for no window into `clipboard`, waiting while someone
// else has it open; records a test failure naming the holder when it never opens.
bool OpenForProbe(std::optional<ClipboardGuard>& clipboard, const char* purpose) {
  const DWORD start = GetTickCount();
  for (;;) {
    clipboard.emplace(nullptr);
    if (clipboard->IsOpen()) return true;
    clipboard.reset();
    if (GetTickCount() - start >= kOpenPatienceMs) break;
    Sleep(kOpenRetryMs);
  }
  ADD_FAILURE() << "the clipboard stayed open for " << OpenClipboardHolder() << " for " << kOpenPatienceMs
                << " ms: could not " << purpose;
  return false;
}

DWORD WINAPI OpenAndCloseClipboard(void*) {
  HWND window = CreateMessageWindow();
  const bool opened = window && ClipboardGuard(window).IsOpen();
  if (window) DestroyWindow(window);
  return opened ? 0 : 1;
}

}  // namespace

ClipboardUnicodeText ReadClipboardUnicodeText() {
  ClipboardUnicodeText result;
  std::optional<ClipboardGuard> clipboard;
  if (!OpenForProbe(clipboard, "read its text")) return result;
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  if (!data) return result;
  result.blockBytes = GlobalSize(data);
  const LockedGlobal locked(data);
  if (!locked) return result;
  const auto* bytes = static_cast<const unsigned char*>(locked.Data());
  result.present = true;
  result.bytes.assign(bytes, bytes + result.blockBytes);
  const auto* units = static_cast<const wchar_t*>(locked.Data());
  const SIZE_T maxUnits = result.blockBytes / sizeof(wchar_t);
  SIZE_T length = 0;
  while (length < maxUnits && units[length] != L'\0') ++length;
  result.text.assign(units, length);
  return result;
}

std::vector<UINT> ClipboardFormats() {
  std::vector<UINT> formats;
  std::optional<ClipboardGuard> clipboard;
  if (!OpenForProbe(clipboard, "list its formats")) return formats;
  for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) {
    formats.push_back(format);
  }
  return formats;
}

UINT SentinelFormat() {
  static const UINT format = RegisterClipboardFormatW(L"Tessavel test sentinel");
  return format;
}

namespace {

// Empties the clipboard and places `bytes` as they are in `format`.
bool PlaceBlock(UINT format, const void* bytes, std::size_t size, const char* purpose) {
  std::optional<ClipboardGuard> clipboard;
  if (!OpenForProbe(clipboard, purpose)) return false;
  EmptyClipboard();
  // GlobalAlloc refuses no size of 0, but a block of none cannot be locked.
  GlobalMemoryBlock block(GMEM_MOVEABLE | GMEM_ZEROINIT, size == 0 ? 1 : size);
  if (!block) return false;
  {
    const LockedGlobal locked(block.Get());
    if (!locked) return false;
    if (size != 0) std::memcpy(locked.Data(), bytes, size);
  }
  if (!SetClipboardData(format, block.Get())) return false;
  block.Release();  // the clipboard's now
  return true;
}

}  // namespace

bool PlaceSentinel(const std::string& marker) {
  return PlaceBlock(SentinelFormat(), marker.c_str(), marker.size() + 1, "place the sentinel");
}

bool PlaceUnicodeText(const std::wstring& text) {
  return PlaceBlock(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t), "place a text");
}

bool PlaceUnicodeBlock(const std::string& bytes) {
  return PlaceBlock(CF_UNICODETEXT, bytes.data(), bytes.size(), "place a text block");
}

std::string ReadSentinel() {
  std::optional<ClipboardGuard> clipboard;
  // Neither "before" nor empty: no check of the sentinel passes unread.
  if (!OpenForProbe(clipboard, "read the sentinel")) return "(the clipboard could not be opened)";
  HANDLE data = GetClipboardData(SentinelFormat());
  if (!data) return {};
  const LockedGlobal locked(data);
  if (!locked) return {};
  return std::string(static_cast<const char*>(locked.Data()),
                     strnlen(static_cast<const char*>(locked.Data()), GlobalSize(data)));
}

bool ClipboardIsFree() {
  const KernelHandle thread(CreateThread(nullptr, 0, OpenAndCloseClipboard, nullptr, 0, nullptr));
  if (!thread) return false;
  DWORD exitCode = 1;
  const bool finished = WaitForSingleObject(thread.Get(), kThreadTimeoutMs) == WAIT_OBJECT_0;
  if (finished) GetExitCodeThread(thread.Get(), &exitCode);
  return finished && exitCode == 0;
}

ClipboardHolder::ClipboardHolder()
    : m_opened(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_release(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_thread(CreateThread(nullptr, 0, Hold, this, 0, nullptr)) {
  // The thread sets m_holding before it signals m_opened.
  if (m_thread && WaitForSingleObject(m_opened.Get(), kThreadTimeoutMs) == WAIT_OBJECT_0) m_openedInTime = true;
}

DWORD WINAPI ClipboardHolder::Hold(void* param) {
  auto* self = static_cast<ClipboardHolder*>(param);
  HWND window = CreateMessageWindow();
  self->m_holding = window && OpenClipboard(window);
  SetEvent(self->m_opened.Get());
  WaitForSingleObject(self->m_release.Get(), kHoldLimitMs);
  if (self->m_holding) CloseClipboard();
  if (window) DestroyWindow(window);
  return 0;
}

ClipboardHolder::~ClipboardHolder() {
  SetEvent(m_release.Get());
  if (m_thread) WaitForSingleObject(m_thread.Get(), kThreadTimeoutMs);
}

TestWindow::TestWindow()
    : m_window(CreateWindowExW(0, L"STATIC", L"Tessavel test owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr)) {}

TestWindow::~TestWindow() {
  if (m_window) DestroyWindow(m_window);
}

}  // namespace tessavel::testing
