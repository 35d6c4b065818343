// Running out of memory inside the shell's calls, of the classic handler and
// of the Windows 11 command alike: each allocation made during the call is
// refused in turn. The call must answer E_OUTOFMEMORY, leave the object as it
// was and show nothing; no exception may reach the shell.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "shellext/create_hash.h"
#include "shellext/explorer_command.h"
#include "testing/clipboard_probe.h"
#include "testing/com_apartment.h"
#include "testing/failing_allocator.h"
#include "testing/path_item_array.h"
#include "testing/shell_data_object.h"
#include "testing/stack_object.h"
#include "testing/summary_box_watcher.h"
#include "testing/temp_folder.h"
#include "win32/task_memory.h"

namespace tessavel {
namespace {

using StackCreateHash = testing::StackObject<CCreateHash>;
using StackExplorerCommand = testing::StackObject<CExplorerCommand>;

using testing::AllocationFailure;
using testing::ComApartment;
using testing::SummaryBoxWatcher;
using testing::TempFolder;

// Far more allocations than either call makes: reaching it means the loop
// never got to a call that ran to its end.
constexpr size_t kAllocationLimit = 100000;

// `invoke` run with each of its allocations refused in turn, until a run
// makes them all. A refused run answers E_OUTOFMEMORY before it shows the box
// or changes the clipboard; any other run answers S_OK and shows the box.
// The clipboard holds the sentinel, or `reference` as a text to check the
// download against, so that the check's allocations are refused too.
void ExpectEachRefusalBeforeTouchingAnything(const std::function<HRESULT()>& invoke,
                                             const std::wstring* reference = nullptr) {
  size_t refusals = 0;
  bool ranToTheEnd = false;
  for (size_t allowed = 0; allowed < kAllocationLimit && !ranToTheEnd; ++allowed) {
    ASSERT_TRUE(reference ? testing::PlaceUnicodeText(*reference) : testing::PlaceSentinel("before"));
    SummaryBoxWatcher watcher;
    HRESULT result;
    bool fired;
    {
      AllocationFailure failure(allowed);
      result = invoke();
      fired = failure.fired();
    }
    const auto box = watcher.Finish();
    ranToTheEnd = !fired;
    if (result == E_OUTOFMEMORY) {
      ++refusals;
      ASSERT_TRUE(fired);
      ASSERT_FALSE(box.seen) << "allocation " << allowed;
      if (reference) {
        ASSERT_TRUE(testing::ReadClipboardUnicodeText().text == *reference) << "allocation " << allowed;
      } else {
        ASSERT_EQ(testing::ReadSentinel(), "before") << "allocation " << allowed;
      }
    } else {
      // A file whose digests could not be computed is reported, not refused.
      ASSERT_EQ(result, S_OK) << "allocation " << allowed;
      ASSERT_TRUE(box.seen) << "allocation " << allowed;
    }
  }
  EXPECT_TRUE(ranToTheEnd);
  EXPECT_GT(refusals, 0u);
}

class OutOfMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(m_apartment.result())); }
  ComApartment m_apartment;
  TempFolder m_folder;
};

TEST_F(OutOfMemoryTest, InitializeKeepsTheEarlierListWhenMemoryRunsOut) {
  const std::wstring first = m_folder.AddFile(L"first.txt");
  const std::vector<std::wstring> later = {m_folder.AddFile(L"c.txt"), m_folder.AddFile(L"a.txt"),
                                           m_folder.AddFile(L"b.txt")};
  auto firstSelection = testing::ShellDataObject(m_folder.path(), {L"first.txt"});
  auto laterSelection = testing::ShellDataObject(m_folder.path(), {L"c.txt", L"a.txt", L"b.txt"});
  ASSERT_TRUE(firstSelection && laterSelection);

  StackCreateHash object;
  ASSERT_EQ(object.Initialize(nullptr, firstSelection.Get(), nullptr), S_OK);
  size_t refusals = 0;
  for (size_t allowed = 0; allowed < kAllocationLimit; ++allowed) {
    HRESULT result;
    bool fired;
    {
      AllocationFailure failure(allowed);
      result = object.Initialize(nullptr, laterSelection.Get(), nullptr);
      fired = failure.fired();
    }
    if (!fired) {
      EXPECT_EQ(result, S_OK);
      EXPECT_EQ(object.GetFiles(), (std::vector<std::wstring>{later[1], later[2], later[0]}));
      break;
    }
    ++refusals;
    ASSERT_EQ(result, E_OUTOFMEMORY) << "allocation " << allowed;
    ASSERT_EQ(object.GetFiles(), std::vector<std::wstring>{first}) << "allocation " << allowed;
  }
  EXPECT_GT(refusals, 0u);
}

