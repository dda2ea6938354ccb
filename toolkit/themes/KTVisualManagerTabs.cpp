// The base look's tab strips: tab fills, the tabs' own buttons, the strip's
// frame, markers and pointer line, and the tabs of the themed tab control.
#include "platform/afxgdi/Dc.h"
#include "platform/afxgdi/GdiObject.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/DrawManager.h"
#include <algorithm>
#include <vector>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTTabLookQueries.h"
#include "toolkit/themes/KTVisualManager.h"

using ktlook::PolylineOf;

namespace {

using ktlook::kNoColor;
// The glyph numbers are handed unchanged to DrawMenuGlyph by the button methods below.
constexpr int kTabGlyphClose = 5, kGlyphPinLying = 15, kGlyphPinUpright = 16;
// These numbers are compared with what GetTabStyleNumber returns. They decide a tab's shape, its
// filling and whether its label is centred, so they must match the tab window's own numbering.
constexpr int kStyleSlanted = 4, kStyleCompactSlanted = 5, kStyleCurved = 6, kStyleCurvedAlt = 7;
constexpr int kStylePointer = 8, kStyleFrameless = 10;
// Window style bits of the common tab control. Bottom and right share one bit, so its meaning
// depends on whether the vertical bit is set as well, which DrawTabCtrlFrame tests together.
constexpr DWORD kTabCtrlVertical = 0x80, kTabCtrlBottomOrRight = 0x2;

void FillWith(CDC* dc, const CRect& rect, HBRUSH brush) { ::FillRect(dc->GetSafeHdc(), &rect, brush); }

HBRUSH HandleOf(CBrush& brush) { return static_cast<HBRUSH>(brush.GetSafeHandle()); }

// Without a tab window that answers look queries there is no own colour, and kNoColor makes
// callers fall back to the theme's colours.
COLORREF TabColor(CKTTabLookQueries* tabs, int tab) { return tabs != nullptr ? tabs->GetTabBkColor(tab) : kNoColor; }

}  // namespace

// Fills a plain rectangle; a slanted or curved shape comes only from the clip region that DrawTab
// selects before calling. The pointer and frameless styles are left unpainted, so the strip's
// background shows through them.
void CKTVisualManager::FillTabInterior(CDC* dc, CRect rect, CBrush* brush, int tab, BOOL active, CWnd* tabs)
{
    if (dc == nullptr) return;
    CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    const int style = q != nullptr ? q->GetTabStyleNumber() : 0;
    if (style == kStylePointer || style == kStyleFrameless) return;
    const bool slantedOrCurved = style == kStyleSlanted || style == kStyleCompactSlanted || style == kStyleCurved ||
                                 style == kStyleCurvedAlt;
    // An active slanted or curved tab without its own colour takes the window colour instead of
    // the caller's brush, which makes it stand out from its neighbours. High contrast keeps the
    // caller's brush. If that brush is null, nothing is painted.
    if (active && slantedOrCurved && TabColor(q, tab) == kNoColor && !IsHighContrast()) {
        FillWith(dc, rect, HandleOf(globalData.brWindow));
    } else if (brush != nullptr) {
        FillWith(dc, rect, HandleOf(*brush));
    }
}

// Shared by the close and pin buttons, which differ only in the glyph number. The face goes first,
// the glyph over it and the edge last, since a later fill would cover the earlier steps. Unframed,
// only the glyph is drawn and the pressed state has no effect.
void CKTVisualManager::DrawTabCloseButton(CDC* dc, CRect rect, CWnd*, int glyph, BOOL framed, BOOL pressed)
{
    if (dc == nullptr) return;
    if (framed) FillWith(dc, rect, HandleOf(globalData.brBarFace));
    DrawMenuGlyph(dc, rect, glyph, RGB(0, 0, 0));
    if (!framed) return;
    // Swapping the dark and light edge colours turns the raised button into a sunken one.
    if (pressed) dc->Draw3dRect(rect, globalData.clrBarDkShadow, globalData.clrBarHilite);
    else dc->Draw3dRect(rect, globalData.clrBarHilite, globalData.clrBarDkShadow);
}

// The last argument, which DrawTabContent sets for a disabled tab window, is ignored here, so the
// base look draws a disabled button like an enabled one.
void CKTVisualManager::DrawTabOwnCloseButton(CDC* dc, CRect rect, CWnd* tabs, BOOL framed, BOOL pressed, BOOL)
{
    DrawTabCloseButton(dc, rect, tabs, kTabGlyphClose, framed, pressed);
}

