#include "toolkit/themes/KTLookDrawing.h"

#include "platform/afxgdi/Dc.h"

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"

COLORREF KTGlyphColorFor(COLORREF background)
{
    return CKTDrawManager::IsDarkColor(background) ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

void KTFrameRect(CDC* dc, const CRect& rect, COLORREF color)
{
    if (dc == nullptr) return;
    if (CKTDrawOnGlass::IsDrawOnGlass()) {
        CKTDrawManager draw(*dc);
        draw.PaintFrameRect(rect, COLORREF(-1), color);
    } else {
        dc->Draw3dRect(rect, color, color);
    }
}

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
