// What a large selection costs: the right-click (Initialize on a drop list of
// many existing files, then QueryContextMenu) through the real DLL under
// Wine; what Windows 11's menu asks of TessavelCommand.dll on the same
// selections (GetState and GetTitle), beside Initialize; and the command on
// many small files, beside what opening, reading and hashing them costs
// alone; and what checking a download adds to the command on one small file.
// Natively, the parts that are platform-free.
//
//   tessavel_selection_bench [--tsv] [ROUNDS]     (default: fastest of 3 rounds)
//   tessavel_selection_bench --make-files FOLDER  (natively: the files a build's run needs)
//
// With --tsv every figure is one "label<TAB>value" line, for scripts/bench.sh.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <cryptopp/cryptlib.h>

#include "bench/bench_files.h"
#include "bench/bench_timing.h"
#include "bench/figure_table.h"
#include "check/download_check.h"
#include "digest/compute_digests.h"
#include "digest/file_opening.h"
#include "report/checksum_report.h"
#include "shellext/drop_list_block.h"
#include "testing/algorithm_table.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include "bench/prebuilt_drop_list.h"
#include "check/clipboard_reference.h"
#include "host/drop_list.h"
#include "report/clipboard_text.h"
#include "shellext/drop_list_reader.h"
#include "tessavel_h.h"
#include "testing/com_apartment.h"
#include "testing/loaded_server.h"
#include "testing/path_item_array.h"
#include "testing/shell_item_arrays.h"
#include "testing/windows_path_of.h"
#include "win32/clipboard_guard.h"
#include "win32/com_ptr.h"
#include "win32/file_name_equality.h"
#include "win32/global_memory_block.h"
#include "win32/popup_menu.h"
#include "win32/task_memory.h"
#endif

