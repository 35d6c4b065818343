// The one-pass reader against the platform's own DragQueryFileW, read entry
// by entry: on every well-formed list both give the same paths in the same
// order.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/drop_list.h"
#include "shellext/drop_list_reader.h"
#include "win32/global_memory_block.h"
#include "win32/locked_global.h"

namespace tessavel {
namespace {

using Paths = std::vector<std::wstring>;

// The reference: the count, then each entry by index.
Paths ReadWithDragQueryFile(HGLOBAL block) {
  // HDROP and HGLOBAL name the same block here, so the cast needs no conversion and the caller
  // still owns the memory.
  const auto drop = static_cast<HDROP>(block);
  Paths paths;
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT index = 0; index < count; ++index) {
    // With no buffer the call gives the length without the null, so one unit is added for it. For
    // "C:\a.txt" the string gets 9 units, and the second call's result of 8 cuts the null off
    // again.
    std::wstring path(DragQueryFileW(drop, index, nullptr, 0) + 1, L'\0');
    path.resize(DragQueryFileW(drop, index, path.data(), static_cast<UINT>(path.size())));
    paths.push_back(path);
  }
  // Wine counts a list without paths as one empty path; Windows, and the
  // one-pass reader, count none.
  if (paths == Paths{L""}) paths.clear();
  return paths;
}

Paths ReadInOnePass(HGLOBAL block) {
  const LockedGlobal locked(block);
  // This marker stands in for a failed lock. An empty result would equal the reference for the
  // empty lists and let the failure pass.
  if (!locked) return {L"(the block could not be locked)"};
  return DropListReader(locked.Data(), GlobalSize(block)).ReadPaths();
}

struct ListCase {
  const char* name;
  HGLOBAL block;
  // A fixed number beside the reference, so that two readers which both lose paths do not pass by
  // agreeing.
  size_t expectedCount;
};

TEST(DropListReaderTest, GivesWhatDragQueryFileGivesEntryByEntry) {
  Paths many;
  for (int i = 0; i < 10000; ++i) many.push_back(L"C:\\Photos\\2024\\IMG_" + std::to_wstring(i) + L".jpg");
  // 7 + 300 + 1 + 40000 = 40308 units, far beyond MAX_PATH. None of the listed files is created,
  // because the test compares text alone.
  const std::wstring longPath = L"\\\\?\\C:\\" + std::wstring(300, L'd') + L"\\" + std::wstring(40000, L'f');
  const ListCase cases[] = {
      {"an empty list", host::BuildDropList({}), 0},
      {"one path", host::BuildDropList({L"C:\\a.txt"}), 1},
      {"wide paths in their order", host::BuildDropList({L"C:\\b", L"C:\\A", L"D:\\b", L"C:\\b"}), 4},
      {"wide non-ASCII names", host::BuildDropList({L"C:\\\x65E5\x672C\\\x8A9E.txt", L"C:\\\xD83D\xDE00.png",
                                                       L"C:\\caf\u00E9", L"\\\\server\\\u0161are\\f"}), 4},
      {"long paths", host::BuildDropList({longPath, L"C:\\short", std::wstring(5000, L'z')}), 3},
      {"10,000 paths", host::BuildDropList(many), many.size()},
      {"a narrow path", host::BuildNarrowDropList({"C:\\a.txt"}), 1},
      {"narrow paths", host::BuildNarrowDropList({"C:\\b", "C:\\a", "C:\\folder\\c.dat"}), 3},
      {"narrow non-ASCII names", host::BuildNarrowDropList({"C:\\caf\xE9.txt", "C:\\\xC4\xD6\xDC", "C:\\\x80\x9F"}), 3},
      {"a long narrow path", host::BuildNarrowDropList({"C:\\" + std::string(20000, 'n')}), 1},
      {"an empty narrow list", host::BuildNarrowDropList({}), 0},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    ASSERT_NE(row.block, nullptr);
    const Paths reference = ReadWithDragQueryFile(row.block);
    EXPECT_EQ(reference.size(), row.expectedCount);
    EXPECT_EQ(ReadInOnePass(row.block), reference);
    // The block came from the host builder in the table above and is freed here, once both readers
    // are done with it.
    GlobalFree(row.block);
  }
}

}  // namespace
}  // namespace tessavel
