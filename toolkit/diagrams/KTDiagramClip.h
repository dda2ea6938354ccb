// Whether two rectangles share an area: drawing skips what lies outside the
// clip. Touching edges share none.
#pragma once

#include <algorithm>

#include "toolkit/core/KTGeometryTypes.h"

inline bool KTRectsMeet(const CKTRect& a, const CKTRect& b)
{
    return std::min(a.right, b.right) > std::max(a.left, b.left) &&
           std::min(a.bottom, b.bottom) > std::max(a.top, b.top);
}
