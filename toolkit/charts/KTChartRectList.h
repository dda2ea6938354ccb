// Lists of integer rectangles the smart data labels keep clear of.
#pragma once

#include <vector>

#include "platform/afxgdi/Geometry.h"
#include "toolkit/core/KTGeometryTypes.h"

// Whether the rectangle (edges truncated to integers) meets any rectangle of the list.
BOOL RectListIntersects(const std::vector<CRect>& list, const CKTRect& rect);
BOOL RectListIntersects(const std::vector<CRect>& list, const CRect& rect);
// Appends every rectangle of the list that meets the rectangle.
void RectListCollectIntersecting(const std::vector<CRect>& list, std::vector<CRect>& out, const CRect& rect);
