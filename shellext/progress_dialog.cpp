#include "shellext/progress_dialog.h"

#include <new>
#include <utility>

namespace tessavel {

ProgressDialog::ProgressDialog(ComPtr<IProgressDialog> dialog) noexcept
    : m_dialog(std::move(dialog)), m_started(m_dialog.Get(), PROGDLG_NORMAL | PROGDLG_AUTOTIME) {}

std::unique_ptr<ProgressDialog> ProgressDialog::Start(const wchar_t* title) noexcept {
  ComPtr<IProgressDialog> dialog;
  // MinGW's headers give the interface no __uuidof: its identifier is named
  // beside it.
  if (FAILED(CoCreateInstance(CLSID_ProgressDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IProgressDialog,
                              reinterpret_cast<void**>(dialog.GetAddressOf()))) ||
      !dialog) {
    return nullptr;
  }
  // The title goes first: it is the window's caption from its first moment.
  if (FAILED(dialog->SetTitle(title))) return nullptr;
  std::unique_ptr<ProgressDialog> started(new (std::nothrow) ProgressDialog(std::move(dialog)));
  if (!started || !started->m_started.IsStarted()) return nullptr;
  return started;
}

void ProgressDialog::ShowLines(const wchar_t* first, const wchar_t* second) noexcept {
  // A file name is shown as it is; compacting is for paths.
  m_dialog->SetLine(1, first, FALSE, nullptr);
  m_dialog->SetLine(2, second, FALSE, nullptr);
}

void ProgressDialog::ShowProgress(std::uint64_t completed, std::uint64_t total) noexcept {
  if (total == 0) return;
  m_dialog->SetProgress64(completed, total);
}

bool ProgressDialog::HasUserCancelled() const noexcept { return m_dialog->HasUserCancelled() != FALSE; }

}  // namespace tessavel
