#include "testing/explorer_command_answers.h"

#include <cstdio>

#include "win32/task_memory.h"

namespace tessavel::testing {
namespace {

std::wstring Failure(HRESULT result) {
  wchar_t text[32];
  std::swprintf(text, 32, L"<failed 0x%08lX>", static_cast<unsigned long>(result));
  return text;
}

}  // namespace

std::wstring TitleOf(IExplorerCommand* command, IShellItemArray* items) {
  TaskMemoryString title;
  const HRESULT result = command->GetTitle(items, title.Put());
  if (FAILED(result)) return Failure(result);
  return title ? title.Get() : L"<null>";
}

StateAnswer StateOf(IExplorerCommand* command, IShellItemArray* items, BOOL okToBeSlow) {
  StateAnswer answer;
  answer.result = command->GetState(items, okToBeSlow, &answer.state);
  return answer;
}

}  // namespace tessavel::testing
