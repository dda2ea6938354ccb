// The base look's tab strips: tab fills, the tabs' own buttons, the strip's
// frame, markers and pointer line, and the tabs of the themed tab control.
#include "platform/afxgdi/Dc.h"
#include "platform/afxgdi/GdiObject.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTTabLookQueries.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

constexpr COLORREF kNoColor = COLORREF(-1);
constexpr int kGlyphClose = 5, kGlyphPinLying = 15, kGlyphPinUpright = 16;
constexpr int kStyleSlanted = 4, kStyleCompactSlanted = 5, kStyleCurved = 6, kStyleCurvedAlt = 7;
constexpr int kStylePointer = 8, kStyleFrameless = 10;
constexpr DWORD kTabCtrlVertical = 0x80, kTabCtrlBottomOrRight = 0x2;

void FillWith(CDC* dc, const CRect& rect, HBRUSH brush) { ::FillRect(dc->GetSafeHdc(), &rect, brush); }

HBRUSH HandleOf(CBrush& brush) { return static_cast<HBRUSH>(brush.GetSafeHandle()); }

COLORREF TabColor(CKTTabLookQueries* tabs, int tab) { return tabs != nullptr ? tabs->GetTabBkColor(tab) : kNoColor; }

void PolylineOf(CDC* dc, std::initializer_list<POINT> points)
{
    const POINT* p = points.begin();
    dc->MoveTo(p[0]);
    for (size_t i = 1; i < points.size(); ++i) dc->LineTo(p[i]);
}

}  // namespace

void CKTVisualManager::FillTabInterior(CDC* dc, CRect rect, CBrush* brush, int tab, BOOL active, CWnd* tabs)
{
    if (dc == nullptr) return;
    CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    const int style = q != nullptr ? q->GetTabStyleNumber() : 0;
    if (style == kStylePointer || style == kStyleFrameless) return;
    const bool slantedOrCurved = style == kStyleSlanted || style == kStyleCompactSlanted || style == kStyleCurved ||
                                 style == kStyleCurvedAlt;
    if (active && slantedOrCurved && TabColor(q, tab) == kNoColor && !IsHighContrast()) {
        FillWith(dc, rect, HandleOf(globalData.brWindow));
    } else if (brush != nullptr) {
        FillWith(dc, rect, HandleOf(*brush));
    }
}

void CKTVisualManager::DrawTabCloseButton(CDC* dc, CRect rect, CWnd*, int glyph, BOOL framed, BOOL pressed)
{
    if (dc == nullptr) return;
    if (framed) FillWith(dc, rect, HandleOf(globalData.brBarFace));
    DrawMenuGlyph(dc, rect, glyph, RGB(0, 0, 0));
    if (!framed) return;
    if (pressed) dc->Draw3dRect(rect, globalData.clrBarDkShadow, globalData.clrBarHilite);
    else dc->Draw3dRect(rect, globalData.clrBarHilite, globalData.clrBarDkShadow);
}

void CKTVisualManager::DrawTabOwnCloseButton(CDC* dc, CRect rect, CWnd* tabs, BOOL framed, BOOL pressed)
{
    DrawTabCloseButton(dc, rect, tabs, kGlyphClose, framed, pressed);
}

void CKTVisualManager::DrawTabPinButton(CDC* dc, CRect rect, CWnd* tabs, BOOL pinned, BOOL framed, BOOL pressed)
{
    DrawTabCloseButton(dc, rect, tabs, pinned ? kGlyphPinUpright : kGlyphPinLying, framed, pressed);
}

void CKTVisualManager::DrawTabButtonBorder(CDC* dc, CRect& rect, BOOL buttonPushed, UINT state)
{
    if (dc == nullptr) return;
    if (buttonPushed || (state & 1) != 0) {
        dc->Draw3dRect(rect, globalData.clrBarDkShadow, globalData.clrBarHilite);
        rect.left += 2;
        rect.top += 2;
    } else {
        dc->Draw3dRect(rect, globalData.clrBarHilite, globalData.clrBarDkShadow);
    }
    rect.DeflateRect(2, 2);
}

