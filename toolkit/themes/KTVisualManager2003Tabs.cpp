// The gradient look's tab windows and the few ribbon pieces it changes: tab
// strips in the toolbar gradient, tinted tab interiors, highlight frames on
// tab buttons, and ribbon panel captions, sliders and separators in the
// dock-area colours.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTBaseRibbonElement.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonButtonsGroup.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonContextCaption.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabsButton.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonTab.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/themes/KTNativeThemeParts.h"
#include "toolkit/themes/KTTabLookQueries.h"
#include "toolkit/themes/KTVisualManager2003.h"

using ktlook::OnGlass;

namespace {

using ktlook::kNoColor;
constexpr int kStyleFlat = 1, kStyleFlatAlt = 2, kStyleSlanted = 4, kStyleCompactSlanted = 5;
constexpr int kStyleCurved = 6, kStyleCurvedAlt = 7, kStylePointer = 8, kStyleFrameless = 10;
constexpr UINT kStateSelected = 0x0001, kTabStateHot = 0x0040;

// Without queries the style is 0, which matches none of the named styles, so the style tests below
// are false for a null q.
int StyleOf(CKTTabLookQueries* q) { return q != nullptr ? q->GetTabStyleNumber() : 0; }
bool IsFlat(int style) { return style == kStyleFlat || style == kStyleFlatAlt; }
bool IsCustom(int style) { return style == kStylePointer || style == kStyleFrameless; }
bool IsCurved(int style) { return style == kStyleCurved || style == kStyleCurvedAlt; }

// Property-sheet tabs without a parent background keep the flat look's drawing.
bool IsDialogColoured(CKTTabLookQueries* q)
{
    return q != nullptr && q->IsButtonFaceColors() && !q->IsParentBackground();
}

COLORREF TabScale(COLORREF color, int percent) { return CKTDrawManager::ScaleColorPercent(color, percent); }

// Each component multiplied by the factor, rounded and held at 255.
COLORREF Multiply(COLORREF color, double factor)
{
    // With a factor of 1.22, 200 becomes 244, while 230 would reach 281 and is held at 255;
    // without the limit RGB would keep just the low byte, 25.
    const auto part = [factor](int value) { return std::min(255, static_cast<int>(value * factor + 0.5)); };
    return RGB(part(GetRValue(color)), part(GetGValue(color)), part(GetBValue(color)));
}

// A null brush leaves the area untouched.
void FillHandle(CDC* dc, const CRect& rect, HGDIOBJ brush)
{
    if (brush != nullptr) ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(brush));
}

// A vertical gradient from the start colour at the bottom to the finish colour at the top.
void VerticalGradient(CDC* dc, const CRect& rect, COLORREF start, COLORREF finish)
{
    CKTDrawManager(*dc).PaintLinearGradient(rect, start, finish, TRUE);
}

}  // namespace

// Picks the strip's background by elimination: basic colours, then button-face or custom styles,
// then flat styles and windows without queries, and last the toolbar gradient. FillTabButton calls
// this too, to put the strip back behind an unlit button.
void CKTVisualManager2003::FillTabsBackground(CDC* dc, CWnd* tabs, CRect rect)
{
    if (dc == nullptr) return;
    CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    const int style = StyleOf(q);
    if (IsBasicColorMode()) {
        CKTVisualManagerXP::FillTabsBackground(dc, tabs, rect);
        return;
    }
    // The parent's background wins if the tabs ask for it. Otherwise the pointer and frameless
    // styles get the bar face, and other tabs with button-face colours get the button face.
    if ((q != nullptr && q->IsButtonFaceColors()) || IsCustom(style)) {
        if (q != nullptr && q->IsParentBackground()) {
            FillDialogBackground(dc, KTParentOf(tabs), rect);
        } else {
            FillHandle(dc, rect, IsCustom(style) ? globalData.brBarFace.GetSafeHandle()
                                                 : globalData.brBtnFace.GetSafeHandle());
        }
        return;
    }
    if (IsFlat(style) || q == nullptr) {
        CKTVisualManagerXP::FillTabsBackground(dc, tabs, rect);
        return;
    }
    // The light end lies next to the pages in both cases: at the bottom of the strip when tabs are
    // on top, at its top when they are below.
    if (q->IsTabsOnTop()) VerticalGradient(dc, rect, m_clrToolbarGradientLight, m_clrToolbarGradientDark);
    else VerticalGradient(dc, rect, m_clrToolbarGradientDark, m_clrToolbarGradientLight);
}

