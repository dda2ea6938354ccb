// Small rules the visual objects, scroll bars and containers share.
#pragma once

#include <afx.h>

#include "platform/afxgdi/Geometry.h"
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

// The rectangle with each side truncated to an integer.
inline CRect KTVisualTruncatedRect(const CKTRect& rect)
{
    return CRect(static_cast<int>(rect.left), static_cast<int>(rect.top), static_cast<int>(rect.right),
                 static_cast<int>(rect.bottom));
}

// A plain colour: no gradient and no image.
inline bool KTVisualIsPlainColor(const CKTBrush& brush)
{
    return brush.GetGradientType() == CKTBrush::kSolid && brush.GetImage().IsEmpty();
}

// The look may draw richly: the global switch on, at least 16 bits per
// pixel and no high-contrast mode.
bool KTVisualIsRichDrawingPossible();

// A picture of a container or an object put on the clipboard, or written as
// PNG for ".png" and BMP for ".bmp" in any letter case (FALSE and nothing
// written for any other extension). Both take the bitmap and delete it.
BOOL KTVisualPictureToClipboard(HBITMAP bitmap);
BOOL KTVisualPictureToFile(HBITMAP bitmap, const CString& path);
// Whether the path names a file the picture writer can make.
bool KTVisualIsPictureFile(const CString& path);
