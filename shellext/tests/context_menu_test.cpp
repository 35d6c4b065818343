// IContextMenu::QueryContextMenu on real menus, and the help-text table of
// GetCommandString with guarded buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "shellext/create_hash.h"
#include "testing/com_apartment.h"
#include "testing/drop_list_data_object.h"
#include "testing/shell_data_object.h"
#include "testing/stack_object.h"
#include "testing/temp_folder.h"
#include "win32/popup_menu.h"

namespace tessavel {
namespace {

using StackCreateHash = testing::StackObject<CCreateHash>;

using testing::ComApartment;
using testing::DropListDataObject;
using testing::ShellDataObject;
using testing::TempFolder;

constexpr UINT kFirstId = 100;
constexpr UINT kLastId = 200;
constexpr UINT kOpenId = 10;
constexpr UINT kPrintId = 11;

struct MenuItem {
  UINT id;
  std::wstring text;
  UINT type;
  UINT state;
};

std::vector<MenuItem> ReadMenu(HMENU menu) {
  std::vector<MenuItem> items;
  const int count = GetMenuItemCount(menu);
  for (int position = 0; position < count; ++position) {
    wchar_t text[64] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = 64;
    GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info);
    items.push_back({info.wID, text, info.fType, info.fState});
  }
  return items;
}

// A popup menu that already holds the items another handler would have added.
class MenuOfOtherHandlers {
 public:
  MenuOfOtherHandlers() {
    AppendMenuW(m_menu.Get(), MF_STRING, kOpenId, L"Open");
    AppendMenuW(m_menu.Get(), MF_STRING, kPrintId, L"Print");
  }
  HMENU get() const { return m_menu.Get(); }

 private:
  PopupMenu m_menu;
};

class ContextMenuTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(m_apartment.result())); }

  // Initialises `object` through the shell with `count` new files.
  void SelectFiles(CCreateHash& object, int count) {
    std::vector<std::wstring> names;
    for (int i = 0; i < count; ++i) {
      names.push_back(L"file" + std::to_wstring(i) + L".txt");
      m_folder.AddFile(names.back());
    }
    auto dataObject = ShellDataObject(m_folder.path(), names);
    ASSERT_TRUE(dataObject);
    ASSERT_EQ(object.Initialize(nullptr, dataObject.Get(), nullptr), S_OK);
    ASSERT_EQ(object.GetFiles().size(), static_cast<size_t>(count));
  }

  ComApartment m_apartment;
  TempFolder m_folder;
};

// idCmdLast is the last identifier the granted range holds: a range without
// room for offset 1, or one whose offset 1 would wrap past 0xFFFFFFFF onto
// identifiers of other handlers, gets no item and counts no identifier.
TEST_F(ContextMenuTest, InsertsTheCommandAtOffsetOneByPosition) {
  struct MenuCase {
    const char* name;
    int files;
    UINT flags;
    const wchar_t* text;  // null: the menu stays as it was
    UINT first = kFirstId;
    UINT last = kLastId;
  };
  const MenuCase cases[] = {
      {"one file", 1, CMF_NORMAL, L"Create Checksum"},
      {"three files", 3, CMF_NORMAL, L"Create Checksums"},
      {"two files, explorer", 2, CMF_EXPLORE, L"Create Checksums"},
      {"one file, verbs only", 1, CMF_VERBSONLY, L"Create Checksum"},
      {"one file, extended verbs and can rename", 1, CMF_EXTENDEDVERBS | CMF_CANRENAME, L"Create Checksum"},
      {"default only", 1, CMF_DEFAULTONLY, nullptr},
      {"default only among other flags", 3, CMF_DEFAULTONLY | CMF_EXPLORE, nullptr},
      {"no files", 0, CMF_NORMAL, nullptr},
      {"the range that just fits", 1, CMF_NORMAL, L"Create Checksum", 100, 101},
      {"the range from 0 to 1", 2, CMF_NORMAL, L"Create Checksums", 0, 1},
      {"a range near the top", 1, CMF_NORMAL, L"Create Checksum", 0xFFFFFFF0, 0xFFFFFFF1},
      {"a range of one identifier", 1, CMF_NORMAL, nullptr, 100, 100},
      {"the range from 0 to 0", 3, CMF_NORMAL, nullptr, 0, 0},
      {"a range that ends before it starts", 1, CMF_NORMAL, nullptr, 200, 100},
      {"idCmdFirst 0xFFFFFFFF: offset 1 would wrap to 0", 1, CMF_NORMAL, nullptr, 0xFFFFFFFF, 0xFFFFFFFF},
      {"idCmdFirst 0xFFFFFFFF, idCmdLast 0", 1, CMF_NORMAL, nullptr, 0xFFFFFFFF, 0},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    StackCreateHash object;
    if (row.files > 0) SelectFiles(object, row.files);
    MenuOfOtherHandlers menu;

    const HRESULT result = object.QueryContextMenu(menu.get(), 1, row.first, row.last, row.flags);

    const auto items = ReadMenu(menu.get());
    if (!row.text) {
      // S_OK: no identifier counted as used.
      EXPECT_EQ(result, MAKE_HRESULT(SEVERITY_SUCCESS, 0, 0));
      ASSERT_EQ(items.size(), 2u);
      EXPECT_EQ(items[0].id, kOpenId);
      EXPECT_EQ(items[1].id, kPrintId);
      continue;
    }
    EXPECT_EQ(result, MAKE_HRESULT(SEVERITY_SUCCESS, 0, 2));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].id, kOpenId);
    EXPECT_EQ(items[1].id, row.first + 1);
    EXPECT_EQ(items[1].text, row.text);
    EXPECT_EQ(items[1].type, static_cast<UINT>(MFT_STRING));
    EXPECT_EQ(items[1].state, static_cast<UINT>(MFS_ENABLED | MFS_UNCHECKED));
    EXPECT_EQ(items[2].id, kPrintId);
  }
}

