/*
 * Stateless helpers for painting looks; those that take a DC return at once when it is null.
 * Frames and lines go through CKTDrawManager while drawing on glass and through plain GDI
 * otherwise.
 */
#include "toolkit/themes/KTLookDrawing.h"

#include <cmath>

#include "platform/afxgdi/Dc.h"

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/toolbars/KTToolBar.h"

COLORREF KTGlyphColorFor(COLORREF background)
{
    return CKTDrawManager::IsDarkColor(background) ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

int KTMenuImageWidth()
{
    CSize image = CKTToolBar::MenuImageSize();
    // Without a positive menu image width the toolbar's default image size is used, before scaling
    // for the window being painted.
    if (image.cx <= 0) image = CKTToolBar::GetDefaultImageSize();
    return globalUtils.ScaleSizeForWindow(image, KTPaintingWindow()).cx;
}

void KTFrameRect(CDC* dc, const CRect& rect, COLORREF color)
{
    if (dc == nullptr) return;
    // Glass composes by alpha, which plain GDI drawing does not maintain.
    if (CKTDrawOnGlass::IsDrawOnGlass()) {
        CKTDrawManager draw(*dc);
        draw.PaintFrameRect(rect, COLORREF(-1), color);
    } else {
        dc->Draw3dRect(rect, color, color);
    }
}

// On glass only the colour is used, elsewhere only the pen, so callers should pass a matching
// pair.
void KTDrawLine(CDC* dc, CPoint from, CPoint to, CPen& pen, COLORREF color)
{
    if (dc == nullptr) return;
    if (CKTDrawOnGlass::IsDrawOnGlass()) {
        CKTDrawManager draw(*dc);
        draw.PaintLine(from.x, from.y, to.x, to.y, color);
        return;
    }
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(from);
    dc->LineTo(to);
    dc->SelectObject(old);
}

void KTDrawPlannerCaptionText(CDC* dc, CRect rect, const CString& text, COLORREF color, int alignment)
{
    if (dc == nullptr) return;
    rect.DeflateRect(2, 0);
    // 1 centres, 2 aligns right and every other value aligns left.
    const UINT format = alignment == 1 ? DT_CENTER : alignment == 2 ? DT_RIGHT : DT_LEFT;
    const COLORREF previous = dc->SetTextColor(color);
    dc->DrawText(text, rect, format | DT_SINGLELINE | DT_VCENTER);
    dc->SetTextColor(previous);
}

void KTDrawRoundThumb(CDC* dc, CRect rect, BOOL vertical, BOOL disabled, int smallest, COLORREF fill,
                      COLORREF outline)
{
    if (dc == nullptr) return;
    const int diameter = vertical ? rect.Height() : rect.Width();
    CKTDrawManager draw(*dc);
    // Half the diameter is rounded away from zero: 9 gives 5, so a smallest of 5 still draws the
    // circle, while 6 gives a plain rectangle that ignores fill and outline.
    if (static_cast<int>(std::lround(diameter / 2.0)) < smallest) {
        const COLORREF plain = disabled ? globalData.clrBarShadow : globalData.clrHilite;
        draw.PaintFrameRect(rect, plain, plain);
        return;
    }
    const CPoint centre = rect.CenterPoint();
    const CRect circle(CPoint(centre.x - diameter / 2, centre.y - diameter / 2), CSize(diameter, diameter));
    draw.PaintEllipse(circle, fill, outline);
}
