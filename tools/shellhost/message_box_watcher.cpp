#include "tools/shellhost/message_box_watcher.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace shellhost {
namespace {

// Message boxes are dialogs of the predefined class "#32770" whose text is
// the static control 0xFFFF. The icon's control id differs between Windows
// and Wine, so it is found by its SS_ICON style.
constexpr int kMessageTextId = 0xFFFF;

struct FindContext {
  DWORD processId;
  HWND found;
};

BOOL CALLBACK FindOwnDialog(HWND window, LPARAM param) {
  auto* context = reinterpret_cast<FindContext*>(param);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  wchar_t className[16] = {};
  GetClassNameW(window, className, 16);
  if (processId == context->processId && IsWindowVisible(window) &&
      lstrcmpW(className, L"#32770") == 0) {
    context->found = window;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK FindIconControl(HWND child, LPARAM param) {
  if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
    *reinterpret_cast<HWND*>(param) = child;
    return FALSE;
  }
  return TRUE;
}

std::wstring WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), length + 1)));
  return text;
}

// Copies what the screen shows of the window into a 24-bit BMP file.
bool CaptureWindow(HWND window, const std::wstring& file) {
  RECT rect{};
  if (!GetWindowRect(window, &rect)) return false;
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
  SelectObject(memory, previous);

  BITMAPINFOHEADER info{};
  info.biSize = sizeof(info);
  info.biWidth = width;
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  const DWORD stride = ((static_cast<DWORD>(width) * 3 + 3) & ~3u);
  std::vector<BYTE> pixels(static_cast<size_t>(stride) * static_cast<size_t>(height));
  const int lines = GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(),
                              reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  if (lines != height) return false;

  BITMAPFILEHEADER header{};
  header.bfType = 0x4D42;  // "BM"
  header.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  header.bfSize = header.bfOffBits + static_cast<DWORD>(pixels.size());
  FILE* out = _wfopen(file.c_str(), L"wb");
  if (!out) return false;
  const bool written = std::fwrite(&header, sizeof(header), 1, out) == 1 &&
                       std::fwrite(&info, sizeof(info), 1, out) == 1 &&
                       std::fwrite(pixels.data(), 1, pixels.size(), out) == pixels.size();
  return std::fclose(out) == 0 && written;
}

}  // namespace

MessageBoxWatcher::MessageBoxWatcher(bool closeBox, std::wstring captureFile)
    : closeBox_(closeBox), captureFile_(std::move(captureFile)), thread_([this] { Watch(); }) {}

MessageBoxWatcher::~MessageBoxWatcher() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

MessageBoxReport MessageBoxWatcher::Finish() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  return report_;
}

void MessageBoxWatcher::Watch() {
  FindContext context{GetCurrentProcessId(), nullptr};
  while (!stop_) {
    context.found = nullptr;
    EnumWindows(FindOwnDialog, reinterpret_cast<LPARAM>(&context));
    if (context.found) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  HWND box = context.found;
  if (!box) return;

  report_.seen = true;
  report_.caption = WindowText(box);
  if (HWND textControl = GetDlgItem(box, kMessageTextId)) report_.text = WindowText(textControl);
  HWND iconControl = nullptr;
  EnumChildWindows(box, FindIconControl, reinterpret_cast<LPARAM>(&iconControl));
  const auto icon = iconControl ? reinterpret_cast<HICON>(SendMessageW(iconControl, STM_GETICON, 0, 0)) : nullptr;
  report_.informationIcon = icon != nullptr && icon == LoadIconW(nullptr, IDI_INFORMATION);

  if (!captureFile_.empty()) {
    // Give the box a moment to paint itself before the screen is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    CaptureWindow(box, captureFile_);
  }
  if (closeBox_) PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

}  // namespace shellhost