void CKTVisualManager::DrawTabPinButton(CDC* dc, CRect rect, CWnd* tabs, BOOL pinned, BOOL framed, BOOL pressed)
{
    DrawTabCloseButton(dc, rect, tabs, pinned ? kGlyphPinUpright : kGlyphPinLying, framed, pressed);
}

// Draws the edge and shrinks the caller's rectangle to the room left for the button's image. A
// pushed button also moves its left and top by two, which shifts the image: from (0,0)-(20,20) a
// raised button leaves (2,2)-(18,18), a pushed one (4,4)-(18,18).
void CKTVisualManager::DrawTabButtonBorder(CDC* dc, CRect& rect, BOOL buttonPushed, UINT state, CWnd*)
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

// Draws a line along the middle of the strip and bends it into a triangular pointer at the active
// tab. The pointer rises for tabs on top and hangs down otherwise. The rectangle of the active tab
// is needed only for its horizontal centre.
void CKTVisualManager::DrawTabsIndicatorLine(CDC* dc, CWnd* tabs, CRect area, int stripHeight, const CRect* activeTab)
{
    if (dc == nullptr) return;
    CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    // A window that answers no look queries is treated as having its tabs on top.
    const bool onTop = q == nullptr || q->IsTabsOnTop();
    const COLORREF color = GetTabFrameColor(tabs);
    const int y = onTop ? area.bottom - stripHeight / 2 : area.top + stripHeight / 2;
    CKTDrawManager draw(*dc);
    // With no active tab the line runs straight through the whole area.
    if (activeTab == nullptr) {
        draw.PaintLine(area.left, y, area.right, y, color);
        return;
    }
    // The pointer's base is four fifths of the strip height. A strip of 20 gives a span of 16 and
    // a half of 8, so the base runs from centre - 8 to centre + 7 and the tip lies 9 pixels off
    // the line.
    const int span = stripHeight - stripHeight / 5;
    const int half = span / 2;
    const int centre = activeTab->CenterPoint().x;
    const CPoint start(centre - half, y), tip(centre, onTop ? y - half - 1 : y + half + 1);
    const CPoint end(centre - half + span - 1, y);
    draw.PaintLine(area.left, y, start.x, y, color);
    // In a mirrored window both sides of the pointer are drawn in the opposite order and
    // direction, over the same three points.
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

// Paints a small filled marker: an ellipse for shape 0, a framed rectangle for any other shape.
// The outline follows the hot or selected state, while the inside may take the tab's own colour.
void CKTVisualManager::DrawTabsScrollArrow(CDC* dc, CWnd* tabs, int shape, CRect rect, int tab, BOOL hot,
                                           BOOL selected)
{
    if (dc == nullptr) return;
    CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    const bool lit = hot || selected;
    COLORREF k = lit ? globalData.clrHilite : globalData.clrBarShadow;
    // With the marker option on and the special mode off, the lit outline comes straight from the
    // system highlight and the unlit one from the button shadow, in place of the bar colours.
    if (q != nullptr && q->IsMarkerOptionOn() && !q->IsMarkerSpecialMode())
        k = lit ? ::GetSysColor(COLOR_HIGHLIGHT) : globalData.clrBtnShadow;
    COLORREF fill = k;
    const COLORREF own = TabColor(q, tab);
    // The tab's own colour is used only in markers taller than 7 pixels. An unlit one then shrinks
    // by two on each side, so the lit marker looks larger; the rectangle is a copy, so the
    // caller's stays as it was.
    if (rect.Height() > 7 && own != kNoColor) {
        fill = own;
        if (!lit) rect.DeflateRect(2, 2);
    }
    CKTDrawManager draw(*dc);
    if (shape == 0) draw.PaintEllipse(rect, fill, k);
    else draw.PaintFrameRect(rect, fill, k);
}

// Draws a one-colour frame, then a line in the given pen along the edge that touches the tabs. A
// null pen or the slanted style leaves just the frame; the compact slanted style still gets the
// line.
void CKTVisualManager::DrawTabFrame(CDC* dc, CWnd* tabs, CRect rect, COLORREF color, CPen* pen)
{
    if (dc == nullptr) return;
    dc->Draw3dRect(rect, color, color);
    CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    if ((q != nullptr && q->GetTabStyleNumber() == kStyleSlanted) || pen == nullptr) return;
    const bool onTop = q == nullptr || q->IsTabsOnTop();
    const int y = onTop ? rect.top : rect.bottom - 1;
    int left = rect.left, right = rect.right - 1;
    // When the border is not drawn, the line is pulled in at both ends by the border size, so that
    // it does not stick out into the unframed margin.
    if (q != nullptr && !q->IsTabBorderDrawnCopy()) {
        left += q->GetTabsBorderSize();
        right -= q->GetTabsBorderSize();
    }
    CPen* old = dc->SelectObject(pen);
    dc->MoveTo(left, y);
    dc->LineTo(right, y);
    dc->SelectObject(old);
}

// Returns TRUE only when it painted the rectangle in the active tab's own colour. FALSE means
// nothing was drawn, so the caller can still do its own painting.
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
    // Only MDI tabs can be dimmed, and they are unless the group has the active look and the
    // second activity flag is set too. Other tab windows get the highlight colour.
    const bool dimmed = q != nullptr && q->IsMDITabs() && !(q->IsGroupActiveLook() && q->IsSecondActivityFlag());
    dc->FillSolidRect(rect, dimmed ? globalData.clrBarShadow : globalData.clrHilite);
}

