// shellhost: does what Explorer does when a user right-clicks files and picks
// a command, so Tessavel can be tried and tested without Explorer.
//
//   shellhost [--pick TEXT | --list] [--interactive] [--capture FILE.bmp] PATH...
//
// It builds one shell data object for all the paths (they may lie in different
// folders), creates every handler registered under
// HKEY_CLASSES_ROOT\*\ShellEx\ContextMenuHandlers in-process, initialises it
// with the selection, lets it fill a real popup menu, prints each item with its
// help text, invokes the item named by --pick (by default the first whose text
// begins with "Create Checksum"), and prints what the message box said and
// what the clipboard then holds. Unattended it closes the box itself;
// --interactive leaves it up for a person.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <utility>
#include <string>
#include <vector>

#include "host/message_box_watcher.h"
#include "tools/shellhost/console_output.h"
#include "tools/shellhost/drop_list_data_object.h"
#include "tools/shellhost/window_capture.h"
#include "win32/clipboard_guard.h"
#include "win32/com_ptr.h"
#include "win32/locked_global.h"
#include "win32/popup_menu.h"
#include "win32/registry_key.h"
#include "win32/stg_medium_guard.h"
#include "win32/task_memory.h"

using tessavel::ClipboardGuard;
using tessavel::ComPtr;
using tessavel::LockedGlobal;
using tessavel::PopupMenu;
using tessavel::RegistryKey;
using tessavel::StgMediumGuard;
using tessavel::TaskMemory;
using shellhost::Print;
using shellhost::PrintBlock;
using shellhost::PrintLine;

namespace {

constexpr UINT kFirstCommandId = 1;
constexpr UINT kLastCommandId = 0x7FFF;
constexpr wchar_t kHandlersKey[] = L"*\\ShellEx\\ContextMenuHandlers";

struct Options {
  std::wstring pick = L"Create Checksum";
  bool pickByPrefix = true;
  bool list = false;
  bool interactive = false;
  std::wstring captureFile;
  std::vector<std::wstring> paths;
};

using UniquePidl = TaskMemory<ITEMIDLIST>;

struct Handler {
  std::wstring name;
  std::wstring clsid;
  ComPtr<IContextMenu> menu;
  UINT firstId = 0;
  UINT idCount = 0;
};

struct MenuItem {
  std::wstring text;
  Handler* handler;
  UINT offset;
};

std::wstring HexResult(HRESULT hr) {
  wchar_t text[16];
  wsprintfW(text, L"0x%08lX", static_cast<unsigned long>(hr));
  return text;
}

bool ParseOptions(int argc, wchar_t** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::wstring arg = argv[i];
    if (arg == L"--pick" && i + 1 < argc) {
      options.pick = argv[++i];
      options.pickByPrefix = false;
    } else if (arg == L"--list") {
      options.list = true;
    } else if (arg == L"--interactive") {
      options.interactive = true;
    } else if (arg == L"--capture" && i + 1 < argc) {
      options.captureFile = argv[++i];
    } else if (arg.rfind(L"--", 0) == 0) {
      return false;
    } else {
      options.paths.push_back(arg);
    }
  }
  return !options.paths.empty();
}

std::wstring ParentFolder(const std::wstring& path) {
  const size_t separator = path.find_last_of(L'\\');
  return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
}

// Explorer hands handlers the selection of one folder as that folder's data
// object over its items; shellhost does the same whenever every path lies in
// one folder. An item that names nothing gets a simple identifier, the way a
// selection looks when a file was deleted after it was selected. A selection
// across folders (a search result) arrives as a plain drop list instead:
// Wine's shell data objects render drop lists for the items of one folder only.
HRESULT CreateSelection(const std::vector<std::wstring>& paths, ComPtr<IDataObject>& selection) {
  const std::wstring parent = ParentFolder(paths.front());
  bool oneFolder = !parent.empty();
  for (const auto& path : paths) oneFolder = oneFolder && ParentFolder(path) == parent;
  if (!oneFolder) {
    PrintLine(L"The items lie in several folders: they are handed over as a drop list.");
    return shellhost::CreateDropListDataObject(paths, selection.ReleaseAndGetAddressOf());
  }

  ComPtr<IShellFolder> desktop;
  HRESULT hr = SHGetDesktopFolder(&desktop);
  if (FAILED(hr)) return hr;
  std::wstring parentName = parent;
  ITEMIDLIST* rawParent = nullptr;
  if (FAILED(hr = desktop->ParseDisplayName(nullptr, nullptr, parentName.data(), nullptr, &rawParent, nullptr))) return hr;
  UniquePidl parentPidl(rawParent);
  ComPtr<IShellFolder> folder;
  if (FAILED(hr = desktop->BindToObject(parentPidl.Get(), nullptr, IID_PPV_ARGS(&folder)))) return hr;

  std::vector<UniquePidl> children;
  std::vector<LPCITEMIDLIST> items;
  for (const auto& path : paths) {
    std::wstring name = path.substr(parent.size());
    ITEMIDLIST* child = nullptr;
    if (FAILED(folder->ParseDisplayName(nullptr, nullptr, name.data(), nullptr, &child, nullptr))) {
      PrintLine(L"  (" + path + L" names nothing: passed on as a selection whose file has gone)");
      UniquePidl simple(SHSimpleIDListFromPath(path.c_str()));
      if (!simple) return E_FAIL;
      child = ILClone(ILFindLastID(simple.Get()));
    }
    children.emplace_back(child);
    items.push_back(child);
  }
  return folder->GetUIObjectOf(nullptr, static_cast<UINT>(items.size()), items.data(), IID_IDataObject, nullptr,
                               reinterpret_cast<void**>(selection.ReleaseAndGetAddressOf()));
}

