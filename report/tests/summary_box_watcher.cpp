#include "report/tests/summary_box_watcher.h"

namespace tessavel::testing {
namespace {

// Dialogs, message boxes among them, are windows of the predefined class
// "#32770"; the message text is the static control 0xFFFF. The icon is a
// static control of style SS_ICON, whose identifier differs between Windows
// (0x14) and Wine (0x440).
constexpr wchar_t kDialogClass[] = L"#32770";
constexpr wchar_t kCaption[] = L"File Checksum Results";
constexpr int kMessageTextId = 0xFFFF;
constexpr auto kPollInterval = std::chrono::milliseconds(20);
constexpr auto kCloseTimeout = std::chrono::seconds(10);

std::wstring WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), length + 1)));
  return text;
}

bool BelongsToThisProcess(HWND window) {
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  return processId == GetCurrentProcessId();
}

HWND FindSummaryBox() {
  HWND box = nullptr;
  while ((box = FindWindowExW(nullptr, box, kDialogClass, kCaption)) != nullptr) {
    if (BelongsToThisProcess(box) && IsWindowVisible(box)) return box;
  }
  return nullptr;
}

BOOL CALLBACK CollectOwnDialog(HWND window, LPARAM param) {
  wchar_t className[16] = {};
  GetClassNameW(window, className, 16);
  if (BelongsToThisProcess(window) && IsWindowVisible(window) && lstrcmpW(className, kDialogClass) == 0) {
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
  }
  return TRUE;
}

std::vector<HWND> OwnDialogs() {
  std::vector<HWND> dialogs;
  EnumWindows(CollectOwnDialog, reinterpret_cast<LPARAM>(&dialogs));
  return dialogs;
}

BOOL CALLBACK CollectVisibleButton(HWND child, LPARAM param) {
  wchar_t className[16] = {};
  GetClassNameW(child, className, 16);
  if (IsWindowVisible(child) && lstrcmpiW(className, L"Button") == 0) {
    reinterpret_cast<std::vector<int>*>(param)->push_back(GetDlgCtrlID(child));
  }
  return TRUE;
}

BOOL CALLBACK FindIcon(HWND child, LPARAM param) {
  wchar_t className[16] = {};
  GetClassNameW(child, className, 16);
  if (lstrcmpiW(className, L"Static") == 0 && (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
    *reinterpret_cast<HICON*>(param) = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
    return FALSE;
  }
  return TRUE;
}

bool WaitUntilGone(HWND window) {
  const auto deadline = std::chrono::steady_clock::now() + kCloseTimeout;
  while (IsWindow(window)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
  return true;
}

void ForceClose(HWND dialog) {
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  if (!WaitUntilGone(dialog)) PostMessageW(dialog, WM_CLOSE, 0, 0);
}

}  // namespace

SummaryBoxWatcher::SummaryBoxWatcher(std::chrono::milliseconds patience)
    : patience_(patience), thread_([this] { Watch(); }) {}

SummaryBoxWatcher::~SummaryBoxWatcher() { Finish(); }

SummaryBoxSighting SummaryBoxWatcher::Finish() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  return sighting_;
}

void SummaryBoxWatcher::Watch() {
  const auto deadline = std::chrono::steady_clock::now() + patience_;
  HWND box = nullptr;
  while (!(box = FindSummaryBox())) {
    if (stop_) return;
    if (std::chrono::steady_clock::now() > deadline) {
      for (HWND dialog : OwnDialogs()) {
        sighting_.forcedClosed = true;
        ForceClose(dialog);
      }
      return;
    }
    std::this_thread::sleep_for(kPollInterval);
  }

  sighting_.seen = true;
  if (HWND textControl = GetDlgItem(box, kMessageTextId)) sighting_.text = WindowText(textControl);
  HICON icon = nullptr;
  EnumChildWindows(box, FindIcon, reinterpret_cast<LPARAM>(&icon));
  sighting_.informationIcon = icon != nullptr && icon == LoadIconW(nullptr, IDI_INFORMATION);
  sighting_.owner = GetWindow(box, GW_OWNER);
  sighting_.ownerEnabled = sighting_.owner != nullptr && IsWindowEnabled(sighting_.owner);
  EnumChildWindows(box, CollectVisibleButton, reinterpret_cast<LPARAM>(&sighting_.visibleButtons));

  PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  sighting_.closedByOk = WaitUntilGone(box);
  if (!sighting_.closedByOk) {
    sighting_.forcedClosed = true;
    PostMessageW(box, WM_CLOSE, 0, 0);
  }
}

bool NoDialogOfThisProcessIsOpen() { return OwnDialogs().empty(); }

}  // namespace tessavel::testing