// Takes over only the slanted style outside basic colour mode. DrawSlantedTab receives rect by
// value, so on that path the caller's rectangle does not change.
void CKTVisualManager2003::DrawTab(CDC* dc, CRect& rect, int tab, BOOL active, CWnd* tabs)
{
    CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    if (dc == nullptr || q == nullptr || StyleOf(q) != kStyleSlanted || IsBasicColorMode()) {
        CKTVisualManagerXP::DrawTab(dc, rect, tab, active, tabs);
        return;
    }
    DrawSlantedTab(dc, rect, tab, active, tabs);
}

// Uses dc and the queries without testing them, relying on DrawTab's checks. The steps run in a
// fixed order: fill inside the shape, outline, the active tab's join to the page, then the content
// with clipping restored.
void CKTVisualManager2003::DrawSlantedTab(CDC* dc, CRect rect, int tab, BOOL active, CWnd* tabs)
{
    CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    const CRect area = q->GetTabAreaRect();
    const BOOL onTop = q->IsTabsOnTop();
    const bool first = q->IsFirstInDisplayOrder(tab) != FALSE;
    const int height = rect.Height();
    const int slant = globalUtils.ScaleIntForWindow(10, tabs->GetSafeHwnd());
    // An inactive tab after the first has its slope partly covered by its neighbour, so it needs a
    // further tab height of room before it is worth drawing.
    const int hidden = first || active ? 0 : height;
    // Take an area ending at 300, a height of 20 and a slant of 10. A later inactive tab starting
    // at 275 needs 275 + 30 = 305 and is skipped; the active tab needs 285 and is drawn.
    if (rect.left + slant + hidden > area.right || rect.right - slant <= area.left) return;

    // For the active tab this always ends as a real colour: its own, the override, or the window
    // colour. An inactive tab may keep kNoColor, which FillSlantedTab turns into the toolbar
    // gradient.
    COLORREF own = q->GetTabBkColor(tab);
    if (active && own == kNoColor) {
        own = GetActiveTabColorOverride(tabs);
        if (own == kNoColor) own = globalData.clrWindow;
    }
    // The highlight accent replaces just the fill; own is kept for the line that joins an active
    // tab to its page.
    const COLORREF fill = tab == q->GetHighlightedTab() ? m_clrHighlightAccent : own;
    // Tabs below the pages move up one pixel. The outline, the fill and the content rectangle are
    // all worked out from the moved position.
    if (!onTop) rect.OffsetRect(0, -1);

    // The outline, mirrored top to bottom for tabs below the pages, held inside the tab area.
    POINT points[5] = {{rect.left, rect.bottom}, {rect.left + height, rect.top}, {rect.right - 2, rect.top},
                       {rect.right, rect.top + 2}, {rect.right, rect.bottom}};
    bool cut = false;
    for (POINT& p : points) {
        if (!onTop) p.y = rect.top + rect.bottom - p.y;
        // Points beyond the area collapse onto its right edge; cut records this so that a straight
        // closing line can be drawn there.
        if (p.x > area.right) {
            p.x = area.right;
            cut = true;
        }
    }
    CRect client;
    if (tabs->GetSafeHwnd() != nullptr) tabs->GetClientRect(&client);

    const int saved = dc->SaveDC();
    // Keeps the drawing off the part of the window right of the tab area. With no window handle
    // client stays empty, and nothing is excluded.
    if (!client.IsRectEmpty()) dc->ExcludeClipRect(area.right, client.top, client.right, client.bottom);
    // A second save lets the polygon clip be dropped on its own after the fill, while the
    // exclusion on the right stays. The outline needs that, because a polygon region leaves out
    // its right and bottom edge pixels and would cut them off the line.
    const int outside = dc->SaveDC();
    CRgn shape;
    shape.CreatePolygonRgn(points, 5, WINDING);
    dc->SelectClipRgn(&shape, RGN_AND);
    FillSlantedTab(dc, rect, fill, onTop);
    dc->RestoreDC(outside);

    // For a tab that is neither active nor first, the outline's lower left part is hidden so that
    // it seems to pass behind its neighbour. With left at 100 and height 20, nothing left of 110
    // is drawn, which leaves the upper half of the slope. The fill is already done and is not
    // affected.
    if (!active && !first && tab != q->GetFirstOrderedTab()) {
        dc->ExcludeClipRect(area.left, area.top, rect.left + height - 10, area.bottom + 1);
    }
    // Dark themes swap the two pens, so the outer line is the light one there.
    const bool dark = IsDarkTheme() != FALSE;
    CPen outlinePen(PS_SOLID, 1, dark ? globalData.clrBarHilite : globalData.clrBarDkShadow);
    CPen innerPen(PS_SOLID, 1, dark ? globalData.clrBarDkShadow : globalData.clrBarHilite);
    CPen* oldPen = dc->SelectObject(&outlinePen);
    // The polyline is not closed, so the side towards the pages stays open.
    dc->Polyline(points, 5);
    if (cut) {
        dc->MoveTo(area.right, rect.top);
        dc->LineTo(area.right, rect.bottom);
    }
    if (m_bTabGradient && onTop) {
        dc->SelectObject(&innerPen);
        dc->MoveTo(rect.left + 1, rect.bottom);
        dc->LineTo(rect.left + height, rect.top + 1);
        dc->LineTo(std::min<int>(rect.right - 1, area.right), rect.top + 1);
    }
    dc->SelectObject(oldPen);
    // Paints one pixel row in the tab's own colour along the page edge, so that the active tab
    // runs into its page. The row is rect.bottom for tabs on top and rect.top for tabs below.
    if (active) {
        const int right = std::min<int>(rect.right + 1, area.right);
        if (onTop) dc->FillSolidRect(CRect(rect.left + 2, rect.bottom, right, rect.bottom + 1), own);
        else dc->FillSolidRect(CRect(rect.left + 1, rect.top, right - 1, rect.top + 1), own);
    }
    // The clip exclusions must go before the content is drawn, or they would cut into the text as
    // well.
    dc->RestoreDC(saved);

    const int margin = globalUtils.ScaleIntForWindow(4, tabs->GetSafeHwnd());
    // The content starts beyond the slope and stops two pixels short of the tab area's end. For a
    // tab 80 wide and 20 high with a margin of 4, it spans 20 to 76 on top and 24 to 80 below.
    CRect content = rect;
    content.left += height;
    if (onTop) content.right -= margin;
    else content.left += margin;
    content.right = std::min<int>(content.right, area.right - 2);
    DrawTabContent(dc, content, tab, active, tabs, q->GetTabTextColor(tab));
}

