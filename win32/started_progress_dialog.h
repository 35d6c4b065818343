// The shell's progress dialog, started for one piece of work and stopped
// again on every way out.
#pragma once

#include <windows.h>
#include <shlobj.h>

namespace tessavel {

// Starts `dialog` with no parent window and `flags`, and stops it on
// destruction. The guard holds no reference: whoever holds the dialog's
// reference outlives the guard. When starting fails, IsStarted() is false and
// nothing is stopped.
class StartedProgressDialog {
 public:
  StartedProgressDialog(IProgressDialog* dialog, DWORD flags) noexcept
      : m_dialog(SUCCEEDED(dialog->StartProgressDialog(nullptr, nullptr, flags, nullptr)) ? dialog : nullptr) {}
  ~StartedProgressDialog() {
    if (m_dialog) m_dialog->StopProgressDialog();
  }
  StartedProgressDialog(const StartedProgressDialog&) = delete;
  StartedProgressDialog& operator=(const StartedProgressDialog&) = delete;

  bool IsStarted() const noexcept { return m_dialog != nullptr; }

 private:
  IProgressDialog* m_dialog;
};

}  // namespace tessavel
