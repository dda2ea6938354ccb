/*
 * Puts a rectangle's crossed edges in order, so (10, 2, 4, 8) becomes (4, 2, 10, 8).
 */
#include "platform/afxgdi/Geometry.h"

#include <utility>

void CRect::NormalizeRect()
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}