// A selected or hot tab wins over the separator, so the separator is drawn only for a tab in
// neither state. Each of the two early cases returns before the ordinary raised tab at the end.
void CKTVisualManager::DrawTabCtrlTab(CDC* dc, CWnd*, CRect rect, BOOL selected, BOOL hot, BOOL, BOOL separator)
{
    if (dc == nullptr) return;
    if (selected || hot) {
        // In high contrast the highlight brush replaces the light bar colour as the background.
        if (IsHighContrast()) FillWith(dc, rect, HandleOf(globalData.brHilite));
        else dc->FillSolidRect(rect, globalData.clrBarHilite);
        dc->Draw3dRect(rect, globalData.clrBarDkShadow, globalData.clrBarLight);
        rect.DeflateRect(1, 1);
        dc->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarLight);
        return;
    }
    if (separator) {
        // The separator is a sunken bar two pixels wide at the tab's right edge, one pixel short
        // at the top and bottom.
        dc->Draw3dRect(CRect(rect.right - 2, rect.top + 1, rect.right, rect.bottom - 1), globalData.clrBarShadow,
                       globalData.clrBarHilite);
        return;
    }
    FillWith(dc, rect, HandleOf(globalData.brBarFace));
    dc->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarDkShadow);
    rect.DeflateRect(1, 1);
    dc->Draw3dRect(rect, globalData.clrBarHilite, globalData.clrBarShadow);
}

void CKTVisualManager::FillTabCtrlBackground(CDC* dc, CWnd* tabCtrl, CRect rect, int, BOOL active, BOOL, BOOL)
{
    // An inactive tab page's background is left as it is; only the active one is filled.
    if (dc != nullptr && active) dc->FillSolidRect(rect, GetTabCtrlBackColor(tabCtrl));
}

// Draws three sides of the frame and leaves open the side opposite the tabs' far edge: horizontal
// tabs open at the bottom, or at the top with the far bit, and vertical ones at the right, or at
// the left with that bit. No pen is selected here, so the caller must have done it. Without a
// window the style counts as 0.
void CKTVisualManager::DrawTabCtrlFrame(CDC* dc, CWnd* tabCtrl, CRect rect, int, BOOL, BOOL, BOOL, BOOL)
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

namespace {

constexpr int kStyleFlat = 1, kStyleFlatAlt = 2;

// The three shades of a tab's outline. DrawTab chooses them by theme or by the tab's own colour,
// and uses only the middle one for square tabs when m_bTabsOption2 is off.
struct TabPens {
    COLORREF light, mid, dark;
};

void LinesOf(CDC* dc, COLORREF color, std::initializer_list<POINT> points)
{
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, color);
    CPen* old = dc->SelectObject(&pen);
    PolylineOf(dc, points);
    // The old pen must be back before the local one is destroyed at the end, because a pen still
    // selected into a device context cannot be deleted properly.
    dc->SelectObject(old);
}

