#include "testing/progress_dialog_watcher.h"

#include <algorithm>
#include <utility>

namespace tessavel::testing {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(10);
constexpr auto kTextPatience = std::chrono::seconds(5);

std::wstring WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), length + 1)));
  return text;
}

struct TitleSearch {
  const std::wstring* title;
  HWND found;
};

BOOL CALLBACK FindTitled(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<TitleSearch*>(param);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  if (processId == GetCurrentProcessId() && WindowText(window) == *search->title) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

HWND FindTitledWindow(const std::wstring& title) {
  TitleSearch search{&title, nullptr};
  EnumWindows(FindTitled, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool IsClass(HWND window, const wchar_t* name) {
  wchar_t className[16] = {};
  GetClassNameW(window, className, 16);
  return lstrcmpiW(className, name) == 0;
}

BOOL CALLBACK CollectStaticText(HWND child, LPARAM param) {
  if (IsClass(child, L"Static")) reinterpret_cast<std::vector<std::wstring>*>(param)->push_back(WindowText(child));
  return TRUE;
}

std::vector<std::wstring> StaticTexts(HWND dialog) {
  std::vector<std::wstring> texts;
  EnumChildWindows(dialog, CollectStaticText, reinterpret_cast<LPARAM>(&texts));
  return texts;
}

BOOL CALLBACK FindCancel(HWND child, LPARAM param) {
  if (IsClass(child, L"Button") && GetDlgCtrlID(child) == IDCANCEL) {
    *reinterpret_cast<HWND*>(param) = child;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

ProgressDialogWatcher::ProgressDialogWatcher(ProgressDialogWatch watch)
    : m_watch(std::move(watch)), m_thread([this] { Watch(); }) {}

ProgressDialogWatcher::~ProgressDialogWatcher() { Finish(); }

ProgressDialogSighting ProgressDialogWatcher::Finish() {
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
  return m_sighting;
}

void ProgressDialogWatcher::Watch() {
  HWND dialog = nullptr;
  while (!(dialog = FindTitledWindow(m_watch.title))) {
    if (m_stop) return;
    std::this_thread::sleep_for(kPollInterval);
  }
  m_sighting.seen = true;
  // The dialog's thread fills in the lines it is handed as it gets to them.
  const auto deadline = std::chrono::steady_clock::now() + kTextPatience;
  do {
    m_sighting.texts = StaticTexts(dialog);
    m_sighting.awaitedTextSeen =
        m_watch.awaitedText.empty() ||
        std::find(m_sighting.texts.begin(), m_sighting.texts.end(), m_watch.awaitedText) != m_sighting.texts.end();
    if (m_sighting.awaitedTextSeen) break;
    std::this_thread::sleep_for(kPollInterval);
  } while (!m_stop && IsWindow(dialog) && std::chrono::steady_clock::now() < deadline);
  m_sighting.visible = IsWindowVisible(dialog) != FALSE;
  m_sighting.owner = GetWindow(dialog, GW_OWNER);
  if (!m_watch.pressCancel) return;

  HWND cancel = nullptr;
  EnumChildWindows(dialog, FindCancel, reinterpret_cast<LPARAM>(&cancel));
  if (!cancel) return;
  m_sighting.pressedAt = std::chrono::steady_clock::now();
  // Sent, not posted: it returns once the dialog's own thread has handled
  // the click, which that thread does while ours hashes.
  SendMessageW(cancel, BM_CLICK, 0, 0);
  m_sighting.cancelPressed = true;
}

bool NoWindowOfThisProcessIsTitled(const std::wstring& title) { return FindTitledWindow(title) == nullptr; }

}  // namespace tessavel::testing
