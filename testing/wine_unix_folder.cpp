#include "testing/wine_unix_folder.h"

#include <windows.h>

#include <atomic>
#include <exception>

#include "testing/wide_path.h"
#include "testing/write_file.h"
#include "win32/kernel_handle.h"

namespace tessavel::testing {
namespace {

constexpr wchar_t kShell[] = L"Z:\\bin\\sh";
constexpr wchar_t kRemove[] = L"Z:\\bin\\rm";
constexpr wchar_t kScriptName[] = L"make_fifo.sh";

// Makes the FIFO $1, in place of the file there if there is one (Wine
// moves no FIFO); with $3 "idle", opens it for reading and writing first
// (which on Linux waits for no reader) and holds it open while the file $2
// exists, two minutes at most, should the test die without removing it.
// "$2.ready" says the FIFO is in place. The script keeps none of the test's
// output pipes open.
constexpr char kScript[] =
    "exec </dev/null >/dev/null 2>&1\n"
    "mkfifo \"$1.new\" || exit 1\n"
    "if [ \"$3\" = idle ]; then exec 3<>\"$1.new\"; fi\n"
    "mv -f \"$1.new\" \"$1\" || exit 1\n"
    ": >\"$2.ready\"\n"
    "if [ \"$3\" != idle ]; then exit 0; fi\n"
    "i=0\n"
    "while [ -e \"$2\" ] && [ $i -lt 1200 ]; do sleep 0.1; i=$((i+1)); done\n";

std::atomic<unsigned> g_foldersMade{0};

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Z:\a\b as the Linux path /a/b.
std::wstring LinuxPathOf(const std::wstring& zPath) {
  std::wstring linux = zPath.substr(2);
  for (auto& c : linux) {
    if (c == L'\\') c = L'/';
  }
  return linux;
}

void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = entry.cFileName;
      if (name == L"." || name == L"..") continue;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(folder + L"\\" + name);
      } else {
        DeleteFileW((folder + L"\\" + name).c_str());
      }
    } while (FindNextFileW(search, &entry));
    FindClose(search);
  }
  RemoveDirectoryW(folder.c_str());
}

// Starts a Linux program. Wine hands back no handle that can be waited on
// for one, so callers watch for a file it makes or removes instead.
bool StartLinuxProgram(const wchar_t* program, const std::wstring& commandLine) {
  std::wstring line = commandLine;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return false;
  }
  const KernelHandle processHandle(process.hProcess);
  const KernelHandle threadHandle(process.hThread);
  return true;
}

bool AppearsWithin(const std::wstring& path, DWORD milliseconds) {
  const ULONGLONG deadline = GetTickCount64() + milliseconds;
  while (!Exists(path)) {
    if (GetTickCount64() > deadline) return false;
    Sleep(10);
  }
  return true;
}

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

}  // namespace

bool RunsUnderWine() {
  // Wine's kernel32 exports its path conversions; Windows' has none of them.
  const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  return kernel && GetProcAddress(kernel, "wine_get_unix_file_name");
}

WineUnixFolder::WineUnixFolder(const std::wstring& purpose) {
  if (!RunsUnderWine() || GetFileAttributesW(kShell) == INVALID_FILE_ATTRIBUTES) return;
  const std::wstring path = L"Z:\\tmp\\tessavel-" + purpose + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                            std::to_wstring(g_foldersMade++);
  if (Exists(path)) RemoveTree(path);  // left by an earlier process of the same id
  if (!CreateDirectoryW(path.c_str(), nullptr)) return;
  m_path = path;
  if (AddFile(kScriptName, kScript).empty()) {
    RemoveTree(m_path);
    m_path.clear();
  }
}

WineUnixFolder::~WineUnixFolder() {
  if (m_path.empty()) return;
  for (const auto& keep : m_keepFiles) DeleteFileW(keep.c_str());
  RemoveTree(m_path);
  // Wine deletes no FIFO: the Linux side removes what is left.
  if (Exists(m_path) && StartLinuxProgram(kRemove, L"rm -rf " + Quoted(LinuxPathOf(m_path)))) {
    const ULONGLONG deadline = GetTickCount64() + 30000;
    while (Exists(m_path) && GetTickCount64() < deadline) Sleep(10);
  }
}

std::wstring WineUnixFolder::AddFile(const std::wstring& name, const std::string& bytes) const {
  if (m_path.empty()) return {};
  const std::wstring path = PathOf(name);
  try {
    WriteFile(PathFromWide(path), bytes);
  } catch (const std::exception&) {
    return {};
  }
  return path;
}

std::wstring WineUnixFolder::AddFifo(const std::wstring& name, FifoWriter writer) {
  if (m_path.empty()) return {};
  const std::wstring fifo = PathOf(name);
  const std::wstring keep = PathOf(name + L".keep");
  if (AddFile(name + L".keep", "").empty()) return {};
  m_keepFiles.push_back(keep);
  DeleteFileW((keep + L".ready").c_str());  // a FIFO of the same name made before
  const std::wstring command = L"sh " + Quoted(LinuxPathOf(PathOf(kScriptName))) + L" " +
                               Quoted(LinuxPathOf(fifo)) + L" " + Quoted(LinuxPathOf(keep)) + L" " +
                               (writer == FifoWriter::kIdle ? L"idle" : L"none");
  if (!StartLinuxProgram(kShell, command)) return {};
  // Two minutes: Wine may be slow to start a process on a busy machine.
  if (!AppearsWithin(keep + L".ready", 120000)) return {};
  return fifo;
}

}  // namespace tessavel::testing