// Light above the middle, a three-pixel blend, dark below; -1 takes the toolbar gradient's ends.
void CKTVisualManager2003::FillSlantedTab(CDC* dc, const CRect& rect, COLORREF fill, BOOL onTop)
{
    COLORREF dark = m_clrToolbarGradientDark, light = m_clrToolbarGradientLight;
    if (fill != kNoColor) {
        // With the gradient on, the lower half keeps the fill and the upper half is 1.22 times as
        // bright; with it off, both halves take 1.1 times the fill.
        dark = m_bTabGradient ? fill : Multiply(fill, 1.1);
        light = m_bTabGradient ? Multiply(fill, 1.22) : dark;
    }
    const COLORREF upperFill = m_bTabGradient ? light : dark;
    const int upper = onTop ? rect.top : rect.top + 1;
    // For a tab on top from 0 to 20, middle is 9: the upper colour fills rows 0 to 8, the blend 9
    // to 11 and the lower colour 12 to 20. The extra pixel at the right and bottom is trimmed by
    // the caller's polygon clip.
    const int middle = (upper + rect.bottom) / 2 - 1;
    const int right = rect.right + 1;
    dc->FillSolidRect(CRect(rect.left, upper, right, middle), upperFill);
    const CRect band(rect.left, middle, right, middle + 3);
    VerticalGradient(dc, band, dark, upperFill);
    dc->FillSolidRect(CRect(rect.left, band.bottom, right, rect.bottom + 1), dark);
}

