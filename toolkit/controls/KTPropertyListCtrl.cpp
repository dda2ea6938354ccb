/*
 * Paints the background of a group's expand box, either as a rounded box in one colour or as a
 * gradient frame with a gradient face inside. Nothing is drawn without a DC or for an empty
 * rectangle.
 */
#include "toolkit/controls/KTPropertyListCtrl.h"

#include "platform/afxgdi/Dc.h"
#include "platform/afxgdi/GdiObject.h"
#include "toolkit/core/DrawManager.h"

IMPLEMENT_DYNAMIC(CKTPropertyListCtrl, CWnd)

namespace {

constexpr COLORREF kFrameStart = RGB(0x85, 0xA8, 0xEC);
constexpr COLORREF kFrameFinish = RGB(0x35, 0x55, 0x90);
constexpr COLORREF kFaceFinish = RGB(0x9D, 0xBB, 0xF3);
constexpr int kAngle = 45;

void PaintPlainBox(CDC* dc, const CRect& rect)
{
    CBrush brush;
    brush.CreateSolidBrush(CKTPropertyListCtrl::kPlainBoxColor);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, CKTPropertyListCtrl::kPlainBoxColor);
    CBrush* oldBrush = dc->SelectObject(&brush);
    CPen* oldPen = dc->SelectObject(&pen);
    dc->RoundRect(rect, CPoint(CKTPropertyListCtrl::kPlainBoxCorner, CKTPropertyListCtrl::kPlainBoxCorner));
    // The old pen and brush go back before the local ones are destroyed at the end of the
    // function.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

void PaintGradientBox(CDC* dc, const CRect& rect)
{
    CRect inner = rect;
    inner.DeflateRect(1, 1);
    // The frame: the outer gradient clipped to the one-pixel ring without its corners.
    const int saved = dc->SaveDC();
    // For a 9 by 9 box this leaves the 32 pixels of the ring, and 28 once the corners are taken
    // out.
    dc->ExcludeClipRect(inner);
    dc->ExcludeClipRect(rect.left, rect.top, rect.left + 1, rect.top + 1);
    dc->ExcludeClipRect(rect.right - 1, rect.top, rect.right, rect.top + 1);
    dc->ExcludeClipRect(rect.left, rect.bottom - 1, rect.left + 1, rect.bottom);
    dc->ExcludeClipRect(rect.right - 1, rect.bottom - 1, rect.right, rect.bottom);
    CKTDrawManager(*dc).PaintAngledGradient(rect, kFrameStart, kFrameFinish, kAngle);
    dc->RestoreDC(saved);
    // Needs the clip restored first, as it shut out this area. A box up to two pixels wide or high
    // has no face.
    if (!inner.IsRectEmpty()) CKTDrawManager(*dc).PaintAngledGradient(inner, RGB(255, 255, 255), kFaceFinish, kAngle);
}

}  // namespace

void CKTPropertyListCtrl::DrawExpandBoxBackground(CDC* dc, CRect rect, BOOL gradient)
{
    if (dc == nullptr || rect.IsRectEmpty()) return;
    if (gradient)
        PaintGradientBox(dc, rect);
    else
        PaintPlainBox(dc, rect);
}