TEST_F(ContextMenuTest, AFailedSecondSelectionStillOffersTheCommandForTheFirst) {
  StackCreateHash object;
  SelectFiles(object, 1);
  DropListDataObject failing({m_folder.PathOf(L"other.txt")}, DropListDataObject::Answer::kFailure);
  ASSERT_EQ(object.Initialize(nullptr, &failing, nullptr), E_INVALIDARG);

  MenuOfOtherHandlers menu;
  EXPECT_EQ(object.QueryContextMenu(menu.get(), 0, kFirstId, kLastId, CMF_NORMAL), MAKE_HRESULT(0, 0, 2));
  const auto items = ReadMenu(menu.get());
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].text, L"Create Checksum");
}

TEST(ContextMenu, ANullMenuStillCountsTwoIdentifiers) {
  // The insertion's result is not the shell's concern.
  StackCreateHash object;
  DropListDataObject selection({L"C:\\windows\\system32\\kernel32.dll"});
  ASSERT_EQ(object.Initialize(nullptr, &selection, nullptr), S_OK);
  ASSERT_EQ(object.GetFiles().size(), 1u);
  EXPECT_EQ(object.QueryContextMenu(nullptr, 0, kFirstId, kLastId, CMF_NORMAL), MAKE_HRESULT(0, 0, 2));
}

// The help text is the only string handed out; the buffer is checked unit for
// unit, guard units after it included, which must never change.
TEST(GetCommandString, AnswersEachRequestTypeWithinTheBuffer) {
  const std::wstring help = L"File Checksum Extension by Veskaro";
  enum class Gives { kNothing, kNarrow, kWide };
  struct TypeCase {
    UINT type;
    Gives gives;
  };
  const TypeCase types[] = {
      {GCS_VERBA, Gives::kNothing},      {GCS_HELPTEXTA, Gives::kNarrow}, {GCS_VALIDATEA, Gives::kNothing},
      {GCS_VERBW, Gives::kWide},         {GCS_HELPTEXTW, Gives::kWide},   {GCS_VALIDATEW, Gives::kWide},
      {0x3, Gives::kNarrow},             {0x7, Gives::kWide},             {0x8, Gives::kNothing},
      {0xFFFFFFF8, Gives::kNothing},
  };
  const UINT_PTR commands[] = {0, 1, 2, 3, 0x10001};
  const UINT sizes[] = {64, 35, 34, 10, 1, 0};
  constexpr size_t kGuardUnits = 8;
  constexpr unsigned char kUntouched = 0xCD;

  StackCreateHash object;
  for (UINT_PTR command : commands) {
    for (const auto& row : types) {
      for (UINT size : sizes) {
        SCOPED_TRACE("idCmd " + std::to_string(command) + ", uType " + std::to_string(row.type) +
                     ", cchMax " + std::to_string(size));
        const Gives gives = command <= 1 ? row.gives : Gives::kNothing;
        const size_t unitSize = (row.type & GCS_UNICODE) ? sizeof(wchar_t) : sizeof(char);
        std::vector<unsigned char> buffer((size + kGuardUnits) * unitSize, kUntouched);

        const HRESULT result =
            object.GetCommandString(command, row.type, nullptr, reinterpret_cast<CHAR*>(buffer.data()), size);

        std::vector<unsigned char> expected(buffer.size(), kUntouched);
        if (gives != Gives::kNothing && size > 0) {
          const size_t copied = std::min<size_t>(size - 1, help.size());
          if (gives == Gives::kWide) {
            std::memcpy(expected.data(), help.data(), copied * sizeof(wchar_t));
            std::memset(expected.data() + copied * sizeof(wchar_t), 0, sizeof(wchar_t));
          } else {
            const std::string narrow(help.begin(), help.end());
            std::memcpy(expected.data(), narrow.data(), copied);
            expected[copied] = 0;
          }
        }
        EXPECT_EQ(result, gives == Gives::kNothing ? E_INVALIDARG : S_OK);
        EXPECT_EQ(buffer, expected);
      }
      // No buffer at all: the same answer, and nothing to write to.
      const Gives gives = command <= 1 ? row.gives : Gives::kNothing;
      EXPECT_EQ(object.GetCommandString(command, row.type, nullptr, nullptr, 64),
                gives == Gives::kNothing ? E_INVALIDARG : S_OK);
    }
  }
}

TEST(GetCommandString, CutsTheWideHelpTextToNineUnitsForCchMaxTen) {
  StackCreateHash object;
  wchar_t buffer[16];
  std::fill(std::begin(buffer), std::end(buffer), L'#');
  ASSERT_EQ(object.GetCommandString(1, GCS_HELPTEXTW, nullptr, reinterpret_cast<CHAR*>(buffer), 10), S_OK);
  EXPECT_EQ(std::wstring(buffer), L"File Chec");
  EXPECT_EQ(buffer[10], L'#');
}

}  // namespace
}  // namespace tessavel
