// The selection as Windows 11's menu hands it over, an IShellItemArray, read
// by the selection rule of both menus (file_selection.h). An item's path is
// its file-system path (SIGDN_FILESYSPATH); an item without one (inside a zip
// folder, a library node, a phone) is left out like a folder.
#pragma once

#include <windows.h>
#include <shobjidl.h>

#include <cstddef>
#include <string>
#include <vector>

namespace tessavel {

// The files of `items` for the command: every file-system path the rule
// keeps, in code-unit order. A null array is an empty selection. Fails, with
// `files` untouched, when the array cannot tell its count or cannot give an
// item it counted (GetItemAt's failure; E_UNEXPECTED for no item): the files
// before that item are not the selection, and a report of them alone would
// stand for a selection it is not. Nothing is sized from the count the array
// claims. Throws std::bad_alloc when out of memory.
HRESULT ReadSelectedFiles(IShellItemArray* items, std::vector<std::wstring>& files);

// How many files the rule finds in a selection, counted only as far as a
// question needs: the title asks whether there is exactly one, the state
// whether there is any.
struct FileTally {
  std::size_t files = 0;
  // False when the count stopped at `examineAtMost` items before it could
  // answer: the answer is not known yet.
  bool complete = true;
};

// Counts the files of `items` (a null array has none) in item order, one
// path and one attribute query per item examined. It stops once `enough`
// files are found, since no question asks beyond that, or once it has
// examined `examineAtMost` items without finding them. An item the array
// cannot give ends the count there, complete: the array is broken from that
// item on, and the questions answer from the items before it. Sorts nothing.
// Fails only when the array cannot tell its count; throws std::bad_alloc.
HRESULT TallyFiles(IShellItemArray* items, std::size_t enough, std::size_t examineAtMost, FileTally& tally);

}  // namespace tessavel