// With nothing to check, and with a download to check as well: a digest on
// the clipboard and a list among the selected files, read, compared and
// reported, each allocation refused in turn.
TEST_F(OutOfMemoryTest, InvokeCommandAnswersOutOfMemoryBeforeTouchingAnything) {
  m_folder.AddFile(L"only.txt", "abc");
  m_folder.AddFile(L"only.txt.sha256", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad  only.txt\n");
  const std::wstring digest = L"SHA-1: A9993E364706816ABA3E25717850C26C9CD0D89D";
  struct Row {
    const char* label;
    std::vector<std::wstring> names;
    const std::wstring* reference;
  };
  const Row rows[] = {
      {"nothing to check", {L"only.txt"}, nullptr},
      {"a digest on the clipboard and a list selected", {L"only.txt", L"only.txt.sha256"}, &digest},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    auto selection = testing::ShellDataObject(m_folder.path(), row.names);
    ASSERT_TRUE(selection);
    StackCreateHash object;
    ASSERT_EQ(object.Initialize(nullptr, selection.Get(), nullptr), S_OK);
    CMINVOKECOMMANDINFO info{};
    info.cbSize = sizeof(info);
    info.lpVerb = MAKEINTRESOURCEA(1);

    ASSERT_NO_FATAL_FAILURE(
        ExpectEachRefusalBeforeTouchingAnything([&] { return object.InvokeCommand(&info); }, row.reference));
    EXPECT_TRUE(testing::ClipboardIsFree());
    EXPECT_TRUE(host::NoDialogOfThisProcessIsOpen());
  }
}

TEST_F(OutOfMemoryTest, TheWindows11CommandsQuestionsAnswerOutOfMemory) {
  // Paths too long for a string's own room, so that reading one allocates.
  testing::PathItemArray items(std::vector<std::wstring>{m_folder.AddFolder(L"a folder with a long name"),
                                                         m_folder.AddFile(L"a file with a long name.txt")});
  StackExplorerCommand object;
  TaskMemoryString text;
  EXPCMDSTATE state = 0;
  const std::vector<std::pair<const char*, std::function<HRESULT()>>> calls = {
      {"GetTitle", [&] { return object.GetTitle(&items, text.Put()); }},
      {"GetIcon", [&] { return object.GetIcon(&items, text.Put()); }},
      {"GetState", [&] { return object.GetState(&items, TRUE, &state); }},
  };
  for (const auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    size_t refusals = 0;
    bool ranToTheEnd = false;
    for (size_t allowed = 0; allowed < kAllocationLimit && !ranToTheEnd; ++allowed) {
      HRESULT result;
      {
        AllocationFailure failure(allowed);
        result = call();
        ranToTheEnd = !failure.fired();
      }
      if (ranToTheEnd) {
        EXPECT_EQ(result, S_OK);
      } else {
        ++refusals;
        ASSERT_EQ(result, E_OUTOFMEMORY) << "allocation " << allowed;
      }
      text = TaskMemoryString();
    }
    EXPECT_TRUE(ranToTheEnd);
    EXPECT_GT(refusals, 0u);
  }
  EXPECT_EQ(items.outstandingReferences(), 0);
}

TEST_F(OutOfMemoryTest, TheWindows11CommandsInvokeAnswersOutOfMemoryBeforeTouchingAnything) {
  testing::PathItemArray items(std::vector<std::wstring>{m_folder.AddFile(L"the only file.txt", "abc")});
  StackExplorerCommand object;
  ASSERT_NO_FATAL_FAILURE(ExpectEachRefusalBeforeTouchingAnything([&] { return object.Invoke(&items, nullptr); }));
  EXPECT_EQ(items.outstandingReferences(), 0);
  EXPECT_TRUE(testing::ClipboardIsFree());
  EXPECT_TRUE(host::NoDialogOfThisProcessIsOpen());
}

}  // namespace
}  // namespace tessavel