// The brush is used only when the base takes over; the gradient look works from the tab's own
// colour, or from a tint of the dock area when it has none.
void CKTVisualManager2003::FillTabInterior(CDC* dc, CRect rect, CBrush* brush, int tab, BOOL active, CWnd* tabs)
{
    CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    const int style = StyleOf(q);
    if (dc == nullptr || q == nullptr || IsFlat(style) || IsCustom(style) || IsBasicColorMode() ||
        IsDialogColoured(q)) {
        CKTVisualManagerXP::FillTabInterior(dc, rect, brush, tab, active, tabs);
        return;
    }
    COLORREF color = q->GetTabBkColor(tab);
    if (active && color == globalData.clrWindow) {
        FillHandle(dc, rect, globalData.brWindow.GetSafeHandle());
        return;
    }
    if (color == kNoColor) {
        // Decides who gets the tint among tabs without a colour. In this first group the active
        // tab gets a plain brush and inactive ones are tinted; in the other styles the active tab
        // is tinted and inactive ones are left unpainted, showing the strip behind them.
        if (m_bTabsOption1 || style == kStyleCompactSlanted || IsCurved(style)) {
            if (active) {
                FillHandle(dc, rect, IsDarkTheme() ? globalData.brBarFace.GetSafeHandle()
                                                   : globalData.brWindow.GetSafeHandle());
                return;
            }
        } else if (!active) {
            return;
        }
        color = TabScale(m_clrDockAreaDark, 105);
    }
    if (!m_bTabGradient) {
        dc->FillSolidRect(rect, TabScale(color, 110));
    } else if (q->IsTabsOnTop()) {
        // The unscaled colour lies on the side of the pages and the brighter one on the far side,
        // so tabs below the pages swap the two ends.
        VerticalGradient(dc, rect, color, TabScale(color, 120));
    } else {
        VerticalGradient(dc, rect, TabScale(color, 120), color);
    }
}

void CKTVisualManager2003::FillTabButton(CDC* dc, CWnd* tabs, CRect rect, BOOL pressed, BOOL highlighted)
{
    CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    const int style = StyleOf(q);
    // Has to come before the fallback test: IsDialogColoured is false for tabs with a parent
    // background, so they would otherwise go on to the highlight code below.
    if (dc != nullptr && q != nullptr && q->IsButtonFaceColors() && q->IsParentBackground()) {
        FillDialogBackground(dc, KTParentOf(tabs), rect);
        return;
    }
    if (dc == nullptr || q == nullptr || IsFlat(style) || IsBasicColorMode() || IsDialogColoured(q)) {
        CKTVisualManagerXP::FillTabButton(dc, tabs, rect, pressed, highlighted);
        return;
    }
    // Pressed matters only together with highlighted; a pressed button without the highlight gets
    // the strip background like an idle one.
    if (highlighted && (style == kStyleSlanted || style == kStyleCompactSlanted)) {
        if (pressed) VerticalGradient(dc, rect, m_clrHighlightDnGradientLight, m_clrHighlightDnGradientDark);
        else VerticalGradient(dc, rect, m_clrHighlightGradientLight, m_clrHighlightGradientDark);
        return;
    }
    // Repaints the gradient over the whole tab area but clipped to the button, so that its shades
    // line up with the strip. Filling just the button's rectangle would squeeze the full gradient
    // into it.
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(rect);
    FillTabsBackground(dc, tabs, KTMapToPaintingChild(tabs, q->GetTabAreaRect()));
    dc->RestoreDC(saved);
}

