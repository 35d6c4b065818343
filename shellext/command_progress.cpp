#include "shellext/command_progress.h"

#include <windows.h>

#include <utility>

#include "report/checksum_report.h"
#include "shellext/command_texts.h"
#include "win32/file_system_path.h"

namespace tessavel {
namespace {

// The dialog is asked whether Cancel was pressed this often, a question that
// costs nothing: Cancel is heard within this and one piece.
constexpr std::chrono::milliseconds kLookInterval{100};
// Its lines and its bar are brought up to date at most this often. Each
// update waits for the dialog's own thread to redraw it, some 5 ms under
// Wine: ten a second cost the read 6%, two a second 1%. Once a second keeps
// it near 0.5%, and a bar for work of many seconds needs no more to show
// how far it has come and how long is left.
constexpr std::chrono::milliseconds kUpdateInterval{1000};

// The size of the file at `path` now, or nothing known (0).
std::uint64_t CurrentSize(const std::wstring& path) noexcept {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(FileSystemPath(path).c_str(), GetFileExInfoStandard, &data)) return 0;
  return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}  // namespace

CommandProgress::CommandProgress(const std::vector<std::wstring>& files, std::chrono::milliseconds delay) noexcept
    : m_files(files), m_nextLook(Clock::now() + delay) {}

bool CommandProgress::StartingFile(std::size_t index) noexcept {
  m_index = index;
  m_bytesRead = 0;
  return Continue();
}

bool CommandProgress::ContinueReading(std::uint64_t bytesRead) noexcept {
  m_bytesRead = bytesRead;
  return Continue();
}

bool CommandProgress::Continue() noexcept {
  const Clock::time_point now = Clock::now();
  if (now < m_nextLook) return true;
  m_nextLook = now + kLookInterval;
  if (!m_dialog) {
    if (m_dialogTried) return true;
    m_dialogTried = true;
    TryToStartDialog();
    if (!m_dialog) return true;
  }
  if (m_dialog->HasUserCancelled()) return false;
  if (now < m_nextUpdate) return true;
  m_nextUpdate = now + kUpdateInterval;
  if (m_fileShown != m_index) ShowFile();
  m_progress->Reached(m_index, m_bytesRead);
  m_dialog->ShowProgress(m_progress->Completed(), m_progress->Total());
  return true;
}

void CommandProgress::TryToStartDialog() noexcept {
  try {
    // Counted once, when the dialog starts: one attribute query per file.
    std::vector<std::uint64_t> sizes;
    sizes.reserve(m_files.size());
    for (const std::wstring& path : m_files) sizes.push_back(CurrentSize(path));
    SelectionProgress progress(std::move(sizes));
    if (!progress.WorkRemains(m_index, m_bytesRead)) return;
    m_dialog = ProgressDialog::Start(MenuTextFor(m_files.size()));
    if (m_dialog) m_progress = std::move(progress);
  } catch (...) {
    // Out of memory for the sizes: no dialog, and the work goes on as it
    // would without one.
  }
}

void CommandProgress::ShowFile() noexcept {
  try {
    const std::wstring name = GetFileName(m_files[m_index]);
    const std::wstring count = m_files.size() > 1 ? L"File " + std::to_wstring(m_index + 1) + L" of " +
                                                        std::to_wstring(m_files.size())
                                                  : std::wstring();
    m_dialog->ShowLines(name.c_str(), count.c_str());
    m_fileShown = m_index;
  } catch (...) {
    // Out of memory for the lines: they stay as they were, and are tried
    // again at the next look.
  }
}

}  // namespace tessavel