// The curved tab's outline, written for tabs at the bottom and mirrored for
// tabs on top; gives the content's left and right edges back.
std::vector<POINT> CurvedOutline(const CRect& r, bool onTop, LONG& contentLeft, LONG& contentRight)
{
    // Both sides are stored as pairs of points, each pair one segment, because DrawTab steps
    // through the result two at a time. Points added in between must keep the count even or the
    // segments would join wrongly.
    std::vector<POINT> left{{r.left, r.top}, {r.left, r.top + 2}};
    std::vector<POINT> right{{r.right, r.top}, {r.right, r.top + 2}};
    LONG x = r.left + 1, xr = r.right - 1, y = r.top + 2;
    // For a tab (0,0)-(100,24) this runs nine times, from y 2 to 18, and ends with x at 10, xr at
    // 90 and y at 20.
    for (; y < r.bottom - 4; ++x, --xr, y += 2) {  // one pixel in for two down
        left.insert(left.end(), {{x, y}, {x, y + 2}});
        right.insert(right.end(), {{xr, y}, {xr, y + 2}});
    }
    if (onTop) {
        --x;
        ++xr;
    }
    // The content edges are taken where the curve starts. In the same example they are 9 and 91
    // for tabs at the bottom; the one-pixel step back for tabs on top makes them 8 and 92.
    contentLeft = x - 1;
    contentRight = xr + 1;
    for (; y < r.bottom - 1; ++x, --xr, ++y) {  // the curve near the outer edge
        left.insert(left.end(), {{x, y}, {x + 1, y + 1}});
        right.insert(right.end(), {{xr, y}, {xr - 1, y + 1}});
        if (y + 1 == r.bottom - 1) {
            left.insert(left.end(), {{x + 1, y + 1}, {x + 3, y + 1}});
            right.insert(right.end(), {{xr, y + 1}, {xr - 2, y + 1}});
        }
    }
    // One single point goes on each side. After the right side is appended in reverse, these two
    // form the pair that closes the outer edge, and the remaining pairs stay intact. The wide edge
    // next to the page gets no pair, so it is never stroked.
    left.push_back({x + 2, r.bottom});
    right.push_back({xr - 2, r.bottom});
    left.insert(left.end(), right.rbegin(), right.rend());
    if (onTop) {
        // Mirrors each point about the tab's middle height: between 0 and 24, a y of 2 becomes 22.
        // The x values and the pairing stay the same.
        for (POINT& p : left) p.y = r.top + r.bottom - p.y;
    }
    return left;
}

// In unscaled pixels; DrawTabContent scales it for the tab window before use.
constexpr int kTabMargin = 4;

// The tab's image or icon where the tab window places it, shrunk in a tab too
// narrow for its margins and image; the tab window may paint its own mark there.
void DrawTabImage(CDC* dc, CKTTabLookQueries* q, int tab, const CRect& content, int margin)
{
    // An icon wins over an image list index when a tab has both. With neither, nothing is drawn.
    const int index = q->GetTabImageIndex(tab);
    const HICON icon = q->GetTabIcon(tab);
    if (index == -1 && icon == nullptr) return;
    // With a margin of 4 and images 16 wide, a tab below 24 pixels counts as narrow.
    const bool narrow = content.Width() < 2 * margin + q->GetImageSize().cx;
    const CRect image = q->CalcTabImageRect(tab, content, narrow);
    // A true answer from DrawTabExtra means the tab window has painted its own mark, which takes
    // the place of the image.
    if (image.IsRectEmpty() || q->DrawTabExtra(dc, tab, image)) return;
    const HDC hdc = dc->GetSafeHdc();
    // A size of 0 makes DrawIconEx use the icon's own size. In a narrow tab the icon is drawn as a
    // square as wide as the rectangle that was calculated.
    const int side = narrow ? image.Width() : 0;
    if (icon != nullptr) {
        ::DrawIconEx(hdc, image.left, image.top, icon, side, side, 0, nullptr, DI_NORMAL);
        return;
    }
    const HIMAGELIST list = q->GetImageList();
    if (list == nullptr) return;
    if (!narrow) {
        ::ImageList_Draw(list, index, hdc, image.left, image.top, ILD_TRANSPARENT);
        return;
    }
    // ImageList_Draw cannot scale, so the image is turned into an icon that DrawIconEx can shrink.
    // The icon belongs to this code and must be destroyed after drawing.
    const HICON shrunk = ::ImageList_GetIcon(list, index, ILD_NORMAL);
    if (shrunk == nullptr) return;
    ::DrawIconEx(hdc, image.left, image.top, shrunk, image.Width(), image.Height(), 0, nullptr, DI_NORMAL);
    ::DestroyIcon(shrunk);
}

// The slanted tab's eight outline points, every x clamped to the area's right edge.
std::vector<POINT> SlantedOutline(const CRect& r, bool onTop, LONG areaRight, bool& clamped)
{
    // The slant goes as far sideways as the tab is high. A tab on top at (10,0)-(110,20) gives 30,
    // so its side climbs from (12,20) to (30,2).
    const LONG h = r.left + r.Height();
    std::vector<POINT> points;
    if (onTop) {
        // DrawTab picks points 2 to 7 by their index for the highlight lines, so both cases must
        // keep the same count and order.
        points = {{r.left, r.bottom},  {r.left, r.bottom},      {r.left + 2, r.bottom}, {h, r.top + 2},
                  {h + 4, r.top},      {r.right - 2, r.top},    {r.right, r.top + 2},   {r.right, r.bottom}};
    } else {
        points = {{r.left, r.top - 1}, {r.left, r.top - 1},       {r.left + 2, r.top - 1}, {h, r.bottom - 3},
                  {h + 4, r.bottom - 1}, {r.right - 2, r.bottom - 1}, {r.right, r.bottom - 3}, {r.right, r.top - 1}};
    }
    // Tells DrawTab that the right side was cut off, so that it closes the tab with a vertical
    // line and leaves out highlights that belong to the real right edge.
    clamped = false;
    for (POINT& p : points) {
        if (p.x > areaRight) {
            p.x = areaRight;
            clamped = true;
        }
    }
    return points;
}

}  // namespace

