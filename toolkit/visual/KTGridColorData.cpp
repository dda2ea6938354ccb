/*
 * Fills a grid part's rectangle solid or by gradient, then draws the frame last so the fill cannot
 * cover it; a border colour without a fill colour paints nothing.
 */
#include "toolkit/visual/KTGridColorData.h"

#include "platform/afxgdi/Dc.h"
#include "toolkit/core/DrawManager.h"

BOOL CKTGridColorData::ColorData::Draw(CDC* dc, const CRect& rect, BOOL noBorder) const
{
    if (fillColor == kNoColor || dc == nullptr) return FALSE;
    if (gradientColor == kNoColor) {
        dc->FillSolidRect(rect, fillColor);
    } else {
        CKTDrawManager draw(*dc);
        draw.PaintAngledGradient(rect, fillColor, gradientColor, gradientAngle);
    }
    if (borderColor != kNoColor && !noBorder) dc->Draw3dRect(rect, borderColor, borderColor);
    return TRUE;
}