namespace tessavel::bench {
namespace {

constexpr std::size_t kSelectionSizes[] = {1000, 10000, 100000};
constexpr std::size_t kSmallFileCount = kKibibyteFiles.count;
constexpr std::size_t kSmallFileSize = kKibibyteFiles.size;

// The fastest of `rounds` runs of `work`, each after its own untimed `prepare`.
double FastestOf(int rounds, const std::function<void()>& prepare, const std::function<void()>& work) {
  double best = 0;
  for (int round = 0; round < rounds; ++round) {
    prepare();
    const double seconds = SecondsOf(work);
    if (round == 0 || seconds < best) best = seconds;
  }
  return best;
}

std::string Thousands(std::size_t count) {
  std::string digits = std::to_string(count);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

// The drop list's bytes, as the shell lays them out, for the platform-free reader.
std::vector<unsigned char> WideDropListBytes(const std::vector<std::wstring>& paths) {
  std::vector<unsigned char> block(sizeof(DropFilesHeader), 0);
  block[0] = sizeof(DropFilesHeader);  // pFiles
  block[16] = 1;                       // fWide
  for (const auto& path : paths) {
    for (wchar_t unit : path) {
      block.push_back(static_cast<unsigned char>(unit & 0xFF));
      block.push_back(static_cast<unsigned char>((unit >> 8) & 0xFF));
    }
    block.insert(block.end(), 2, 0);
  }
  block.insert(block.end(), 2, 0);
  return block;
}

// Reads every path of the block into strings, as Initialize does.
std::size_t ReadAllPaths(const std::vector<unsigned char>& block) {
#ifdef _WIN32
  return DropListReader(block.data(), block.size()).ReadPaths().size();
#else
  DropListEntries list;
  if (!ReadDropListBlock(block.data(), block.size(), list)) return 0;
  std::vector<std::u16string> paths;
  paths.reserve(list.entries.size());
  for (const DropListEntry& entry : list.entries) paths.push_back(WideEntryText<char16_t>(block.data(), entry));
  return paths.size();
#endif
}

// Open, read to the end and close, as the engine opens a file, and nothing else.
std::size_t ReadWholeFile(const std::wstring& path, std::vector<char>& buffer) {
  DiskFileStream file;
  if (!OpenForBinaryReading(path, file)) throw std::runtime_error("could not open a small file");
  std::size_t total = 0;
  while (file.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || file.gcount() > 0) {
    total += static_cast<std::size_t>(file.gcount());
  }
  return total;
}

void PrintSelectionReading(const FigureTable& table, int rounds) {
  std::vector<double> seconds;
  for (std::size_t count : kSelectionSizes) {
    const std::vector<std::wstring> paths = PathsOf(kSelectionFiles, count);
    const std::vector<unsigned char> block = WideDropListBytes(paths);
    std::size_t read = 0;
    seconds.push_back(FastestOf(rounds, [] {}, [&] { read = ReadAllPaths(block); }));
    if (read != count) throw std::runtime_error("the drop list reader lost paths");
    table.Row("drop list read in one pass, " + Thousands(count) + " paths (ms)", seconds.back() * 1e3, "%.2f");
  }
  table.Row("  one pass: ratio t(100,000) / (10 x t(10,000))", seconds[2] / (10 * seconds[1]), "%.2f");
}

void PrintSmallFiles(const FigureTable& table, int rounds) {
  const std::vector<std::wstring> files = PathsOf(kKibibyteFiles, kSmallFileCount);
  const std::vector<std::wstring> emptyFiles = PathsOf(kSelectionFiles, kSmallFileCount);
  const double perFile = 1e6 / static_cast<double>(kSmallFileCount);

  std::vector<char> buffer(64 * 1024);
  std::size_t bytes = 0;
  const double openReadClose =
      FastestOf(rounds, [] {}, [&] {
        bytes = 0;
        for (const auto& path : files) bytes += ReadWholeFile(path, buffer);
      }) * perFile;
  if (bytes != kSmallFileCount * kSmallFileSize) throw std::runtime_error("short read of the small files");

  const auto hashes = testing::TableHashes();
  const std::vector<CryptoPP::byte> kibibyte(kSmallFileSize, 'x');
  CryptoPP::byte digest[64];
  const double hashing =
      FastestOf(rounds, [] {}, [&] {
        for (std::size_t i = 0; i < kSmallFileCount; ++i) {
          for (const auto& hash : hashes) {
            hash->Update(kibibyte.data(), kibibyte.size());
            hash->Final(digest);
          }
        }
      }) * perFile;

  std::size_t reportLength = 0;
  const double report = FastestOf(rounds, [] {}, [&] {
                          reportLength = BuildChecksumReport(files).clipboardText.size();
                        }) * perFile;
  const double reportEmpty = FastestOf(rounds, [] {}, [&] {
                               reportLength += BuildChecksumReport(emptyFiles).clipboardText.size();
                             }) * perFile;

  table.Row("BuildChecksumReport, 10,000 files of 1 KiB (us per file)", report, "%.1f");
  table.Row("  open, read and close alone (us per file)", openReadClose, "%.1f");
  table.Row("  1 KiB hashed eleven times in memory (us per file)", hashing, "%.1f");
  table.Row("  per-file overhead of the pipeline (us per file)", report - openReadClose - hashing, "%.1f");
  table.Row("BuildChecksumReport, 10,000 empty files (us per file)", reportEmpty, "%.1f");
}

// How names are compared: the file system's rule on Windows, exact elsewhere
// (what the benchmark times is the check, not the comparison).
bool BenchNamesEqual(std::wstring_view a, std::wstring_view b) {
#ifdef _WIN32
  return FileNamesEqual(a, b);
#else
  return a == b;
#endif
}

// What checking a download adds to the command on one small file: the
// report alone, as the command makes it with nothing to check, beside the
// report that keeps its digests and the check of a digest (as copied from a
// download page) or of a list of 1,000 lines (a distribution's SHA256SUMS),
// and on Windows reading the clipboard. Each figure is the mean of a run of
// repeats, the fastest run of `rounds`.
void PrintDownloadCheck(const FigureTable& table, int rounds) {
  constexpr int kRepeats = 500;
  // Opening a small file under Wine varies by tens of microseconds from run
  // to run: more rounds than elsewhere.
  const int checkRounds = std::max(rounds, 7);
  const std::vector<std::wstring> files = PathsOf(kKibibyteFiles, 1);
  const auto perCommand = [&](const std::function<void()>& work) {
    return FastestOf(checkRounds, [] {}, [&] {
             for (int i = 0; i < kRepeats; ++i) work();
           }) * 1e6 / kRepeats;
  };

  ComputedDigests computed;
  BuildChecksumReport(files, computed);
  if (computed.digests.size() != 1 || computed.digests[0].size() != 11) throw std::runtime_error("no digests");
  const std::wstring sha256 = computed.digests[0][7];
  // The check reads no file: it is handed the file's name in a Windows path
  // on every target, so that natively, where the path has forward slashes,
  // it names the file as on Windows.
  const std::wstring name = files[0].substr(files[0].find_last_of(L"\\/") + 1);
  const std::vector<std::wstring> checkedFiles = {L"C:\\Downloads\\" + name};
  std::wstring list;
  for (int line = 0; line < 1000; ++line) {
    wchar_t other[32];
    std::swprintf(other, 32, L"file%04d.iso", line);
    list += std::wstring(64, L"0123456789abcdef"[line % 16]) + L"  " + other + L"\n";
  }
  list += sha256 + L"  " + name + L"\n";
  const std::vector<ReferenceSource> digestSource = {{L"", L"", sha256}};
  const std::vector<ReferenceSource> listSource = {{L"", L"", list}};
  const auto check = [&](const std::vector<ReferenceSource>& sources, const std::wstring& expected) {
    DownloadCheck result = CheckDownloads(sources, checkedFiles, computed, BenchNamesEqual);
    if (result.warns || result.paragraphs.find(expected) == std::wstring::npos) {
      throw std::runtime_error("the check did not find the file's digest");
    }
  };
  const std::wstring digestFound = L"matches: SHA-256 of " + name;
  const std::wstring listFound = L" " + name + L": matches (SHA-256)";

  std::size_t length = 0;
  const double reportAlone = perCommand([&] { length += BuildChecksumReport(files).summaryText.size(); });
  const double withDigest = perCommand([&] {
    ComputedDigests kept;
    length += BuildChecksumReport(files, kept).summaryText.size();
    check(digestSource, digestFound);
  });
  const double withList = perCommand([&] {
    ComputedDigests kept;
    length += BuildChecksumReport(files, kept).summaryText.size();
    check(listSource, listFound);
  });
  const double digestCheck = perCommand([&] { check(digestSource, digestFound); });
  const double listCheck = perCommand([&] { check(listSource, listFound); });
  if (length == 0) throw std::runtime_error("no report");

  table.Row("command's report, one 1 KiB file, nothing to check (us)", reportAlone, "%.1f");
  table.Row("  the same with a digest checked (us)", withDigest, "%.1f");
  table.Row("  the same with a 1,000-line list checked (us)", withList, "%.1f");
  table.Row("  the digest's check alone (us)", digestCheck, "%.2f");
  table.Row("  the 1,000-line list's check alone (us)", listCheck, "%.1f");
  double clipboardRead = 0;
#ifdef _WIN32
  // Beside what every command does with the clipboard: its report placed.
  const std::wstring report = BuildChecksumReport(files).clipboardText;
  const double placed = perCommand([&] {
    if (!SetClipboardText(nullptr, report)) throw std::runtime_error("the clipboard took no text");
  });
  // The digest as a page the user copied it from places it: without the
  // mark of our own report, which the check skips unread.
  {
    const ClipboardGuard clipboard(nullptr);
    if (!clipboard.IsOpen() || !EmptyClipboard() || !PlaceTextOnOpenClipboard(sha256)) {
      throw std::runtime_error("the clipboard took no text");
    }
  }
  clipboardRead = perCommand([&] {
    if (ReadClipboardReference() != sha256) throw std::runtime_error("the clipboard's text was not read");
  });
  // The same placement without the mark of our own report: the difference
  // is what the mark costs every command.
  const double unmarked = perCommand([&] {
    {
      const ClipboardGuard clipboard(nullptr);
      if (clipboard.IsOpen()) EmptyClipboard();
    }
    const ClipboardGuard clipboard(nullptr);
    if (!clipboard.IsOpen() || !PlaceTextOnOpenClipboard(report)) throw std::runtime_error("the clipboard took no text");
  });
  table.Row("  the clipboard's digest read (us)", clipboardRead, "%.1f");
  table.Row("  the report placed, as every command does (us)", placed, "%.1f");
  table.Row("  the same placed without our report's mark (us)", unmarked, "%.1f");
#endif
  table.Row("  the digest's read and check / the report alone (%)", (digestCheck + clipboardRead) / reportAlone * 100,
            "%.1f");
}

#ifdef _WIN32

// DragQueryFileW entry by entry: how the drop list was read before.
std::size_t ReadByIndex(HGLOBAL block) {
  const auto drop = static_cast<HDROP>(block);
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  std::wstring path;
  for (UINT index = 0; index < count; ++index) {
    path.assign(DragQueryFileW(drop, index, nullptr, 0) + 1, L'\0');
    DragQueryFileW(drop, index, path.data(), static_cast<UINT>(path.size()));
  }
  return count;
}

void PrintRightClick(const FigureTable& table, int rounds) {
  const testing::ComApartment apartment;
  if (FAILED(apartment.result())) throw std::runtime_error("no apartment");
  {
    const testing::LoadedServer dll{testing::WindowsPathOf(TESSAVEL_DLL_PATH)};
    if (!dll.loaded()) throw std::runtime_error("could not load Tessavel.dll");
    std::vector<double> initialize;
    std::vector<double> rightClick;
    for (std::size_t count : kSelectionSizes) {
      const GlobalMemoryBlock list(host::BuildDropList(PathsOf(kSelectionFiles, count)));
      if (!list) throw std::runtime_error("no memory for the drop list");
      PrebuiltDropList dataObject(list.Get());

      ComPtr<IShellExtInit> handler;
      HRESULT result = E_FAIL;
      // Twice the rounds: a right-click is short, and the ratio between two
      // of them is only as steady as the slower of its two figures.
      initialize.push_back(FastestOf(2 * rounds, [&] {
                                       handler = dll.NewHandler();
                                       if (!handler) throw std::runtime_error("could not create a CCreateHash");
                                     },
                                     [&] { result = handler->Initialize(nullptr, &dataObject, nullptr); }));
      if (result != S_OK) throw std::runtime_error("Initialize failed");

      ComPtr<IContextMenu> menuHandler;
      handler.As(&menuHandler);
      std::optional<PopupMenu> menu;
      HRESULT inserted = E_FAIL;
      const double query = FastestOf(
          rounds, [&] { menu.emplace(); },
          [&] { inserted = menuHandler->QueryContextMenu(menu->Get(), 0, 1, 0x7FFF, CMF_NORMAL); });
      if (inserted != MAKE_HRESULT(SEVERITY_SUCCESS, 0, 2)) throw std::runtime_error("QueryContextMenu failed");
      rightClick.push_back(initialize.back() + query);

      table.Row("Initialize, " + Thousands(count) + " files (ms)", initialize.back() * 1e3, "%.1f");
      table.Row("  QueryContextMenu after it, " + Thousands(count) + " files (us)", query * 1e6, "%.1f");
    }
    table.Row("Initialize: ratio t(100,000) / (10 x t(10,000))", initialize[2] / (10 * initialize[1]), "%.2f");
    table.Row("right-click: ratio t(100,000) / (10 x t(10,000))", rightClick[2] / (10 * rightClick[1]), "%.2f");

    // Before: the same lists read entry by entry (100,000 would take minutes).
    for (std::size_t count : {kSelectionSizes[0], kSelectionSizes[1]}) {
      const GlobalMemoryBlock list(host::BuildDropList(PathsOf(kSelectionFiles, count)));
      if (!list) throw std::runtime_error("no memory for the drop list");
      std::size_t read = 0;
      const double seconds = FastestOf(1, [] {}, [&] { read = ReadByIndex(list.Get()); });
      if (read != count) throw std::runtime_error("DragQueryFileW lost paths");
      table.Row("drop list read by DragQueryFileW index, " + Thousands(count) + " paths (ms)", seconds * 1e3,
                "%.1f");
    }
  }
}

// Initialize alone on a drop list of `paths`, the fastest of `rounds`.
double TimeInitialize(const testing::LoadedServer& dll, const std::vector<std::wstring>& paths, int rounds) {
  const GlobalMemoryBlock list(host::BuildDropList(paths));
  if (!list) throw std::runtime_error("no memory for the drop list");
  PrebuiltDropList dataObject(list.Get());
  ComPtr<IShellExtInit> handler;
  HRESULT result = E_FAIL;
  const double seconds = FastestOf(2 * rounds, [&] {
                                     handler = dll.NewHandler();
                                     if (!handler) throw std::runtime_error("could not create a CCreateHash");
                                   },
                                   [&] { result = handler->Initialize(nullptr, &dataObject, nullptr); });
  if (result != S_OK) throw std::runtime_error("Initialize failed");
  return seconds;
}

struct CommandTimes {
  double state = 0;
  double title = 0;
  long titleItemsExamined = 0;  // paths asked by one GetTitle, when the items count them
};

// GetState (the slow call: every item it needs) and GetTitle over `items`,
// each on a new object as Explorer makes one per right-click, the fastest of
// `rounds`. `counted`, when given, is `items` itself, counting the paths
// asked of it.
CommandTimes TimeCommand(const testing::LoadedServer& dll, IShellItemArray* items, int rounds,
                         const wchar_t* expectedTitle, EXPCMDSTATE expectedState,
                         const testing::PathItemArray* counted = nullptr) {
  ComPtr<IExplorerCommand> command;
  const auto newCommand = [&] {
    command = dll.NewExplorerCommand();
    if (!command) throw std::runtime_error("could not create a CExplorerCommand");
  };
  CommandTimes times;
  EXPCMDSTATE state = 0;
  HRESULT result = E_FAIL;
  times.state = FastestOf(2 * rounds, newCommand, [&] { result = command->GetState(items, TRUE, &state); });
  if (result != S_OK || state != expectedState) throw std::runtime_error("GetState gave another answer");
  TaskMemoryString title;
  long pathsBefore = 0;
  times.title = FastestOf(2 * rounds, [&] {
    newCommand();
    if (counted) pathsBefore = counted->pathRequests();
  }, [&] { result = command->GetTitle(items, title.Put()); });
  if (counted) times.titleItemsExamined = counted->pathRequests() - pathsBefore;
  const bool titleRight = result == S_OK && title && std::wstring(title.Get()) == expectedTitle;
  if (!titleRight) throw std::runtime_error("GetTitle gave another answer");
  return times;
}

// An item array that claims 0xFFFFFFFF items and holds one file: each call
// ends where GetItemAt first fails, Invoke with that failure and no box.
void PrintLyingArray(const FigureTable& table, const testing::LoadedServer& dll, const std::wstring& file,
                     int rounds) {
  testing::PathItemArray lying(std::vector<std::wstring>{file});
  lying.ClaimCount(0xFFFFFFFF);
  ComPtr<IExplorerCommand> command;
  const auto newCommand = [&] {
    command = dll.NewExplorerCommand();
    if (!command) throw std::runtime_error("could not create a CExplorerCommand");
  };
  TaskMemoryString title;
  HRESULT titleResult = E_FAIL;
  const double titleSeconds =
      FastestOf(2 * rounds, newCommand, [&] { titleResult = command->GetTitle(&lying, title.Put()); });
  const bool titleRight = titleResult == S_OK && title && std::wstring(title.Get()) == L"Create Checksum";
  if (!titleRight) throw std::runtime_error("GetTitle gave another answer on the lying array");
  EXPCMDSTATE state = 0;
  HRESULT stateResult = E_FAIL;
  const double stateSeconds =
      FastestOf(2 * rounds, newCommand, [&] { stateResult = command->GetState(&lying, TRUE, &state); });
  if (stateResult != S_OK || state != ECS_ENABLED) throw std::runtime_error("GetState gave another answer");
  HRESULT invoked = S_OK;
  const long itemsBefore = lying.itemRequests();
  const double invokeSeconds = FastestOf(1, newCommand, [&] { invoked = command->Invoke(&lying, nullptr); });
  if (invoked != E_INVALIDARG) throw std::runtime_error("Invoke ran over the lying array");
  table.Row("lying array, 0xFFFFFFFF claimed, one file: GetTitle (us)", titleSeconds * 1e6, "%.1f");
  table.Row("lying array, 0xFFFFFFFF claimed, one file: GetState (us)", stateSeconds * 1e6, "%.1f");
  table.Row("lying array, 0xFFFFFFFF claimed, one file: Invoke (us)", invokeSeconds * 1e6, "%.1f");
  table.Row("lying array, 0xFFFFFFFF claimed, one file: items Invoke asks",
            static_cast<double>(lying.itemRequests() - itemsBefore), "%.0f");
}

// Windows 11's menu asks GetState and GetTitle on every right-click. A
// selection of files is answered by its first item or two, whatever its
// size. Behind folders, the slow GetState does one path and one attribute
// query per item, timed beside Initialize on the same paths, which queries
// every one of them too; GetTitle examines no more than the state's quick
// call does, and answers the plural when not decided by then.
void PrintExplorerCommand(const FigureTable& table, int rounds) {
  const testing::ComApartment apartment;
  if (FAILED(apartment.result())) throw std::runtime_error("no apartment");
  const testing::LoadedServer classic{testing::WindowsPathOf(TESSAVEL_DLL_PATH)};
  const testing::LoadedServer dll{testing::WindowsPathOf(TESSAVEL_COMMAND_DLL_PATH)};
  if (!classic.loaded() || !dll.loadedAsClassServer()) throw std::runtime_error("could not load the DLLs");

  std::vector<double> worstState;
  std::vector<double> worstTitle;
  for (std::size_t i = 0; i < std::size(kSelectionSizes); ++i) {
    const std::size_t count = kSelectionSizes[i];
    const std::vector<std::wstring> files = PathsOf(kSelectionFiles, count);
    testing::PathItemArray fileItems(files);
    const CommandTimes typical = TimeCommand(dll, &fileItems, rounds, L"Create Checksums", ECS_ENABLED);
    table.Row("GetState, " + Thousands(count) + " files (us)", typical.state * 1e6, "%.1f");
    table.Row("GetTitle, " + Thousands(count) + " files (us)", typical.title * 1e6, "%.1f");

    // Their folder, count - 1 times, then one of the files.
    const std::wstring folder = files.front().substr(0, files.front().rfind(L'\\'));
    std::vector<std::wstring> foldersFirst(count - 1, folder);
    foldersFirst.push_back(files.back());
    testing::PathItemArray worstItems(foldersFirst);
    const CommandTimes worst =
        TimeCommand(dll, &worstItems, rounds, L"Create Checksums", ECS_ENABLED, &worstItems);
    const double initialize = TimeInitialize(classic, foldersFirst, rounds);
    worstState.push_back(worst.state);
    worstTitle.push_back(worst.title);
    // Every label names its size: scripts/bench.sh joins the targets' rows by label.
    const std::string behind = "  the file behind " + Thousands(count - 1) + " folders: ";
    table.Row(behind + "GetState (ms)", worst.state * 1e3, "%.2f");
    table.Row(behind + "GetTitle (ms)", worst.title * 1e3, "%.2f");
    table.Row(behind + "GetTitle, items examined", static_cast<double>(worst.titleItemsExamined), "%.0f");
    table.Row(behind + "Initialize (ms)", initialize * 1e3, "%.2f");
    table.Row(behind + "GetState / Initialize", worst.state / initialize, "%.2f");
  }
  table.Row("GetState behind folders: ratio t(100,000) / (10 x t(10,000))", worstState[2] / (10 * worstState[1]),
            "%.2f");
  // Bounded: the same time behind 99,999 folders as behind 999.
  table.Row("GetTitle behind folders: ratio t(100,000) / t(1,000)", worstTitle[2] / worstTitle[0], "%.2f");
  PrintLyingArray(table, dll, PathsOf(kSelectionFiles, 1).front(), rounds);

  // For information: Wine's own shell items. A full pass through 1,000 of
  // them, one GetDisplayName(SIGDN_FILESYSPATH) each, is what a selection
  // decided only by its last item costs there; it measures Wine.
  testing::ItemIdLists lists;
  const std::wstring kibibyteFile = PathsOf(kKibibyteFiles, 1).front();
  if (!lists.AddFolderContents(kibibyteFile.substr(0, kibibyteFile.rfind(L'\\')), 1000)) {
    throw std::runtime_error("Wine enumerated no files");
  }
  const ComPtr<IShellItemArray> wineItems = lists.ItemArray();
  if (!wineItems) throw std::runtime_error("Wine built no item array");
  const CommandTimes wine = TimeCommand(dll, wineItems.Get(), 1, L"Create Checksums", ECS_ENABLED);
  table.Row("Wine's items, 1,000 files: GetState (ms)", wine.state * 1e3, "%.2f");
  table.Row("Wine's items, 1,000 files: GetTitle (ms)", wine.title * 1e3, "%.2f");
  std::size_t named = 0;
  const double pass = FastestOf(1, [] {}, [&] {
    for (DWORD index = 0; index < 1000; ++index) {
      ComPtr<IShellItem> item;
      TaskMemoryString path;
      if (SUCCEEDED(wineItems->GetItemAt(index, &item)) &&
          SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, path.Put()))) {
        ++named;
      }
    }
  });
  if (named != 1000) throw std::runtime_error("Wine's items lost their paths");
  table.Row("Wine's items, 1,000 files: every path once (ms)", pass * 1e3, "%.1f");
}

#endif

int Run(bool tsv, int rounds) {
  const FigureTable table(tsv, 58);
  if (!tsv) std::printf("Tessavel selection benchmark, %s, fastest of %d rounds\n", TargetName(), rounds);
  table.Row("target", TargetName());
#ifdef _WIN32
  PrintRightClick(table, rounds);
  PrintExplorerCommand(table, rounds);
#else
  MakeFileSets(TESSAVEL_BENCH_FILES_DIR);
#endif
  PrintSelectionReading(table, rounds);
  PrintSmallFiles(table, rounds);
  PrintDownloadCheck(table, rounds);
  return 0;
}

}  // namespace
}  // namespace tessavel::bench

int main(int argc, char** argv) {
  bool tsv = false;
  int rounds = 3;
#ifndef _WIN32
  if (argc == 3 && std::strcmp(argv[1], "--make-files") == 0) {
    try {
      tessavel::bench::MakeFileSets(argv[2]);
      return 0;
    } catch (const std::exception& error) {
      std::fprintf(stderr, "tessavel_selection_bench: %s\n", error.what());
      return 1;
    }
  }
#endif
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--tsv") == 0) {
      tsv = true;
    } else if ((rounds = std::atoi(argv[i])) <= 0) {
      std::fprintf(stderr, "usage: tessavel_selection_bench [--tsv] [ROUNDS]\n");
      return 2;
    }
  }
  try {
    return tessavel::bench::Run(tsv, rounds);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tessavel_selection_bench: %s\n", error.what());
    return 1;
  }
}
