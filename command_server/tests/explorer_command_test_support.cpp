#include "command_server/tests/explorer_command_test_support.h"

#include <cstdio>

#include "testing/clipboard_probe.h"
#include "testing/drop_list_data_object.h"
#include "testing/menu_command.h"
#include "testing/published_vectors.h"
#include "testing/summary_box_watcher.h"
#include "win32/com_ptr.h"

namespace tessavel::testing {
namespace {

std::wstring Failure(HRESULT result) {
  wchar_t text[32];
  std::swprintf(text, 32, L"<failed 0x%08lX>", static_cast<unsigned long>(result));
  return text;
}

const std::vector<PublishedDigest>& FullDigestsOf(const std::string& message) {
  for (const auto& vector : PublishedVectors()) {
    if (vector.message.Bytes() == message && vector.digests.size() == 11) return vector.digests;
  }
  static const std::vector<PublishedDigest> none;
  return none;
}

CommandOutcome Outcome(HRESULT result, SummaryBoxWatcher& watcher) {
  CommandOutcome outcome;
  outcome.result = result;
  outcome.box = watcher.Finish();
  const auto placed = ReadClipboardUnicodeText();
  outcome.clipboardHasText = placed.present;
  outcome.clipboardText = placed.text;
  return outcome;
}

}  // namespace

std::wstring TitleOf(IExplorerCommand* command, IShellItemArray* items) {
  wchar_t* title = nullptr;
  const HRESULT result = command->GetTitle(items, &title);
  if (FAILED(result)) return Failure(result);
  std::wstring text = title ? title : L"<null>";
  CoTaskMemFree(title);
  return text;
}

StateAnswer StateOf(IExplorerCommand* command, IShellItemArray* items, BOOL okToBeSlow) {
  StateAnswer answer;
  answer.result = command->GetState(items, okToBeSlow, &answer.state);
  return answer;
}

CommandOutcome InvokeExplorerCommand(IExplorerCommand* command, IShellItemArray* items) {
  SummaryBoxWatcher watcher;
  const HRESULT result = command->Invoke(items, nullptr);
  return Outcome(result, watcher);
}

CommandOutcome InvokeClassicCommand(const LoadedServer& classicServer, const std::vector<std::wstring>& paths) {
  CommandOutcome failed;
  const ComPtr<IShellExtInit> handler = classicServer.NewHandler();
  if (!handler) return failed;
  if (!paths.empty()) {
    DropListDataObject selection(paths);
    if (FAILED(handler->Initialize(nullptr, &selection, nullptr))) return failed;
  }
  ComPtr<IContextMenu> contextMenu;
  if (FAILED(handler.As(&contextMenu))) return failed;
  SummaryBoxWatcher watcher;
  const HRESULT result = InvokeMenuCommand(contextMenu.Get(), 1);
  return Outcome(result, watcher);
}

ReportTexts ExpectedReport(const std::vector<ReportedFile>& files) {
  ReportTexts texts;
  texts.summaryText = L"The following was placed on the Windows Clipboard:\r\n\r\n";
  for (std::size_t i = 0; i < files.size(); ++i) {
    texts.clipboardText += files[i].name + L"\r\n";
    texts.summaryText += files[i].name + L"\r\n";
    for (const auto& digest : FullDigestsOf(files[i].contents)) {
      const std::wstring algorithm = WideAscii(digest.algorithm);
      const std::wstring digits = UppercaseWide(digest.digest);
      texts.clipboardText += algorithm + L": " + digits + L"\r\n";
      if (i < 2) texts.summaryText += L" " + algorithm + L": " + Shortened(digits) + L"\r\n";
    }
    if (i >= 2) texts.summaryText += L" ...\r\n";
    if (i + 1 < files.size()) {
      texts.clipboardText += L"\r\n";
      if (files.size() <= 2) texts.summaryText += L"\r\n";
    }
  }
  return texts;
}

}  // namespace tessavel::testing
