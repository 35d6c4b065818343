// The shell's own progress dialog, as the command shows it: a window of the
// shell's thread, not of ours, so it answers while our thread is busy hashing.
#pragma once

#include <windows.h>
#include <shlobj.h>

#include <cstdint>
#include <memory>

#include "win32/com_ptr.h"
#include "win32/started_progress_dialog.h"

namespace tessavel {

class ProgressDialog {
 public:
  // A started dialog titled `title`, or null when the dialog cannot be made or
  // started in any way (the class missing, memory out, any failure): the work
  // then goes on without one. It has no parent window and is not modal: a
  // window owned by one whose thread is busy cannot be relied on to appear,
  // and ours is busy by design.
  static std::unique_ptr<ProgressDialog> Start(const wchar_t* title) noexcept;

  ProgressDialog(const ProgressDialog&) = delete;
  ProgressDialog& operator=(const ProgressDialog&) = delete;

  // Line 1 and line 2 of the dialog; the third is the dialog's estimate of
  // the time left.
  void ShowLines(const wchar_t* first, const wchar_t* second) noexcept;
  // The bar at `completed` of `total`; nothing for a total of nothing.
  void ShowProgress(std::uint64_t completed, std::uint64_t total) noexcept;
  bool HasUserCancelled() const noexcept;

 private:
  explicit ProgressDialog(ComPtr<IProgressDialog> dialog) noexcept;

  // In this order, so that the dialog is stopped before it is released.
  ComPtr<IProgressDialog> m_dialog;
  StartedProgressDialog m_started;
};

}  // namespace tessavel
