// Dialog base units of the font selected into a DC, by the documented rule:
// the average width is (extent of the 52 Latin letters / 26 + 1) / 2 and the
// height is the font's character cell height. The dialog manager maps
// template units with them (x * width / 4, y * height / 8).
#pragma once

#include "platform/gdi/Gdi.h"

namespace marlevo::gdi {

SIZE DialogBaseUnits(HDC dc);
RECT MapDialogUnits(const RECT& templateRect, SIZE baseUnits);

}  // namespace marlevo::gdi
