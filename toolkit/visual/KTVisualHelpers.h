// Small rules the visual objects, scroll bars and containers share.
#pragma once

#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGeometryTypes.h"

// Neither side of zero length (an inverted rectangle still has area).
inline bool KTVisualHasArea(const CKTRect& rect)
{
    return rect.left != rect.right && rect.top != rect.bottom;
}

inline CKTRect KTVisualScaledAboutOrigin(const CKTRect& rect, double fx, double fy)
{
    return CKTRect(rect.left * fx, rect.right * fx, rect.top * fy, rect.bottom * fy);
}

// A plain colour: no gradient and no image.
inline bool KTVisualIsPlainColor(const CKTBrush& brush)
{
    return brush.GetGradientType() == CKTBrush::kSolid && brush.GetImage().IsEmpty();
}

// The look may draw richly: the global switch on, at least 16 bits per
// pixel and no high-contrast mode.
bool KTVisualIsRichDrawingPossible();