void CKTVisualManager2003::DrawTabButtonBorder(CDC* dc, CRect& rect, BOOL buttonPushed, UINT state, CWnd*)
{
    if (dc == nullptr) return;
    // One condition is enough for the frame: pushed, selected or hot. There is no basic-colour
    // fallback; a button in none of these states stays unframed.
    if (buttonPushed || (state & (kStateSelected | kTabStateHot)) != 0) {
        dc->Draw3dRect(rect, m_clrHighlightBorder, m_clrHighlightBorder);
    }
}

void CKTVisualManager2003::GetTabColors(CWnd* tabs, BOOL barColors, COLORREF& face, COLORREF& dark, COLORREF& text,
                                        COLORREF& highlight, COLORREF& darkShadow, COLORREF& light,
                                        CBrush*& faceBrush, CBrush*& darkShadowBrush)
{
    // The base sets every output first, so an early return still leaves valid colours. The two
    // brushes are not changed afterwards.
    CKTVisualManagerXP::GetTabColors(tabs, barColors, face, dark, text, highlight, darkShadow, light, faceBrush,
                                     darkShadowBrush);
    CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    const int style = StyleOf(q);
    if (q == nullptr || style == kStyleSlanted || IsDialogColoured(q) || IsBasicColorMode() ||
        !m_bStandardColorScheme) {
        return;
    }
    // An active tab with its own colour keeps the base's face, so the window colour does not
    // replace it.
    if (q->GetTabBkColor(q->GetActiveTab()) == kNoColor) face = globalData.clrWindow;
    dark = globalData.clrBarShadow;
    text = globalData.clrBarDkShadow;
    highlight = style == kStyleCompactSlanted ? globalData.clrBarShadow : globalData.clrBarLight;
    darkShadow = globalData.clrBarShadow;
    light = globalData.clrBarFace;
}

BOOL CKTVisualManager2003::DrawTabActiveFocus(CDC* dc, CRect rect, CWnd* tabs)
{
    CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    const int style = StyleOf(q);
    if (dc == nullptr || q == nullptr || IsFlat(style) || IsBasicColorMode() || IsDialogColoured(q)) {
        return CKTVisualManagerXP::DrawTabActiveFocus(dc, rect, tabs);
    }
    const COLORREF color = q->GetTabBkColor(q->GetActiveTab());
    // Makes the same choice as DrawSlantedTab, the override and then the window colour, so the
    // strip painted here matches the active tab it touches.
    if (color == kNoColor && (style == kStyleSlanted || style == kStyleCompactSlanted)) {
        const COLORREF override = GetActiveTabColorOverride(tabs);
        if (override != kNoColor) dc->FillSolidRect(rect, override);
        else FillHandle(dc, rect, globalData.brWindow.GetSafeHandle());
        return TRUE;
    }
    // The parent is asked to paint only for borderless pointer and frameless tabs; if it does not,
    // the solid fill below takes over.
    if (IsCustom(style) && q->GetTabsBorderSize() == 0 &&
        globalData.DrawParentBackground(tabs->GetSafeHwnd(), dc, &rect)) {
        return TRUE;
    }
    dc->FillSolidRect(rect, color != kNoColor ? color : m_clrDockAreaDark);
    return TRUE;
}

COLORREF CKTVisualManager2003::GetTabCtrlBackColor(CWnd* tabs)
{
    return IsBasicColorMode() ? CKTVisualManagerXP::GetTabCtrlBackColor(tabs) : m_clrToolbarGradientLight;
}