// Draws the tab's shape by style, then hands the remaining room to DrawTabContent. The caller's
// rectangle is changed on the way and ends as the content area. Pointer and frameless tabs get no
// shape here, just content. Every path that changes the device context goes through RestoreDC
// before it leaves.
void CKTVisualManager::DrawTab(CDC* dc, CRect& rect, int tab, BOOL active, CWnd* tabs)
{
    CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    if (dc == nullptr || q == nullptr) return;
    const int style = q->GetTabStyleNumber();
    const bool onTop = q->IsTabsOnTop() != FALSE;
    COLORREF color = q->GetTabBkColor(tab);
    // Read before any clipping done for the shape, so that the content can be limited to the
    // caller's clip box later.
    CRect entryClip;
    dc->GetClipBox(&entryClip);
    const int saved = dc->SaveDC();
    if (style == kStyleFlat || style == kStyleFlatAlt) {
        // The sloping sides go in by half the tabs' height, so tabs 20 high narrow by 10 on each
        // side. The wide edge faces the page: the bottom for tabs on top, the top otherwise.
        const int d = q->GetTabsHeight() / 2;
        POINT points[4];
        if (!onTop) {
            rect.bottom -= 1;
            points[0] = {rect.left, rect.top};
            points[1] = {rect.left + d, rect.bottom};
            points[2] = {rect.right - d, rect.bottom};
            points[3] = {rect.right, rect.top};
        } else {
            rect.top += 1;
            points[0] = {rect.left + d, rect.top};
            points[1] = {rect.left, rect.bottom};
            points[2] = {rect.right, rect.bottom};
            points[3] = {rect.right - d, rect.top};
        }
        // Comes after the points are set, so it moves only the content and not the shape.
        if (onTop) rect.left += 2;
        if (active && color == kNoColor) color = GetActiveTabColorOverride(tabs);
        CBrush brush;
        CBrush* oldBrush = nullptr;
        // Without a colour, the polygon is filled with whatever brush the caller has selected. Its
        // border uses the caller's pen in both cases.
        if (color != kNoColor) {
            brush.CreateSolidBrush(color);
            oldBrush = dc->SelectObject(&brush);
        }
        dc->Polygon(points, 4);
        if (oldBrush != nullptr) dc->SelectObject(oldBrush);
    } else if (style == kStyleCurved || style == kStyleCurvedAlt) {
        // The active tab reaches two pixels towards the page, so it covers the line between them.
        if (active) {
            if (onTop) rect.bottom += 2;
            else rect.top -= 2;
        }
        LONG contentLeft = 0, contentRight = 0;
        const std::vector<POINT> outline = CurvedOutline(rect, onTop, contentLeft, contentRight);
        CRgn region;
        region.CreatePolygonRgn(outline.data(), static_cast<int>(outline.size()), WINDING);
        // The region must clip only the filling. Restoring here removes it before the outline is
        // drawn, since a region leaves out pixels on its right and bottom edges. RGN_AND also
        // keeps the caller's clipping in force.
        const int beforeFill = dc->SaveDC();
        dc->SelectClipRgn(&region, RGN_AND);
        CBrush brush;
        brush.CreateSolidBrush(color != kNoColor ? color : globalData.clrBtnFace);
        FillTabInterior(dc, rect, &brush, tab, active, tabs);
        dc->RestoreDC(beforeFill);
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, globalData.clrBarShadow);
        CPen* oldPen = dc->SelectObject(&pen);
        const LONG centre = rect.CenterPoint().x;
        for (size_t i = 0; i + 1 < outline.size(); i += 2) {
            POINT a = outline[i], b = outline[i + 1];
            if (a.y > b.y) std::swap(a, b);  // always downwards
            // Segments wholly in the right half move one pixel left, because the rectangle's right
            // coordinate lies just outside the tab. The closing edge crosses the centre and is not
            // moved.
            const LONG shift = a.x > centre && b.x > centre ? 1 : 0;
            dc->MoveTo(a.x - shift, a.y);
            dc->LineTo(b.x - shift, b.y);
        }
        dc->SelectObject(oldPen);
        rect.left = contentLeft;
        rect.right = contentRight;
    } else if (style != kStylePointer && style != kStyleFrameless) {
        const CRect area = q->GetTabAreaRect();
        const HWND window = tabs->GetSafeHwnd();
        const int margin = globalUtils.ScaleIntForWindow(10, window);
        const bool slanted = style == kStyleSlanted || style == kStyleCompactSlanted;
        const bool first = q->IsFirstInDisplayOrder(tab) != FALSE;
        const int slant = slanted && !first && !active && style != kStyleCompactSlanted ? rect.Height() : 0;
        // Skips a tab with too little left to see, content included. With the area ending at 215,
        // a slant of 20 and a margin of 10, an inactive tab starting at 190 is dropped because 220
        // lies past the end. The same margin applies to a tab scrolled out on the left.
        if (rect.left + slant + margin > area.right || area.left >= rect.right - margin) {
            dc->RestoreDC(saved);
            return;
        }
        const LONG l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
        bool clamped = false;
        const std::vector<POINT> outline = slanted ? SlantedOutline(rect, onTop, area.right, clamped) : std::vector<POINT>();
        // A square tab without its own colour is filled only if m_bTabsOption1 is on. Slanted tabs
        // are filled regardless, since they overlap their neighbours.
        if (color != kNoColor || slanted || m_bTabsOption1) {
            CBrush brush;
            brush.CreateSolidBrush(color != kNoColor ? color : globalData.clrBtnFace);
            if (slanted) {
                CRgn region;
                region.CreatePolygonRgn(outline.data(), static_cast<int>(outline.size()), WINDING);
                const int beforeFill = dc->SaveDC();
                dc->SelectClipRgn(&region, RGN_AND);
                FillTabInterior(dc, rect, &brush, tab, active, tabs);
                dc->RestoreDC(beforeFill);
            } else {
                // Keeps the filling inside the outline, which is drawn afterwards, and stops it at
                // the end of the tab area.
                CRect fill(l + 1, t, r - 1, b);
                if (onTop) fill.top += 1;
                else fill.bottom -= 1;
                fill.right = std::min(fill.right, area.right);
                FillTabInterior(dc, fill, &brush, tab, active, tabs);
            }
        }
        TabPens pens{globalData.clrBarHilite, globalData.clrBarShadow, globalData.clrBarDkShadow};
        // On a dark theme the roles of the shades change, so the light and dark sides still
        // contrast with the background.
        if (IsDarkTheme()) pens = {globalData.clrBarDkShadow, globalData.clrBarLight, globalData.clrBarHilite};
        if (!active && color != kNoColor && !IsHighContrast() && !IsLowColor()) {
            // An inactive tab with its own colour gets an outline made from that colour at 120,
            // 100 and 95 percent. High contrast and low colour modes keep the theme's pens.
            pens = {CKTDrawManager::ScaleColorPercent(color, 120), color, CKTDrawManager::ScaleColorPercent(color, 95)};
        }
        const bool twoLines = m_bTabsOption2 != FALSE;
        if (slanted) {
            CRect client;
            tabs->GetClientRect(&client);
            // Keeps a partly scrolled slanted tab from drawing to the left of the tab area.
            dc->ExcludeClipRect(client.left, client.top, area.left - 1, client.bottom);
            // An inactive tab that is not first leaves the lower part of its slant to the
            // neighbour it overlaps. One starting at 100 with a height of 20 draws no outline left
            // of x 110.
            if (!first && !active && q->GetFirstOrderedTab() != tab) {
                const int beyond = style == kStyleCompactSlanted ? 2 : 1;
                dc->ExcludeClipRect(area.left, area.top - (onTop ? beyond : 0), l + (b - t) - 10,
                                    area.bottom + (onTop ? 0 : beyond));
            }
            dc->Polyline(outline.data(), static_cast<int>(outline.size()));
            // The clamped points pile up at the area's right edge, so a straight line marks where
            // the tab is cut off.
            if (clamped) {
                dc->MoveTo(area.right, t);
                dc->LineTo(area.right, b);
            }
            // The inner highlights must not run past the tab's right side. When the tab ends at or
            // beyond the area, the rectangle is empty and excludes nothing.
            dc->ExcludeClipRect(r, area.top, std::max(r, area.right), area.bottom);
            const POINT* p = outline.data();
            if (onTop) {
                LinesOf(dc, pens.light, {{p[2].x + 1, p[2].y}, {p[3].x + 1, p[3].y}});
                dc->SetPixel(p[3].x + 1, p[3].y, pens.light);
                dc->SetPixel(p[3].x + 2, p[3].y, pens.light);
                LinesOf(dc, pens.light, {{p[4].x - 1, t + 1}, {p[5].x + 1, t + 1}});
                COLORREF right = pens.light;
                // The right side gets the middle shade only on an inactive, uncut tab with double
                // lines; otherwise it stays light.
                if (!active && !clamped && twoLines) {
                    dc->SetPixel(p[6].x - 2, p[6].y - 1, pens.light);
                    right = pens.mid;
                }
                LinesOf(dc, right, {{p[6].x - 1, p[6].y}, {p[7].x - 1, p[7].y}});
            } else if (!clamped) {
                LinesOf(dc, pens.light, {{p[6].x - 1, p[6].y}, {p[7].x - 1, p[7].y + (active ? 1 : 0)}});
            }
        } else {
            // A cut square tab is clipped at the area's end, with spare rows above and below so
            // that the strip joining an active tab to the page can still be painted.
            if (r > area.right) dc->IntersectClipRect(l, t - 2, area.right, b + 3);
            // One outline, its pen changing on the way: the top and left sides
            // light, the right side dark, an inner line beside the dark one.
            const COLORREF light = twoLines ? pens.light : pens.mid, dark = twoLines ? pens.dark : pens.mid;
            if (!onTop) {
                LinesOf(dc, light, {{l, t}, {l, b - 2}});
                // A polyline leaves out its last pixel, so the right side goes on to t - 1 in
                // order to colour the pixel at t.
                LinesOf(dc, dark, {{l, b - 2}, {l + 2, b}, {r - 2, b}, {r, b - 2}, {r, t - 1}});
                if (twoLines) LinesOf(dc, pens.mid, {{l + 3, b - 1}, {r - 2, b - 1}, {r - 1, b - 2}, {r - 1, t - 1}});
            } else {
                // The active tab's right side reaches one pixel lower, to meet the page.
                const LONG bottom = active ? b : b - 1;
                LinesOf(dc, dark, {{r, bottom}, {r, t + 2}, {r - 2, t}});
                LinesOf(dc, light, {{r - 2, t}, {l + 2, t}, {l, t + 2}, {l, b}});
                if (twoLines) LinesOf(dc, pens.mid, {{r - 1, bottom}, {r - 1, t + 1}});
            }
        }
        if (active) {
            // The two rows between the active tab and the page are painted over in the tab's
            // colour, so the page's border does not cut the tab off. This has to follow the
            // outline, or the outline would show there.
            const int y = onTop ? b : t - 2;
            if (!slanted) {
                const CRect strip(l, y, r, y + 2);
                if (color != kNoColor) dc->FillSolidRect(strip, color);
                else FillWith(dc, strip, HandleOf(globalData.brBarFace));
            } else {
                const CRect strip(style == kStyleCompactSlanted ? l + 3 : l + 2, y, style == kStyleCompactSlanted ? r : r + 1,
                                  y + 2);
                const COLORREF fill = color != kNoColor ? color : IsDarkTheme() ? globalData.clrBarFace : globalData.clrWindow;
                dc->FillSolidRect(strip, fill);
            }
        }
        // Moves the content past the slant. For a height of 20 and a step of 4, the left side goes
        // in by 20 and the right by 4; an active compact tab uses three quarters, 15 and 3, and
        // shifts by a further step if it has an image.
        if (slanted) {
            const bool compactActive = active && style == kStyleCompactSlanted;
            const int step = globalUtils.ScaleIntForWindow(4, window);
            rect.left += compactActive ? rect.Height() * 3 / 4 : rect.Height();
            rect.right -= compactActive ? step * 3 / 4 : step;
            if (compactActive && (q->GetTabImageIndex(tab) != -1 || q->GetTabIcon(tab) != nullptr)) rect.OffsetRect(step, 0);
            rect.right = std::min<LONG>(rect.right, area.right - 2);
        }
    }
    // Drops all clipping and drawing objects of the shape before the content is drawn.
    dc->RestoreDC(saved);

    // The content, clipped as the caller had it.
    const COLORREF own = q->GetTabTextColor(tab);
    // The tab's own text colour is set on the device context, while kNoColor is passed on below.
    // DrawTabContent therefore changes it only if the active tab or an override asks for another
    // colour.
    const COLORREF oldText = own != kNoColor ? dc->SetTextColor(own) : dc->GetTextColor();
    const int beforeContent = dc->SaveDC();
    dc->IntersectClipRect(&entryClip);
    DrawTabContent(dc, rect, tab, active, tabs, kNoColor);
    dc->RestoreDC(beforeContent);
    dc->SetTextColor(oldText);
}

