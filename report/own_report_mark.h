// The mark Tessavel places on the clipboard beside its own report: a private
// clipboard format, registered under a name of ours. The download check
// skips clipboard text that carries it, so that our own last report, placed
// by either menu in any process however long ago, is never read back as a
// reference; the same report pasted elsewhere and copied again comes
// without the mark and is read as any other text.
#pragma once

#include <windows.h>

namespace tessavel {

// The mark's format, registered under the product's name and "checksum
// report"; 0 when Windows registers none. A registered name stands for the
// same format in every process of the session.
UINT OwnReportFormat() noexcept;

// Places the mark on the clipboard the caller holds open: a block that tells
// only by being there. False when it could not be placed; the block is then
// freed, and the clipboard keeps what it held.
bool PlaceOwnReportMark() noexcept;

// Whether the clipboard carries the mark now.
bool ClipboardCarriesOwnReportMark() noexcept;

}  // namespace tessavel
