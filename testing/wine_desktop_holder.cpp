// Keeps the Wine session's desktop open for as long as the session lasts.
//
// Wine closes a desktop, and ends the explorer.exe that runs it, about a
// second after the last program using it ends; the next program that needs a
// window starts a new one. Explorer also runs Wine's X11 clipboard manager,
// and that manager, each time it starts, opens the clipboard with a window of
// its own and empties it. Started while a test runs, it takes the test's
// clipboard contents away, or makes the test's OpenClipboard fail while it
// holds the clipboard (the contents then read as gone although the sequence
// number never moved). wine-run.sh starts this program once per session,
// before any test: it uses the desktop, waits until the clipboard manager has
// done its start-up emptying, says so on standard output, and then waits
// until the session ends (wineserver -k).
#include <windows.h>

#include <cstdio>

namespace {

// The window class of Wine's clipboard manager (message-only, in explorer).
constexpr wchar_t kClipboardManagerClass[] = L"__wine_clipboard_manager";
constexpr DWORD kPollMs = 10;
constexpr DWORD kManagerPatienceMs = 60000;

// True once the manager runs and has finished its start-up emptying: the
// emptying makes its window the clipboard's owner, and it closes the
// clipboard right after.
bool ClipboardManagerSettled() {
  const HWND manager = FindWindowExW(HWND_MESSAGE, nullptr, kClipboardManagerClass, nullptr);
  return manager && GetClipboardOwner() == manager && GetOpenClipboardWindow() != manager;
}

}  // namespace

int main() {
  // The first use of the desktop starts explorer.exe, and with it the manager.
  if (!GetDesktopWindow()) {
    std::printf("no desktop\n");
    std::fflush(stdout);
    return 1;
  }
  const DWORD start = GetTickCount();
  bool settled = false;
  while (!(settled = ClipboardManagerSettled()) && GetTickCount() - start < kManagerPatienceMs) {
    Sleep(kPollMs);
  }
  std::printf(settled ? "ready\n" : "ready, but no clipboard manager was seen\n");
  std::fflush(stdout);
  // A message loop, so that nothing that sends to this thread waits on it.
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}
