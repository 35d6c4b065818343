// What the tests of TessavelCommand.dll share: asking the command object its
// title and state, running its Invoke and the classic command on the same
// files, and the texts both must give, spelled from the published digests.
#pragma once

#include <windows.h>
#include <shobjidl.h>

#include <string>
#include <vector>

#include "testing/loaded_server.h"
#include "testing/message_box_watcher.h"

namespace tessavel::testing {

// GetTitle's text, or "<failed 0x...>" when it failed.
std::wstring TitleOf(IExplorerCommand* command, IShellItemArray* items);

struct StateAnswer {
  HRESULT result = E_FAIL;
  EXPCMDSTATE state = 0xFFFFFFFF;
};
StateAnswer StateOf(IExplorerCommand* command, IShellItemArray* items, BOOL okToBeSlow);

// What a run of the command leaves: its result, the clipboard's Unicode
// text, and the results box as the watcher saw it (closed by its OK button).
struct CommandOutcome {
  HRESULT result = E_FAIL;
  bool clipboardHasText = false;
  std::wstring clipboardText;
  MessageBoxSighting box;
};

// IExplorerCommand::Invoke on `items`.
CommandOutcome InvokeExplorerCommand(IExplorerCommand* command, IShellItemArray* items);
// The classic handler of Tessavel.dll: Initialize on a drop list of `paths`
// (none: no Initialize at all, the handler's list stays empty), then its
// menu item chosen.
CommandOutcome InvokeClassicCommand(const LoadedServer& classicServer, const std::vector<std::wstring>& paths);

// A file of the report: its name and the message it holds, one of those whose
// eleven digests are all published ("" and "abc").
struct ReportedFile {
  std::wstring name;
  std::string contents;
};
struct ReportTexts {
  std::wstring clipboardText;
  std::wstring summaryText;
};
// The clipboard text and the summary of `files`, in this order, laid out
// literally from the published digests.
ReportTexts ExpectedReport(const std::vector<ReportedFile>& files);

}  // namespace tessavel::testing
