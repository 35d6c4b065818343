#include "report/own_report_mark.h"

#include "product_facts.h"
#include "win32/global_memory_block.h"

namespace tessavel {

UINT OwnReportFormat() noexcept {
  // Not kept between calls: a registration that failed once may succeed
  // later, and registering a name again only looks it up.
  return RegisterClipboardFormatW(L"" TESSAVEL_PRODUCT_NAME " checksum report");
}

bool PlaceOwnReportMark() noexcept {
  const UINT format = OwnReportFormat();
  if (format == 0) return false;
  // The smallest block that can be locked, in case a reader looks inside.
  GlobalMemoryBlock block(GMEM_MOVEABLE | GMEM_ZEROINIT, 1);
  if (!block) return false;
  if (!SetClipboardData(format, block.Get())) return false;
  block.Release();  // the clipboard's from here on
  return true;
}

bool ClipboardCarriesOwnReportMark() noexcept {
  const UINT format = OwnReportFormat();
  return format != 0 && IsClipboardFormatAvailable(format);
}

}  // namespace tessavel
