// IShellExtInit::Initialize over Wine's real shell data objects, and over a
// data object of the tests' own where the shell's cannot show a case.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shellext/create_hash.h"
#include "testing/com_apartment.h"
#include "testing/current_folder.h"
#include "testing/drop_list_data_object.h"
#include "testing/shell_data_object.h"
#include "testing/stack_object.h"
#include "testing/temp_folder.h"

namespace tessavel {
namespace {

using StackCreateHash = testing::StackObject<CCreateHash>;

using testing::ComApartment;
using testing::DropListDataObject;
using testing::ShellDataObject;
using testing::TempFolder;
using Files = std::vector<std::wstring>;

class SelectionIntakeTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(m_apartment.result())); }

  // Initialises `object` with the shell's data object for `names` in the folder.
  HRESULT InitializeFromShell(CCreateHash& object, const Files& names) {
    auto dataObject = ShellDataObject(m_folder.path(), names);
    EXPECT_TRUE(dataObject) << "no shell data object";
    if (!dataObject) return E_FAIL;
    return object.Initialize(nullptr, dataObject.Get(), nullptr);
  }

  ComApartment m_apartment;
  TempFolder m_folder;
};

TEST_F(SelectionIntakeTest, KeepsTheSelectedFilesSortedAndLeavesOutFolders) {
  const Files files = {m_folder.AddFile(L"b.txt"), m_folder.AddFile(L"A.txt"), m_folder.AddFile(L"c.dat")};
  m_folder.AddFolder(L"sub");
  m_folder.AddFolder(L"Another folder");

  StackCreateHash object;
  ASSERT_EQ(InitializeFromShell(object, {L"b.txt", L"sub", L"A.txt", L"Another folder", L"c.dat"}), S_OK);
  EXPECT_EQ(object.GetFiles(), (Files{files[1], files[0], files[2]}));
}

TEST_F(SelectionIntakeTest, OneFileAndOnlyFolders) {
  const std::wstring file = m_folder.AddFile(L"only.bin");
  m_folder.AddFolder(L"one");
  m_folder.AddFolder(L"two");

  StackCreateHash object;
  ASSERT_EQ(InitializeFromShell(object, {L"only.bin"}), S_OK);
  EXPECT_EQ(object.GetFiles(), Files{file});

  // A new selection replaces the list, even with nothing left in it.
  ASSERT_EQ(InitializeFromShell(object, {L"one", L"two"}), S_OK);
  EXPECT_TRUE(object.GetFiles().empty());
}

TEST_F(SelectionIntakeTest, LeavesOutAFileDeletedBeforeTheCallAndKeepsOneThatCannotBeRead) {
  const std::wstring kept = m_folder.AddFile(L"kept.txt");
  const std::wstring gone = m_folder.AddFile(L"gone.txt");
  const std::wstring locked = m_folder.AddFile(L"locked.txt");
  auto dataObject = ShellDataObject(m_folder.path(), {L"kept.txt", L"gone.txt", L"locked.txt"});
  ASSERT_TRUE(dataObject);
  ASSERT_TRUE(DeleteFileW(gone.c_str()));
  // Opened with no sharing: nobody else can read it while the handle is open.
  HANDLE exclusive = CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);

  StackCreateHash object;
  const HRESULT result = object.Initialize(nullptr, dataObject.Get(), nullptr);
  CloseHandle(exclusive);
  ASSERT_EQ(result, S_OK);
  EXPECT_EQ(object.GetFiles(), (Files{kept, locked}));
}

