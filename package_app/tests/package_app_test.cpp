// Tessavel.exe started as Windows or a user would start it: one message box,
// with Tessavel's text and title and an icon, owned by no
// window; closed by its OK button, the program ends with exit code 0, having
// shown nothing else.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "package_app/about_text.h"
#include "win32/kernel_handle.h"

namespace {

// A message box is a dialog of class "#32770" whose text is the static
// control 0xFFFF; its icon, a static control of style SS_ICON, has an
// identifier that differs between Windows and Wine.
constexpr int kMessageTextId = 0xFFFF;

struct Search {
  DWORD processId;
  std::vector<HWND> dialogs;
};

BOOL CALLBACK CollectDialogOf(HWND window, LPARAM parameter) {
  auto& search = *reinterpret_cast<Search*>(parameter);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  wchar_t className[16] = {};
  GetClassNameW(window, className, 16);
  if (processId == search.processId && std::wstring(className) == L"#32770" && IsWindowVisible(window)) {
    search.dialogs.push_back(window);
  }
  return TRUE;
}

std::vector<HWND> DialogsOf(DWORD processId) {
  Search search{processId, {}};
  EnumWindows(CollectDialogOf, reinterpret_cast<LPARAM>(&search));
  return search.dialogs;
}

BOOL CALLBACK FindIcon(HWND child, LPARAM parameter) {
  if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) return TRUE;
  *reinterpret_cast<HICON*>(parameter) = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
  return FALSE;
}

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, &text[0], static_cast<int>(text.size()))));
  return text;
}

TEST(PackageAppTest, ShowsOneBoxSayingWhatTessavelIsAndEndsWhenItIsClosed) {
  std::wstring commandLine = L"\"" + std::wstring(TESSAVEL_APP_FILE) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  ASSERT_TRUE(CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                             &started))
      << "CreateProcess failed: " << GetLastError();
  const tessavel::KernelHandle process(started.hProcess);
  const tessavel::KernelHandle thread(started.hThread);

  std::vector<HWND> dialogs;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while ((dialogs = DialogsOf(started.dwProcessId)).empty() && std::chrono::steady_clock::now() < deadline) {
    if (WaitForSingleObject(process.Get(), 0) == WAIT_OBJECT_0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (dialogs.empty()) {
    TerminateProcess(process.Get(), 99);
    FAIL() << "Tessavel.exe showed no message box";
  }
  ASSERT_EQ(dialogs.size(), 1u);
  const HWND box = dialogs.front();
  EXPECT_EQ(TextOf(box), tessavel::kAboutTitle);
  const HWND text = GetDlgItem(box, kMessageTextId);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(TextOf(text), tessavel::kAboutText);
  HICON icon = nullptr;
  EnumChildWindows(box, FindIcon, reinterpret_cast<LPARAM>(&icon));
  // Icon handles differ from one process to another under Wine: that there
  // is one is what can be seen from here.
  EXPECT_NE(icon, nullptr) << "the box shows no icon";
  EXPECT_EQ(GetWindow(box, GW_OWNER), nullptr);
  EXPECT_NE(GetDlgItem(box, IDOK), nullptr);
  EXPECT_EQ(GetDlgItem(box, IDCANCEL), nullptr) << "the box offers more than OK";

  PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  if (WaitForSingleObject(process.Get(), 60000) != WAIT_OBJECT_0) {
    const size_t stillShown = DialogsOf(started.dwProcessId).size();
    TerminateProcess(process.Get(), 99);
    FAIL() << "Tessavel.exe did not end once its box was closed (" << stillShown << " dialogs shown)";
  }
  DWORD exitCode = 1;
  GetExitCodeProcess(process.Get(), &exitCode);
  EXPECT_EQ(exitCode, 0u);
}

}  // namespace
