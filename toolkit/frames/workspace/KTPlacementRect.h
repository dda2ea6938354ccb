// The rule for stored window rectangles: one that is empty, inverted or
// larger than the whole (virtual) screen was never a window's and is
// refused wherever a placement is read back.
#pragma once

#include "platform/afxgdi/Geometry.h"

// What is wrong with the stored rectangle ("empty", "inverted", "larger
// than the whole screen"), or null when it is sound.
const char* PlacementRectDamage(const CRect& rect);
