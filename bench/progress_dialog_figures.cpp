/*
 * Times one checksum report inside a COM apartment opened and closed around it, and marks a run
 * failed when the dialog's state differs from the one asked for.
 */
#include "bench/progress_dialog_figures.h"

#include <windows.h>
#include <objbase.h>

#include <chrono>
#include <optional>
#include <vector>

#include "bench/bench_timing.h"
#include "report/checksum_report.h"
#include "shellext/command_progress.h"

namespace tessavel::bench {

ReportRun TimeReport(const std::wstring& path, bool dialogUp) {
  ReportRun run;
  const HRESULT apartment = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // S_FALSE, from a thread already initialized, passes here and still needs the CoUninitialize
  // below.
  if (FAILED(apartment)) return run;
  const std::vector<std::wstring> files{path};
  bool shown = false;
  std::optional<ChecksumReport> report;
  // The progress object is destroyed inside the timed work, so its teardown counts and precedes
  // CoUninitialize.
  run.seconds = SecondsOf([&] {
    // Due at once, or never within the run.
    CommandProgress progress(files, dialogUp ? std::chrono::milliseconds(0) : std::chrono::hours(1));
    ComputedDigests computed;
    report = BuildChecksumReport(files, computed, progress);
    shown = progress.DialogShown();
  });
  CoUninitialize();
  run.succeeded = report.has_value() && shown == dialogUp;
  return run;
}

}  // namespace tessavel::bench