// Paints the separator, the filled shape and then the outline, and returns the text colour on
// every path of its own. An idle tab gets at most the separator.
COLORREF CKTVisualManager2003::DrawRibbonTab(CDC* dc, CKTRibbonTab* tab, BOOL isActive)
{
    if (IsBasicColorMode()) return CKTVisualManagerXP::DrawRibbonTab(dc, tab, isActive);
    if (dc == nullptr || tab == nullptr) return globalData.clrBarText;
    CKTRibbonCategory* category = tab->GetCategory();
    const CKTRibbonBar* bar = category != nullptr ? category->GetParentRibbonBar() : nullptr;
    // The category may be missing, so the parent window is tried next. If that is not a ribbon bar
    // either, the tab counts as not minimised and has no separator.
    if (bar == nullptr) bar = dynamic_cast<const CKTRibbonBar*>(tab->GetParentWnd());
    const bool minimized = bar != nullptr && bar->IsMinimized();
    // On a minimised ribbon a tab looks active only while its category is dropped down, and
    // keyboard focus then counts as hot. A disabled tab is never hot.
    const bool active = isActive && (!minimized || (category != nullptr && category->IsDroppedDown()));
    const bool hot = (tab->IsHighlighted() || (tab->IsFocused() && minimized)) && !tab->IsDisabled();
    const CRect whole = tab->GetRect();
    CRect rect = whole;
    rect.top += 3;

    const int shading = bar != nullptr ? bar->GetTabSeparatorStrength() : 0;
    if (shading > 0) {
        // A stronger setting gives a darker line: 40 scales the shadow to 80 percent, 180 to 10,
        // and higher values stay at 10.
        const COLORREF shade = TabScale(globalData.clrBarShadow, shading / 2 > 90 ? 10 : 100 - shading / 2);
        VerticalGradient(dc, CRect(rect.right - 1, rect.top, rect.right, rect.bottom - 2), shade, TabScale(shade, 120));
    }
    if (!active && !hot) return globalData.clrBarText;

    const int l = whole.left, t = whole.top, r = whole.right, b = rect.bottom - 2;
    // For a tab from (0,0) to (60,24), b is 22 and the outline is (0,22), (1,21), (1,5), (3,3),
    // (55,3), (57,5), (57,21), (58,22): cut corners at the top and small feet at the bottom.
    POINT points[8] = {{l, b},         {l + 1, b - 1}, {l + 1, t + 5}, {l + 3, t + 3},
                       {r - 5, t + 3}, {r - 3, t + 5}, {r - 3, b - 1}, {r - 2, b}};
    const bool focused = tab->IsFocused() != FALSE;
    // Focus outranks the category's context colour. Without either, base is kNoColor and the
    // gradient ends come from the bar face or the highlight.
    const COLORREF base = focused ? m_clrHighlightGradientLight
                          : category != nullptr ? GetRibbonContextCategoryColor(category->GetContextColor())
                                                : kNoColor;
    // Start is the bottom colour and finish the top. These values serve a tab that is active but
    // not hot; the branches below change one or both ends for hot tabs.
    COLORREF start = globalData.clrBarFace, finish = base != kNoColor ? base : TabScale(globalData.clrBarFace, 120);
    if (hot && active) {
        finish = m_clrHighlightGradientDark;
    } else if (hot && base == kNoColor) {
        start = m_clrHighlightGradientLight;
        finish = m_clrHighlightGradientDark;
    } else if (hot) {
        start = base;
        finish = TabScale(base, 120);
    }
    const int saved = dc->SaveDC();
    CRgn shape;
    shape.CreatePolygonRgn(points, 8, WINDING);
    dc->SelectClipRgn(&shape, RGN_AND);
    VerticalGradient(dc, rect, start, finish);
    dc->RestoreDC(saved);

    CPen outline(PS_SOLID, 1, globalData.clrBarShadow), inner(PS_SOLID, 1, m_clrHighlightGradientLight);
    CPen* oldPen = dc->SelectObject(&outline);
    dc->Polyline(points, 8);
    if (hot && active && !focused) {
        const CPoint centre = CRect(l, t, r, b).CenterPoint();
        // Moves every point one pixel towards the centre, so (1,5) becomes (2,6), to draw a second
        // line inside the first. It overwrites the array, so the outer outline must already be
        // drawn.
        for (POINT& p : points) {
            p.x += p.x < centre.x ? 1 : p.x > centre.x ? -1 : 0;
            p.y += p.y < centre.y ? 1 : p.y > centre.y ? -1 : 0;
        }
        dc->SelectObject(&inner);
        dc->Polyline(points, 8);
    }
    // The RestoreDC above came before the pens were selected and does not undo that, so the old
    // pen must go back in before the local pens are destroyed.
    dc->SelectObject(oldPen);
    return globalData.clrBarText;
}

