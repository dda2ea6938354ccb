// A colour set made from one base colour: lighter and darker shades of its
// hue and blends of the lightest shade with black and greys. It fills the
// grid colour set by position (0 = backColor ... 10 = dataColor2), writing
// positions 1, 2, 3, 5, 6, 7, 8 and 9 and leaving 0, 4 and 10 as they are.
#pragma once

#include "platform/base/Types.h"
#include "toolkit/visual/KTGridColorData.h"

void DeriveColorSetFromBase(COLORREF base, CKTGridColorSet& colors);
