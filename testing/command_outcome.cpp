#include "testing/command_outcome.h"

#include <optional>
#include <utility>

#include "testing/classic_handler.h"
#include "testing/clipboard_probe.h"
#include "testing/drop_list_data_object.h"
#include "testing/menu_command.h"
#include "testing/summary_box_watcher.h"
#include "win32/com_ptr.h"

namespace tessavel::testing {
namespace {

CommandOutcome Outcome(HRESULT result, SummaryBoxWatcher& watcher) {
  CommandOutcome outcome;
  outcome.result = result;
  outcome.box = watcher.Finish();
  const auto placed = ReadClipboardUnicodeText();
  outcome.clipboardHasText = placed.present;
  outcome.clipboardText = placed.text;
  return outcome;
}

std::function<void(HWND)> OnSeen(std::function<void()> onBoxSeen) {
  if (!onBoxSeen) return nullptr;
  return [onBoxSeen = std::move(onBoxSeen)](HWND) { onBoxSeen(); };
}

}  // namespace

CommandOutcome InvokeExplorerCommand(IExplorerCommand* command, IShellItemArray* items,
                                     std::function<void()> onBoxSeen) {
  SummaryBoxWatcher watcher(kSummaryBoxPatience, OnSeen(std::move(onBoxSeen)));
  const HRESULT result = command->Invoke(items, nullptr);
  return Outcome(result, watcher);
}

CommandOutcome InvokeClassicCommand(const LoadedServer& classicServer, const std::vector<std::wstring>& paths,
                                    HWND owner, const std::function<void()>& beforeChoosing,
                                    std::function<void()> onBoxSeen) {
  std::optional<DropListDataObject> selection;
  if (!paths.empty()) selection.emplace(paths);
  ComPtr<IContextMenu> contextMenu;
  if (FAILED(ReadyClassicHandler(classicServer, selection ? &*selection : nullptr, &contextMenu))) return {};
  SummaryBoxWatcher watcher(kSummaryBoxPatience, OnSeen(std::move(onBoxSeen)));
  if (beforeChoosing) beforeChoosing();
  const HRESULT result = InvokeMenuCommand(contextMenu.Get(), 1, owner);
  return Outcome(result, watcher);
}

}  // namespace tessavel::testing
