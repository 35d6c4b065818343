#include "host/message_box_watcher.h"

namespace tessavel::host {
namespace {

// Dialogs, message boxes among them, are windows of the predefined class
// "#32770"; the message text is the static control 0xFFFF. The icon is a
// static control of style SS_ICON, whose identifier differs between Windows
// (0x14) and Wine (0x440).
constexpr wchar_t kDialogClass[] = L"#32770";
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

HWND FindBox(const std::wstring& caption) {
  for (HWND dialog : OwnDialogs()) {
    if (caption.empty() || WindowText(dialog) == caption) return dialog;
  }
  return nullptr;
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

MessageBoxWatcher::MessageBoxWatcher(MessageBoxWatch watch)
    : m_watch(std::move(watch)), m_thread([this] { Watch(); }) {}

MessageBoxWatcher::~MessageBoxWatcher() { Finish(); }

MessageBoxSighting MessageBoxWatcher::Finish() {
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
  return m_sighting;
}

void MessageBoxWatcher::Watch() {
  const auto start = std::chrono::steady_clock::now();
  HWND box = nullptr;
  while (!(box = FindBox(m_watch.caption))) {
    if (m_stop) return;
    if (m_watch.patience && std::chrono::steady_clock::now() - start > *m_watch.patience) {
      for (HWND dialog : OwnDialogs()) {
        m_sighting.forcedClosed = true;
        ForceClose(dialog);
      }
      return;
    }
    std::this_thread::sleep_for(kPollInterval);
  }

  m_sighting.seen = true;
  m_sighting.caption = WindowText(box);
  if (HWND textControl = GetDlgItem(box, kMessageTextId)) m_sighting.text = WindowText(textControl);
  HICON icon = nullptr;
  EnumChildWindows(box, FindIcon, reinterpret_cast<LPARAM>(&icon));
  // The system's icons are shared: the box's is the very handle LoadIconW
  // gives for it.
  m_sighting.informationIcon = icon != nullptr && icon == LoadIconW(nullptr, IDI_INFORMATION);
  m_sighting.warningIcon = icon != nullptr && icon == LoadIconW(nullptr, IDI_WARNING);
  m_sighting.owner = GetWindow(box, GW_OWNER);
  m_sighting.ownerEnabled = m_sighting.owner != nullptr && IsWindowEnabled(m_sighting.owner);
  EnumChildWindows(box, CollectVisibleButton, reinterpret_cast<LPARAM>(&m_sighting.visibleButtons));
  if (m_watch.onSeen) m_watch.onSeen(box);
  if (!m_watch.close) return;

  PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  m_sighting.closedByOk = WaitUntilGone(box);
  if (!m_sighting.closedByOk) {
    m_sighting.forcedClosed = true;
    PostMessageW(box, WM_CLOSE, 0, 0);
  }
}

bool NoDialogOfThisProcessIsOpen() { return OwnDialogs().empty(); }

}  // namespace tessavel::host
