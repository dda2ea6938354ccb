/*
 * Builds the switch's default brushes from byte RGB values through one helper, in the header's
 * member order; the two integer options keep the zeros their declarations give them.
 */
#include "toolkit/visual/KTSwitchColors.h"

namespace {

CKTBrush Solid(BYTE r, BYTE g, BYTE b)
{
    return CKTBrush(CKTColor::FromColorRef(RGB(r, g, b)), 1.0);
}

}  // namespace

CKTSwitchColors::CKTSwitchColors()
    : outlineBrush(Solid(128, 128, 128)),
      backgroundBrush(Solid(245, 245, 245)),
      thumbOutlineBrush(Solid(128, 128, 128)),
      thumbFillBrush(Solid(169, 169, 169)),
      fillOnBrush(Solid(30, 144, 255)),
      fillOffBrush(Solid(192, 192, 192)),
      labelOnBrush(Solid(255, 255, 255)),
      labelOffBrush(Solid(105, 105, 105)),
      focusBrush(Solid(211, 211, 211))
{
}
