// What the command does between the pieces it reads: it measures its own
// time (it has no timer), shows the shell's progress dialog once the work has
// lasted long enough, keeps the dialog up to date and hears its Cancel.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "report/report_progress.h"
#include "report/selection_progress.h"
#include "shellext/progress_dialog.h"

namespace tessavel {

class CommandProgress final : public ReportProgress {
 public:
  // The command over `files` starts now; once it has run for `delay` with
  // files or bytes left, the dialog appears. `files` outlives this object.
  CommandProgress(const std::vector<std::wstring>& files, std::chrono::milliseconds delay) noexcept;

  // False once the user has pressed Cancel.
  bool StartingFile(std::size_t index) noexcept override;
  bool ContinueReading(std::uint64_t bytesRead) noexcept override;

  // Stops and releases the dialog, if one was shown: the clipboard and the
  // box come after it, never beside it.
  void Close() noexcept { m_dialog.reset(); }
  // Whether the dialog is up now.
  bool DialogShown() const noexcept { return m_dialog != nullptr; }

 private:
  using Clock = std::chrono::steady_clock;

  // The question between pieces: cheap until the next moment to look is due.
  bool Continue() noexcept;
  void TryToStartDialog() noexcept;
  void ShowFile() noexcept;

  const std::vector<std::wstring>& m_files;
  // At first the moment the dialog is due; then the next question to it.
  Clock::time_point m_nextLook;
  Clock::time_point m_nextUpdate;  // none yet: the first look shows all
  bool m_dialogTried = false;
  std::size_t m_index = 0;
  std::uint64_t m_bytesRead = 0;
  std::optional<SelectionProgress> m_progress;
  std::size_t m_fileShown = SIZE_MAX;
  std::unique_ptr<ProgressDialog> m_dialog;
};

}  // namespace tessavel