std::vector<Handler> RegisteredHandlers() {
  std::vector<Handler> handlers;
  RegistryKey key;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, kHandlersKey, 0, KEY_READ, key.Put()) != ERROR_SUCCESS) return handlers;
  for (DWORD index = 0;; ++index) {
    wchar_t name[256];
    DWORD nameLength = 256;
    if (RegEnumKeyExW(key.Get(), index, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    // The handler's key holds its class identifier as default value; some
    // handlers are registered with the identifier as the key name instead.
    wchar_t clsid[64] = {};
    LONG size = sizeof(clsid);
    if (RegQueryValueW(key.Get(), name, clsid, &size) != ERROR_SUCCESS || clsid[0] == L'\0') lstrcpynW(clsid, name, 64);
    handlers.push_back(Handler{name, clsid, nullptr, 0, 0});
  }
  return handlers;
}

std::wstring ClipboardText() {
  const ClipboardGuard clipboard(nullptr);
  if (!clipboard.IsOpen()) return L"(the clipboard could not be opened)";
  const LockedGlobal data(GetClipboardData(CF_UNICODETEXT));
  if (!data) return L"(no Unicode text on the clipboard)";
  return static_cast<const wchar_t*>(data.Data());
}

// What the handlers will read: the selection as a drop list of paths.
void PrintDropList(IDataObject* selection) {
  FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  const HRESULT hr = selection->GetData(&format, &medium);
  if (FAILED(hr)) {
    PrintLine(L"The data object offers no drop list: " + HexResult(hr));
    return;
  }
  const StgMediumGuard received(medium);
  const auto drop = static_cast<HDROP>(received.Get().hGlobal);
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  PrintLine(L"Drop list (" + std::to_wstring(count) + L" paths):");
  for (UINT i = 0; i < count; ++i) {
    std::wstring path(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
    path.resize(DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
    PrintLine(L"  " + path);
  }
}

HWND CreateOwnerWindow() {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"TessavelShellHost";
  RegisterClassW(&windowClass);
  return CreateWindowExW(0, windowClass.lpszClassName, L"Tessavel shell host", WS_OVERLAPPEDWINDOW, 0, 0,
                         100, 100, nullptr, nullptr, windowClass.hInstance, nullptr);
}

int Run(const Options& options) {
  PrintLine(L"Selection (" + std::to_wstring(options.paths.size()) + L" items):");
  for (const auto& path : options.paths) PrintLine(L"  " + path);
  ComPtr<IDataObject> selection;
  HRESULT hr = CreateSelection(options.paths, selection);
  if (FAILED(hr)) {
    PrintLine(L"Could not build the selection's data object: " + HexResult(hr));
    return 2;
  }
  PrintDropList(selection.Get());

  RegistryKey progId;
  RegOpenKeyExW(HKEY_CLASSES_ROOT, L"*", 0, KEY_READ, progId.Put());

  std::vector<Handler> handlers = RegisteredHandlers();
  PrintLine(L"Context menu handlers registered for all files: " + std::to_wstring(handlers.size()));

  const PopupMenu popup;
  HMENU menu = popup.Get();
  UINT nextId = kFirstCommandId;
  for (auto& handler : handlers) {
    PrintLine(L"Handler " + handler.name + L" " + handler.clsid);
    CLSID clsid{};
    if (FAILED(hr = CLSIDFromString(handler.clsid.c_str(), &clsid))) {
      PrintLine(L"  not a class identifier: " + HexResult(hr));
      continue;
    }
    ComPtr<IShellExtInit> init;
    if (FAILED(hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&init)))) {
      PrintLine(L"  could not be created: " + HexResult(hr));
      continue;
    }
    if (FAILED(hr = init->Initialize(nullptr, selection.Get(), progId.Get()))) {
      PrintLine(L"  Initialize: " + HexResult(hr));
      continue;
    }
    if (FAILED(hr = init.As(&handler.menu))) {
      PrintLine(L"  no IContextMenu: " + HexResult(hr));
      continue;
    }
    const int before = GetMenuItemCount(menu);
    hr = handler.menu->QueryContextMenu(menu, static_cast<UINT>(before), nextId, kLastCommandId, CMF_NORMAL);
    if (FAILED(hr)) {
      PrintLine(L"  QueryContextMenu: " + HexResult(hr));
      continue;
    }
    handler.firstId = nextId;
    handler.idCount = HRESULT_CODE(hr);
    nextId += handler.idCount;
    PrintLine(L"  identifiers used: " + std::to_wstring(handler.idCount));
  }

  std::vector<MenuItem> added;
  for (int position = 0; position < GetMenuItemCount(menu); ++position) {
    wchar_t text[256] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = 256;
    if (!GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info)) continue;
    for (auto& handler : handlers) {
      if (handler.idCount == 0 || info.wID < handler.firstId || info.wID >= handler.firstId + handler.idCount) continue;
      const UINT offset = info.wID - handler.firstId;
      wchar_t help[256] = {};
      const HRESULT helpResult =
          handler.menu->GetCommandString(offset, GCS_HELPTEXTW, nullptr, reinterpret_cast<LPSTR>(help), 256);
      PrintLine(L"Menu item: " + std::wstring(text));
      PrintLine(L"  handler: " + handler.name + L", command offset " + std::to_wstring(offset));
      PrintLine(L"  help text: " + (SUCCEEDED(helpResult) ? std::wstring(help) : L"(none: " + HexResult(helpResult) + L")"));
      added.push_back(MenuItem{text, &handler, offset});
    }
  }
  if (added.empty()) PrintLine(L"No menu items were added.");

  int status = 0;
  if (!options.list) {
    const MenuItem* chosen = nullptr;
    for (const auto& item : added) {
      const bool match = options.pickByPrefix ? item.text.rfind(options.pick, 0) == 0 : item.text == options.pick;
      if (match) {
        chosen = &item;
        break;
      }
    }
    if (!chosen) {
      PrintLine(L"No menu item to pick matches \"" + options.pick + L"\".");
      status = 1;
    } else {
      HWND owner = CreateOwnerWindow();
      PrintLine(L"Invoking: " + chosen->text);
      tessavel::host::MessageBoxWatch watch;
      // The results box by its caption: a long command first shows the
      // shell's progress dialog, a dialog of this process too, which is no
      // box to read or close.
      watch.caption = L"File Checksum Results";
      watch.close = !options.interactive;
      if (!options.captureFile.empty()) {
        watch.onSeen = [&options](HWND box) {
          // Give the box a moment to paint itself before the screen is read.
          Sleep(500);
          shellhost::CaptureWindow(box, options.captureFile);
        };
      }
      tessavel::host::MessageBoxWatcher watcher(std::move(watch));
      CMINVOKECOMMANDINFO invoke{};
      invoke.cbSize = sizeof(invoke);
      invoke.hwnd = owner;
      invoke.lpVerb = MAKEINTRESOURCEA(chosen->offset);
      invoke.nShow = SW_SHOWNORMAL;
      hr = chosen->handler->menu->InvokeCommand(&invoke);
      const tessavel::host::MessageBoxSighting box = watcher.Finish();
      PrintLine(L"InvokeCommand: " + HexResult(hr));
      if (box.seen) {
        const wchar_t* icon = box.informationIcon ? L" (information icon)" : box.warningIcon ? L" (warning icon)" : L"";
        PrintBlock(L"Message box \"" + box.caption + L"\"" + icon, box.text);
      } else {
        PrintLine(L"No message box was shown.");
      }
      PrintBlock(L"Clipboard (Unicode text):", ClipboardText());
      if (owner) DestroyWindow(owner);
      if (FAILED(hr)) status = 1;
    }
  }
  return status;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    PrintLine(L"usage: shellhost [--pick TEXT | --list] [--interactive] [--capture FILE.bmp] PATH...");
    return 2;
  }
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 2;
  int status = Run(options);
  CoUninitialize();
  return status;
}