// Draws from the outside in: colour bar, close button, image, label and focus rectangle. Each of
// the first two takes its room away from the rectangle before the label is laid out, so their
// order matters.
void CKTVisualManager::DrawTabContent(CDC* dc, CRect rect, int tab, BOOL active, CWnd* tabs, COLORREF textColor)
{
    CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    if (dc == nullptr || q == nullptr) return;
    // Holds the tab's number only while its content is drawn, so that methods called from here can
    // tell which tab it is. It returns to -1 at the end, and an early return added in between
    // would leave it set.
    m_nTabContentOption = tab;
    const HWND window = tabs->GetSafeHwnd();
    // A strip text colour other than the window text colour replaces the caller's colour for the
    // active tab.
    if (active && q->GetTabsTextColor() != globalData.clrWindowText) textColor = q->GetTabsTextColor();
    const int style = q->GetTabStyleNumber();
    const bool onTop = q->IsTabsOnTop() != FALSE;
    const COLORREF own = q->GetTabBkColor(tab);
    if (style == kStylePointer && own != kNoColor) {
        // The bar takes a sixth of the tab's height but at least 3 pixels: a height of 30 gives 5,
        // one of 12 gives 3. It sits on the edge away from the page.
        const int height = std::max(3, rect.Height() / 6);
        CRect strip(rect.left + 2, onTop ? rect.top : rect.bottom - height, rect.right - 2,
                    onTop ? rect.top + height : rect.bottom);
        dc->FillSolidRect(strip, own);
        if (onTop) rect.top += height;
        else rect.bottom -= height;
    }
    if (q->HasTabCloseButtons()) {
        BOOL framed = FALSE, pressed = FALSE;
        // Also fills in the framed and pressed states. An empty rectangle means this tab shows no
        // close button, and the label keeps the full width.
        const CRect close = q->GetTabCloseRect(tab, framed, pressed);
        if (!close.IsRectEmpty()) {
            rect.right = std::min(rect.right, close.left);
            // A disabled tab window takes no click on its close buttons.
            const BOOL disabled = tabs->GetSafeHwnd() != nullptr && !tabs->IsWindowEnabled();
            DrawTabOwnCloseButton(dc, close, tabs, framed, pressed, disabled);
        }
    }
    CString label = q->GetTabLabel(tab);
    if (q->IsLabelUpperCase()) label.MakeUpper();
    // DT_NOPREFIX shows an ampersand as it is instead of underlining the next character.
    const UINT noPrefix = q->IsLabelNoPrefix() ? DT_NOPREFIX : 0;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    // The flat styles centre the label over the whole rectangle, with no image, no ellipsis and no
    // look at the text colour override.
    if (style == kStyleFlat || style == kStyleFlatAlt) {
        if (textColor != kNoColor) dc->SetTextColor(textColor);
        CRect text = rect;
        dc->DrawText(label, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | noPrefix);
    } else if (rect.Width() - 2 * globalUtils.ScaleIntForWindow(kTabMargin, window) >= 1) {
        DrawTabImage(dc, q, tab, rect, globalUtils.ScaleIntForWindow(kTabMargin, window));
        CRect text = q->CalcTabTextRect(tab, rect);
        // The override is asked only when neither the caller nor the active tab has given a
        // colour. If it gives none either, the colour already set on the device context stays.
        if (textColor == kNoColor) textColor = GetTabTextColorOverride(tabs);
        if (textColor != kNoColor) dc->SetTextColor(textColor);
        // Slanted tabs centre their label whatever alignment the tab window asks for.
        const bool centred = style == kStyleSlanted || style == kStyleCompactSlanted || !q->IsLabelAlignedLeft();
        dc->DrawText(label, &text, DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | noPrefix | (centred ? DT_CENTER : 0));
    }
    dc->SetBkMode(oldMode);
    if (q->IsTabSelected(tab)) {
        CRect focus = rect;
        focus.DeflateRect(globalUtils.ScaleIntForWindow(2, window), 1);
        // DrawFocusRect inverts pixels, so drawing it twice in the same place would remove it
        // again.
        dc->DrawFocusRect(&focus);
    }
    m_nTabContentOption = -1;
}

// Fills the splitter and gives it a raised edge; an empty rectangle draws nothing.
void CKTVisualManager::DrawTabsSplitter(CDC* dc, CWnd*, CRect rect)
{
    if (rect.IsRectEmpty()) return;
    dc->FillSolidRect(&rect, globalData.clrBarFace);
    dc->Draw3dRect(&rect, globalData.clrBarHilite, globalData.clrBarShadow);
}
