// What PowerShell's Get-FileHash prints, as a table (its default):
//   Algorithm       Hash                                   Path
//   ---------       ----                                   ----
//   SHA256          E3B0C442...                            C:\Users\me\name.iso
// or as a list (| Format-List), one block for each file:
//   Algorithm : SHA256
//   Hash      : E3B0C442...
//   Path      : C:\Users\me\name.iso
#pragma once

#include <string_view>

#include "check/reference_reader.h"

namespace tessavel {

// A table: its headings, the dashes under them, one row for each file. A
// Path the console cut short ("C:\Users\me\Dow..." or "...\u2026") names no
// file: a table of one such row is one digest (kOneDigest); a table with
// several rows and such a row is no reference, since its digest may be of
// any of the files. kNone unless the whole text is such a table.
Reference ReadGetFileHashTable(std::wstring_view text);

// The list: blocks of Algorithm, Hash and Path in that order, between blank
// lines. kList, or kNone unless the whole text is such a list.
Reference ReadGetFileHashList(std::wstring_view text);

}  // namespace tessavel