COLORREF CKTVisualManager2003::DrawRibbonContextCaption(CDC* dc, CKTRibbonContextCaption* caption)
{
    if (IsBasicColorMode()) return CKTVisualManagerXP::DrawRibbonContextCaption(dc, caption);
    if (dc == nullptr || caption == nullptr) return globalData.clrBarText;
    const COLORREF color = GetRibbonContextCategoryColor(caption->GetColor());
    CRect rect = caption->GetRect();
    if (OnGlass()) rect.DeflateRect(0, 1);
    VerticalGradient(dc, rect, color != kNoColor ? color : globalData.clrBarLight, globalData.clrBarFace);
    // The two side lines need a positive right tab position; at zero or below, only the caption
    // itself is painted.
    const int x = caption->GetRightTabX();
    if (x > 0) {
        const CRect tabs = caption->GetTabsArea();
        // The lines stop two thirds of the way down the tabs: with a top of 30 and a height of 24,
        // they end at 46.
        const int bottom = tabs.top + tabs.Height() * 2 / 3;
        const COLORREF top = globalData.clrBarDkShadow, low = globalData.clrBarShadow;
        VerticalGradient(dc, CRect(caption->GetRect().left, tabs.top, caption->GetRect().left + 1, bottom), low, top);
        VerticalGradient(dc, CRect(x - 1, tabs.top, x, bottom), low, top);
    }
    return globalData.clrBarText;
}

// A null panel is treated as not highlighted, and a null dc skips the fill but still yields the
// text colour.
COLORREF CKTVisualManager2003::FillRibbonPanelCaption(CDC* dc, CKTRibbonPanel* panel, CRect rect)
{
    if (IsBasicColorMode()) return CKTVisualManagerXP::FillRibbonPanelCaption(dc, panel, rect);
    const bool highlighted = panel != nullptr && panel->IsHighlighted();
    if (dc != nullptr) dc->FillSolidRect(rect, highlighted ? TabScale(m_clrDockAreaDark, 108) : m_clrDockAreaDark);
    return globalData.clrBarText;
}

void CKTVisualManager2003::GetRibbonSliderColors(CKTRibbonSlider* slider, BOOL hot, BOOL pressed, BOOL disabled,
                                                 COLORREF& frame, COLORREF& fill)
{
    if (IsBasicColorMode()) {
        CKTVisualManagerXP::GetRibbonSliderColors(slider, hot, pressed, disabled, frame, fill);
        return;
    }
    // Pressed outranks hot for the fill. The disabled flag reaches only the base, so in the
    // gradient look it changes nothing.
    if (hot || pressed) {
        frame = globalData.clrBarDkShadow;
        fill = pressed ? m_clrHighlightDnGradientDark : m_clrHighlightDnGradientLight;
    } else {
        frame = globalData.clrBtnDkShadow;
        fill = globalData.clrBarFace;
    }
}

void CKTVisualManager2003::DrawRibbonProgressBar(CDC* dc, CKTRibbonProgressBar* progress, CRect bar, CRect filled,
                                                 BOOL vertical)
{
    ktnative::DrawRibbonProgressBar(*this, dc, progress, bar, filled, vertical);
}