// Every input order of each row must give the row's order: UTF-16 code units
// compared as unsigned numbers, case-sensitive and blind to path components.
TEST_F(SelectionIntakeTest, SortsByUtf16CodeUnit) {
  struct OrderCase {
    const char* name;
    Files sorted;  // relative to the folder, in the expected order
  };
  const OrderCase cases[] = {
      {"uppercase before lowercase", {L"Beta.txt", L"Zeta.txt", L"alpha.txt"}},
      {"a prefix first", {L"a.txt", L"a.txt.bak"}},
      {"hyphen-minus before full stop", {L"a-b.txt", L"a.txt"}},
      {"hyphen-minus before the separator", {L"x-y\\f.txt", L"x\\f.txt"}},
      {"a surrogate pair before U+FF01", {L"n\xD83D\xDE00.txt", L"n\xFF01.txt"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    TempFolder folder;
    Files expected;
    for (const auto& relative : row.sorted) {
      const size_t separator = relative.find(L'\\');
      if (separator != std::wstring::npos) folder.AddFolder(relative.substr(0, separator));
      expected.push_back(folder.AddFile(relative));
      ASSERT_FALSE(expected.back().empty());
    }
    Files order = expected;
    std::sort(order.begin(), order.end());
    do {
      DropListDataObject dataObject(order);
      StackCreateHash object;
      ASSERT_EQ(object.Initialize(nullptr, &dataObject, nullptr), S_OK);
      EXPECT_EQ(object.GetFiles(), expected);
    } while (std::next_permutation(order.begin(), order.end()));
  }
}

// A path beyond 1039 code units must be read whole: cut to that length it
// can name another existing file, whose digests would then be reported
// under the selected file's name.
TEST_F(SelectionIntakeTest, ReadsAPathLongerThan1039CodeUnitsWhole) {
  constexpr size_t kCutLength = 1039;
  std::wstring folder = L"\\\\?\\" + m_folder.path();
  // Deep enough that a file name of 150 to 250 units crosses the cut.
  for (size_t room = kCutLength - folder.size() - 1; room > 250; room = kCutLength - folder.size() - 1) {
    folder += L"\\" + std::wstring(std::min<size_t>(200, room - 151), L'd');
    ASSERT_FALSE(m_folder.AddFolder(folder).empty());
  }
  const std::wstring cutName(kCutLength - folder.size() - 1, L'f');
  const std::wstring cutPath = m_folder.AddFile(folder + L"\\" + cutName, "the wrong file\n");
  const std::wstring longPath = m_folder.AddFile(folder + L"\\" + cutName + L".long", "the selected file\n");
  const std::wstring missingPath = folder + L"\\" + cutName + L".gone";
  ASSERT_EQ(cutPath.size(), kCutLength);
  ASSERT_GT(longPath.size(), kCutLength);

  DropListDataObject dataObject({missingPath, longPath});
  StackCreateHash object;
  ASSERT_EQ(object.Initialize(nullptr, &dataObject, nullptr), S_OK);
  EXPECT_EQ(object.GetFiles(), Files{longPath});
}

// What becomes of the list and of the medium on each way through the call.
// Every row starts from an object that already holds a first selection.
TEST_F(SelectionIntakeTest, GivesBackTheMediumOnceAndKeepsTheListOnFailure) {
  const std::wstring first = m_folder.AddFile(L"first.txt");
  const std::wstring second = m_folder.AddFile(L"second.txt");
  // Wine's DragQueryFileW counts a drop list without paths as one empty
  // path; read in one pass, as Windows counts it, it has none.
  const Files emptyDropList;
  // With the folder current, each of these would name second.txt, resolved
  // as Win32 resolves a path that is not full; none is.
  const testing::CurrentFolder current(m_folder.path());
  ASSERT_TRUE(current.set());
  const testing::RelativeForms relative = testing::RelativeFormsOf(second);

  using Answer = DropListDataObject::Answer;
  struct MediumCase {
    const char* name;
    Answer answer;
    Files dropList;
    HRESULT result;
    int mediaReleased;
    Files filesAfter;
  };
  const MediumCase cases[] = {
      {"the request fails", Answer::kFailure, {second}, E_INVALIDARG, 0, {first}},
      {"the block cannot be locked", Answer::kUnlockableBlock, {second}, E_INVALIDARG, 1, {first}},
      {"another medium than global memory", Answer::kStreamMedium, {second}, E_INVALIDARG, 1, {first}},
      {"a drop list without paths", Answer::kDropList, emptyDropList, E_INVALIDARG, 1, {first}},
      {"a path that names nothing, and an empty one", Answer::kDropList,
       {m_folder.PathOf(L"nothing.txt"), L""}, S_OK, 1, {}},
      {"a new selection", Answer::kDropList, {second}, S_OK, 1, {second}},
      {"a bare name", Answer::kDropList, {relative.bareName}, S_OK, 1, {}},
      {"a dot-relative name", Answer::kDropList, {relative.dotName}, S_OK, 1, {}},
      {"a drive-relative path", Answer::kDropList, {relative.driveRelative}, S_OK, 1, {}},
      {"a rooted path without a drive", Answer::kDropList, {relative.rooted}, S_OK, 1, {}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    StackCreateHash object;
    DropListDataObject firstSelection({first});
    ASSERT_EQ(object.Initialize(nullptr, &firstSelection, nullptr), S_OK);

    DropListDataObject dataObject(row.dropList, row.answer);
    EXPECT_EQ(object.Initialize(nullptr, &dataObject, nullptr), row.result);
    EXPECT_EQ(object.GetFiles(), row.filesAfter);
    EXPECT_EQ(dataObject.mediaReleased(), row.mediaReleased);
    EXPECT_EQ(dataObject.references(), 1) << "the data object must not be kept";
    ASSERT_EQ(dataObject.getDataCalls(), 1);
    const FORMATETC& request = dataObject.lastRequest();
    EXPECT_EQ(request.cfFormat, CF_HDROP);
    EXPECT_EQ(request.ptd, nullptr);
    EXPECT_EQ(request.dwAspect, static_cast<DWORD>(DVASPECT_CONTENT));
    EXPECT_EQ(request.lindex, -1);
    EXPECT_EQ(request.tymed, static_cast<DWORD>(TYMED_HGLOBAL));
    if (HGLOBAL block = dataObject.lastBlock()) {
      EXPECT_EQ(testing::LockCount(block), 0u) << "the drop list was left locked";
    }
  }
}

// Drop lists that do not fit their block. DragQueryFileW would read past the
// block's end looking for the nulls; Initialize refuses the block or takes
// the paths that lie wholly inside it, and a refusal keeps the earlier list.
TEST_F(SelectionIntakeTest, ADropListThatDoesNotFitItsBlockIsNeverReadPastItsEnd) {
  const std::wstring first = m_folder.AddFile(L"first.txt");
  const std::wstring second = m_folder.AddFile(L"second.txt");
  const std::wstring third = m_folder.AddFile(L"third.txt");

  using Bytes = std::vector<unsigned char>;
  const auto header = [](DWORD pFiles, BOOL wide) {
    DROPFILES fields{};
    fields.pFiles = pFiles;
    fields.fWide = wide;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&fields);
    return Bytes(bytes, bytes + sizeof fields);
  };
  const auto wideUnits = [](const std::wstring& units) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(units.data());
    return Bytes(bytes, bytes + units.size() * sizeof(wchar_t));
  };
  const auto join = [](Bytes block, const Bytes& tail) {
    block.insert(block.end(), tail.begin(), tail.end());
    return block;
  };
  const std::wstring twoPaths = second + L'\0' + third;  // the second without its null
  // pFiles 4: read from there as UTF-16, the header's own fields spell the
  // relative path "b.txt" (pt.x "b.", pt.y "tx", fNC "t" and its null).
  const auto headerReadAsAPath = [] {
    DROPFILES fields{};
    fields.pFiles = 4;
    fields.pt.x = L'b' | L'.' << 16;
    fields.pt.y = L't' | L'x' << 16;
    fields.fNC = L't';
    fields.fWide = TRUE;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&fields);
    return Bytes(bytes, bytes + sizeof fields);
  };

  struct BadBlockCase {
    const char* name;
    Bytes block;
    HRESULT result;
    Files filesAfter;
  };
  const BadBlockCase cases[] = {
      {"smaller than a DROPFILES header", Bytes(sizeof(DROPFILES) - 1, 0), E_INVALIDARG, {first}},
      {"pFiles at the block's end", join(header(sizeof(DROPFILES) + 8, TRUE), wideUnits(std::wstring(4, L'x'))),
       E_INVALIDARG, {first}},
      {"pFiles far outside the block", join(header(0x7FFFFFF0, TRUE), wideUnits(second + L'\0' + L'\0')),
       E_INVALIDARG, {first}},
      {"pFiles inside the header", join(headerReadAsAPath(), wideUnits(second + L'\0' + L'\0')), E_INVALIDARG,
       {first}},
      {"pFiles 0", join(header(0, TRUE), wideUnits(second + L'\0' + L'\0')), E_INVALIDARG, {first}},
      {"the only path without its null", join(header(sizeof(DROPFILES), TRUE), wideUnits(second)), E_INVALIDARG,
       {first}},
      {"the last path without its null", join(header(sizeof(DROPFILES), TRUE), wideUnits(twoPaths)), S_OK,
       {second}},
      {"the list without its final null", join(header(sizeof(DROPFILES), TRUE), wideUnits(twoPaths + L'\0')), S_OK,
       {second, third}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    StackCreateHash object;
    DropListDataObject firstSelection({first});
    ASSERT_EQ(object.Initialize(nullptr, &firstSelection, nullptr), S_OK);

    DropListDataObject dataObject({});
    dataObject.HandOutBlock(row.block);
    EXPECT_EQ(object.Initialize(nullptr, &dataObject, nullptr), row.result);
    EXPECT_EQ(object.GetFiles(), row.filesAfter);
    EXPECT_EQ(dataObject.mediaReleased(), 1);
    ASSERT_NE(dataObject.lastBlock(), nullptr);
    // Otherwise the block would hold more than the list, and the case show nothing.
    EXPECT_EQ(GlobalSize(dataObject.lastBlock()), row.block.size());
    EXPECT_EQ(testing::LockCount(dataObject.lastBlock()), 0u) << "the drop list was left locked";
  }
}

TEST_F(SelectionIntakeTest, ANullDataObjectIsRefusedAndChangesNothing) {
  StackCreateHash object;
  EXPECT_EQ(object.Initialize(nullptr, nullptr, nullptr), E_INVALIDARG);
  EXPECT_TRUE(object.GetFiles().empty());

  const std::wstring file = m_folder.AddFile(L"file.txt");
  ASSERT_EQ(InitializeFromShell(object, {L"file.txt"}), S_OK);
  EXPECT_EQ(object.Initialize(nullptr, nullptr, nullptr), E_INVALIDARG);
  EXPECT_EQ(object.GetFiles(), Files{file});
}

// Names that the plain Win32 form of a path rewrites (a trailing dot or space
// stripped) or, on Windows, refuses (260 characters or more): each is kept,
// in the form the shell gave it, not the form that reached the file system.
TEST_F(SelectionIntakeTest, KeepsNamesThePlainPathFormWouldNotReach) {
  // Folders of 40 characters, then a file name that brings the path to 300.
  std::wstring deep = m_folder.path();
  while (deep.size() + 1 + 40 + 1 + 12 < 300) {
    deep += L"\\" + std::wstring(40, L'd');
    ASSERT_FALSE(m_folder.AddFolder(L"\\\\?\\" + deep).empty());
  }
  const std::wstring longName = std::wstring(300 - deep.size() - 1 - 4, L'n') + L".txt";
  // Made through the \\?\ form; the drop list holds the plain one.
  const std::wstring longFile = m_folder.AddFile(L"\\\\?\\" + deep + L"\\" + longName);
  ASSERT_FALSE(longFile.empty());
  const Files selected = {
      m_folder.AddFile(L"twin"),
      m_folder.AddFile(L"twin."),
      m_folder.AddFile(L"ends in a space "),
      longFile.substr(4),
  };
  for (const auto& path : selected) ASSERT_FALSE(path.empty()) << "could not be made";
  ASSERT_EQ(selected[3].size(), 300u);
  m_folder.AddFolder(L"folder.");

  DropListDataObject dataObject({selected[2], selected[1], m_folder.PathOf(L"folder."), selected[3], selected[0]});
  StackCreateHash object;
  ASSERT_EQ(object.Initialize(nullptr, &dataObject, nullptr), S_OK);
  Files expected = selected;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(object.GetFiles(), expected);
}

}  // namespace
}  // namespace tessavel