void CKTVisualManager::DrawTabsIndicatorLine(CDC* dc, CWnd* tabs, CRect area, int stripHeight, const CRect* activeTab)
{
    if (dc == nullptr) return;
    CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    const bool onTop = q == nullptr || q->IsTabsOnTop();
    const COLORREF color = GetTabFrameColor(tabs);
    const int y = onTop ? area.bottom - stripHeight / 2 : area.top + stripHeight / 2;
    CKTDrawManager draw(*dc);
    if (activeTab == nullptr) {
        draw.PaintLine(area.left, y, area.right, y, color);
        return;
    }
    const int span = stripHeight - stripHeight / 5;
    const int half = span / 2;
    const int centre = activeTab->CenterPoint().x;
    const CPoint start(centre - half, y), tip(centre, onTop ? y - half - 1 : y + half + 1);
    const CPoint end(centre - half + span - 1, y);
    draw.PaintLine(area.left, y, start.x, y, color);
    const bool rightToLeft = tabs != nullptr && tabs->GetSafeHwnd() != nullptr &&
                             (tabs->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    if (rightToLeft) {
        draw.PaintAntialiasedLine(end.x, end.y, tip.x, tip.y, color);
        draw.PaintAntialiasedLine(tip.x, tip.y, start.x, start.y, color);
    } else {
        draw.PaintAntialiasedLine(start.x, start.y, tip.x, tip.y, color);
        draw.PaintAntialiasedLine(tip.x, tip.y, end.x, end.y, color);
    }
    draw.PaintLine(end.x, y, area.right, y, color);
}

void CKTVisualManager::DrawTabsScrollArrow(CDC* dc, CWnd* tabs, int shape, CRect rect, int tab, BOOL hot,
                                           BOOL selected)
{
    if (dc == nullptr) return;
    CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    const bool lit = hot || selected;
    COLORREF k = lit ? globalData.clrHilite : globalData.clrBarShadow;
    if (q != nullptr && q->IsMarkerOptionOn() && !q->IsMarkerSpecialMode())
        k = lit ? ::GetSysColor(COLOR_HIGHLIGHT) : globalData.clrBtnShadow;
    COLORREF fill = k;
    const COLORREF own = TabColor(q, tab);
    if (rect.Height() > 7 && own != kNoColor) {
        fill = own;
        if (!lit) rect.DeflateRect(2, 2);
    }
    CKTDrawManager draw(*dc);
    if (shape == 0) draw.PaintEllipse(rect, fill, k);
    else draw.PaintFrameRect(rect, fill, k);
}

void CKTVisualManager::DrawTabFrame(CDC* dc, CWnd* tabs, CRect rect, COLORREF color, CPen* pen)
{
    if (dc == nullptr) return;
    dc->Draw3dRect(rect, color, color);
    CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    if ((q != nullptr && q->GetTabStyleNumber() == kStyleSlanted) || pen == nullptr) return;
    const bool onTop = q == nullptr || q->IsTabsOnTop();
    const int y = onTop ? rect.top : rect.bottom - 1;
    int left = rect.left, right = rect.right - 1;
    if (q != nullptr && !q->IsTabBorderDrawnCopy()) {
        left += q->GetTabsBorderSize();
        right -= q->GetTabsBorderSize();
    }
    CPen* old = dc->SelectObject(pen);
    dc->MoveTo(left, y);
    dc->LineTo(right, y);
    dc->SelectObject(old);
}

BOOL CKTVisualManager::DrawTabActiveFocus(CDC* dc, CRect rect, CWnd* tabs)
{
    CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    const COLORREF color = q != nullptr ? q->GetTabBkColor(q->GetActiveTab()) : kNoColor;
    if (dc == nullptr || color == kNoColor) return FALSE;
    dc->FillSolidRect(rect, color);
    return TRUE;
}

void CKTVisualManager::FillTabsArea(CDC* dc, CWnd* tabs, CRect rect)
{
    if (dc == nullptr) return;
    CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    const bool dimmed = q != nullptr && q->IsMDITabs() && !(q->IsGroupActiveLook() && q->IsSecondActivityFlag());
    dc->FillSolidRect(rect, dimmed ? globalData.clrBarShadow : globalData.clrHilite);
}

void CKTVisualManager::DrawTabCtrlTab(CDC* dc, CWnd*, CRect rect, BOOL selected, BOOL hot, BOOL separator)
{
    if (dc == nullptr) return;
    if (selected || hot) {
        if (IsHighContrast()) FillWith(dc, rect, HandleOf(globalData.brHilite));
        else dc->FillSolidRect(rect, globalData.clrBarHilite);
        dc->Draw3dRect(rect, globalData.clrBarDkShadow, globalData.clrBarLight);
        rect.DeflateRect(1, 1);
        dc->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarLight);
        return;
    }
    if (separator) {
        dc->Draw3dRect(CRect(rect.right - 2, rect.top + 1, rect.right, rect.bottom - 1), globalData.clrBarShadow,
                       globalData.clrBarHilite);
        return;
    }
    FillWith(dc, rect, HandleOf(globalData.brBarFace));
    dc->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarDkShadow);
    rect.DeflateRect(1, 1);
    dc->Draw3dRect(rect, globalData.clrBarHilite, globalData.clrBarShadow);
}

void CKTVisualManager::FillTabCtrlBackground(CDC* dc, CWnd* tabCtrl, CRect rect, BOOL fill)
{
    if (dc != nullptr && fill) dc->FillSolidRect(rect, GetTabCtrlBackColor(tabCtrl));
}

void CKTVisualManager::DrawTabCtrlFrame(CDC* dc, CWnd* tabCtrl, CRect rect)
{
    if (dc == nullptr) return;
    const DWORD style = tabCtrl != nullptr && tabCtrl->GetSafeHwnd() != nullptr ? tabCtrl->GetStyle() : 0;
    const bool vertical = (style & kTabCtrlVertical) != 0, far = (style & kTabCtrlBottomOrRight) != 0;
    const LONG l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    if (!vertical && !far) PolylineOf(dc, {{l, b - 1}, {l, t}, {r, t}, {r, b - 1}});
    else if (!vertical) PolylineOf(dc, {{l, t}, {l, b}, {r, b}, {r, t}});
    else if (far) PolylineOf(dc, {{l, t}, {r, t}, {r, b}, {l, b}});
    else PolylineOf(dc, {{r - 1, t}, {l, t}, {l, b}, {r - 1, b}});
}