void CKTVisualManager2003::DrawRibbonSeparator(CDC* dc, CKTBaseRibbonElement*, CRect rect)
{
    if (dc == nullptr) return;
    const int x = rect.CenterPoint().x;
    // GDI pens do not write the alpha that glass is blended with, so the lines go through
    // CKTDrawManager there.
    if (OnGlass()) {
        CKTDrawManager draw(*dc);
        draw.PaintLine(x, rect.top, x, rect.bottom - 1, globalData.clrBarDkShadow);
        draw.PaintLine(x + 1, rect.top + 1, x + 1, rect.bottom, globalData.clrBarLight);
        return;
    }
    CPen* old = dc->SelectObject(&m_penSeparator);
    // LineTo leaves out its end point, so the dark line ends at bottom - 2 and the light one, a
    // pixel right and down, at bottom - 1.
    dc->MoveTo(x, rect.top);
    dc->LineTo(x, rect.bottom - 1);
    dc->SelectObject(&m_penBarHilite);
    dc->MoveTo(x + 1, rect.top + 1);
    dc->LineTo(x + 1, rect.bottom);
    dc->SelectObject(old);
}

COLORREF CKTVisualManager2003::DrawRibbonButtonsGroup(CDC* dc, CKTRibbonButtonsGroup* group, CRect rect)
{
    if (dc == nullptr || group == nullptr || group->IsQuickAccessToolbar()) return kNoColor;
    // The first button alone decides whether the group gets a frame, so an empty group has none.
    const CKTBaseRibbonElement* first = group->GetButton(0);
    if (first == nullptr || !first->IsGroupLook()) return kNoColor;
    rect.DeflateRect(1, 1);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, m_clrToolbarGradientDark);
    CPen* oldPen = dc->SelectObject(&pen);
    // The null brush makes RoundRect draw just its outline and keeps what is already painted
    // inside the group.
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    constexpr int kCorner = 2;
    dc->RoundRect(rect, CPoint(kCorner, kCorner));
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
    return kNoColor;
}

COLORREF CKTVisualManager2003::DrawRibbonStatusBarPane(CDC* dc, CKTRibbonStatusBar* bar, CKTRibbonButton* pane)
{
    // Without a status bar theme the base draws the pane, just as in basic colour mode.
    if (IsBasicColorMode() || hThemeStatus == nullptr) return CKTVisualManagerXP::DrawRibbonStatusBarPane(dc, bar, pane);
    // Panes are painted only while highlighted; pressed then merely selects the darker role of the
    // two highlight brushes.
    if (dc == nullptr || pane == nullptr || !pane->IsHighlighted()) return kNoColor;
    CRect rect = pane->GetRect();
    rect.DeflateRect(1, 1);
    FillWithBrushColor(dc, rect, pane->IsPressed() ? &m_brHighlightPressed : &m_brHighlight, nullptr);
    dc->Draw3dRect(rect, m_clrHighlightBorder, m_clrHighlightBorder);
    return kNoColor;
}

COLORREF CKTVisualManager2003::GetRibbonMDITabBackColor(CKTRibbonCaptionMDITabsButton* tab)
{
    // High contrast keeps the flat look's colours, as at 256 colours.
    if (tab != nullptr && tab->IsChecked() && !IsBasicColorMode()) return m_clrDockAreaDark;
    return CKTVisualManagerXP::GetRibbonMDITabBackColor(tab);
}

COLORREF CKTVisualManager2003::GetRibbonMDITabTextColor(CKTRibbonCaptionMDITabsButton* tab)
{
    // White text is chosen only where the tab has the dock-area background and that colour is
    // dark. Asking GetRibbonMDITabBackColor keeps the text in step if the background choice
    // changes.
    if (tab != nullptr && tab->IsChecked() && !IsBasicColorMode() &&
        CKTDrawManager::IsDarkColor(GetRibbonMDITabBackColor(tab))) {
        return RGB(255, 255, 255);
    }
    return CKTVisualManagerXP::GetRibbonMDITabTextColor(tab);
}
