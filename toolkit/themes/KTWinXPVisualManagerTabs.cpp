// The native-theme look's tabs: with m_bThemedTabs set, plain 3-D tab windows
// draw the tab style's items and pane (bottom tabs as the style's top tabs
// turned over); every other tab window looks as in the flat look.
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/themes/KTTabLookQueries.h"
#include "toolkit/themes/KTWinXPVisualManager.h"

namespace {

using ktlook::kNoColor;
constexpr int kTabTextColor = 3803, kEdgeFillColor = 3808;
constexpr int kTabItem = 1, kTabItemLeftEdge = 2, kTabPane = 9;
constexpr int kTabNormal = 1, kTabHot = 2, kTabPressed = 3, kTabDisabled = 4;
// Part numbers count only within the theme they are drawn with: the two 1s go to the toolbar and
// the push button theme, 19 to the window theme.
constexpr int kTabToolbarButton = 1, kTabPushButton = 1, kSmallCloseButton = 19;
constexpr UINT kItemSelected = 0x0001, kItemDisabled = 0x0004, kItemChecked = 0x0008, kItemHot = 0x0040;
constexpr int kStyle3d = 0, kStyle3dAlt = 3, kStyleFlat = 1, kStyleFlatAlt = 2, kStyleSlanted = 4;
constexpr int kStyleCompactSlanted = 5, kStylePointer = 8, kStyle9 = 9, kStyleFrameless = 10;
// The pane grows past the strip so that its own edges stay out of sight.
constexpr int kPaneExtraRight = 10, kPaneExtraBottom = 2, kPaneExtraTopBelow = 3;

// A window without tab queries counts as plain 3-D with tabs on top, here and in OnTop, so callers
// need no null check of their own for style or side.
int StyleOf(CKTTabLookQueries* q) { return q != nullptr ? q->GetTabStyleNumber() : kStyle3d; }
bool IsPlain3d(int style) { return style == kStyle3d || style == kStyle3dAlt; }
bool IsFlatOrSlanted(int style)
{
    return style == kStyleFlat || style == kStyleFlatAlt || style == kStyleSlanted || style == kStyleCompactSlanted;
}
bool OnTop(CKTTabLookQueries* q) { return q == nullptr || q->IsTabsOnTop(); }

}  // namespace

// The gate for themed tab drawing: null sends the caller to the inherited look. With plainOnly,
// just styles 0 and 3 pass; without it everything but 1, 2, 4 and 5 does. Styles 8, 9 and 10
// therefore pass the looser test, and FillTabsBackground has to turn them away itself.
HTHEME CKTWinXPVisualManager::ThemedTabsFor(CWnd* tabs, bool plainOnly)
{
    if (!m_bThemedTabs) return nullptr;
    const int style = StyleOf(CKTTabLookQueries::Of(tabs));
    if (plainOnly ? !IsPlain3d(style) : IsFlatOrSlanted(style)) return nullptr;
    return Themes(tabs)->hThemeTab;
}

BOOL CKTWinXPVisualManager::IsTabThemeDrawing() { return hThemeTab != nullptr; }

BOOL CKTWinXPVisualManager::IsTabHotTrackingWanted() { return m_bThemedTabs && hThemeTab != nullptr; }

// Draws the tab shape first and its content last. The inherited look takes over unless the tabs
// are plain 3-D with a theme.
void CKTWinXPVisualManager::DrawTab(CDC* dc, CRect& rect, int tab, BOOL active, CWnd* tabs)
{
    const HTHEME theme = ThemedTabsFor(tabs, true);
    if (theme == nullptr || dc == nullptr) {
        CKTVisualManagerXP::DrawTab(dc, rect, tab, active, tabs);
        return;
    }
    CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    // Active wins over highlighted, so the active tab keeps the look of state 3 while the mouse is
    // over it.
    const int state = active ? kTabPressed : q != nullptr && q->GetHighlightedTab() == tab ? kTabHot : kTabNormal;
    const int part = tab == 0 ? kTabItemLeftEdge : kTabItem;
    // Works on a copy: the growth below must not reach the caller through the rect reference.
    CRect item = rect;
    item.right += 1;
    const bool top = OnTop(q);
    if (top) {
        // The active tab reaches two pixels further towards the pane, downwards for top tabs and
        // upwards for bottom ones.
        if (active) item.bottom += 2;
    } else {
        if (active) item.top -= 2;
        // The flip below turns over whatever pixels lie in the rectangle, not just the tab.
        // Filling it first keeps old background from showing upside down where the theme part
        // leaves pixels untouched.
        ktlook::FillWithBrush(dc, item, globalData.brWindow);
    }
    DrawThemed(theme, dc, part, state, item);
    // Must come before DrawTabContent, or the text and icon would be turned over too.
    if (!top) CKTDrawManager(*dc).FlipRectPixels(item, FALSE);

    // The tab's own colour comes first, then the theme's colour for this part and state, then the
    // window text colour.
    COLORREF text = q != nullptr ? q->GetTabTextColor(tab) : kNoColor;
    if (text == kNoColor) {
        text = pfnGetThemeColor != nullptr ? ThemeColor(theme, part, state, kTabTextColor, kNoColor) : globalData.clrWindowText;
    }
    // A failed query gives no colour: the window text colour stands in.
    if (text == kNoColor) text = globalData.clrWindowText;
    const COLORREF oldText = dc->SetTextColor(text);
    DrawTabContent(dc, item, tab, active, tabs, kNoColor);
    dc->SetTextColor(oldText);
}

// Draws the strip as a theme pane. FillTabButton also calls this under a clip, so it must paint
// the same pixels for the same rectangle each time.
void CKTWinXPVisualManager::FillTabsBackground(CDC* dc, CWnd* tabs, CRect rect)
{
    CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    const int style = StyleOf(q);
    const HTHEME theme = ThemedTabsFor(tabs, false);
    if (theme == nullptr || dc == nullptr || (q != nullptr && q->IsButtonFaceColors()) || style == kStylePointer ||
        style == kStyleFrameless || style == kStyle9) {
        CKTVisualManagerXP::FillTabsBackground(dc, tabs, rect);
        return;
    }
    // rect is a by-value copy, so growing it leaves the caller's strip alone. A bottom strip from
    // 100 to 120 becomes 97 to 122 after the top is moved as well.
    rect.right += kPaneExtraRight;
    rect.bottom += kPaneExtraBottom;
    if (OnTop(q)) {
        DrawThemed(theme, dc, kTabPane, 0, rect);
        return;
    }
    rect.top -= kPaneExtraTopBelow;
    // The pane for bottom tabs is drawn and flipped on the memory DC, so the flip works on the
    // pane's pixels and not on what dc already shows.
    CKTMemDC memory(*dc, rect);
    CDC& target = memory.GetDC();
    DrawThemed(theme, &target, kTabPane, 0, rect);
    CKTDrawManager(target).FlipRectPixels(rect, FALSE);
}

// Gives a button in the strip the very background the strip has there: the whole strip is redrawn,
// but clipped to the button, so the pane's shading runs on without a seam.
void CKTWinXPVisualManager::FillTabButton(CDC* dc, CWnd* tabs, CRect rect, BOOL pressed, BOOL highlighted)
{
    CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    if (ThemedTabsFor(tabs, false) == nullptr || hThemeTab == nullptr || q == nullptr || dc == nullptr) {
        CKTVisualManagerXP::FillTabButton(dc, tabs, rect, pressed, highlighted);
        return;
    }
    // The strip behind the button: the tab area within the window's client rectangle.
    CRect strip;
    tabs->GetClientRect(&strip);
    const CRect area = q->GetTabAreaRect();
    if (q->IsTabsOnTop()) {
        strip.bottom = area.bottom;
    } else {
        // The two extra pixels apply to bottom tabs alone; for top tabs the strip ends exactly at
        // the tab area.
        strip.top = area.top;
        strip.bottom += 2;
    }
    // The clip must be undone after the fill, otherwise later drawing on dc would be cut to this
    // button.
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(rect);
    // The strip was measured in client coordinates of tabs and is mapped before it is used on dc.
    FillTabsBackground(dc, tabs, KTMapToPaintingChild(tabs, strip));
    dc->RestoreDC(saved);
}

void CKTWinXPVisualManager::DrawTabButtonBorder(CDC* dc, CRect& rect, BOOL buttonPushed, UINT state, CWnd* tabs)
{
    const HTHEME theme = Themes()->hThemeToolbar;
    if (theme == nullptr) {
        CKTVisualManagerXP::DrawTabButtonBorder(dc, rect, buttonPushed, state, tabs);
        return;
    }
    const bool pushed = buttonPushed || (state & kItemSelected) != 0;
    const bool hot = (state & kItemHot) != 0;
    // Disabled beats everything. Pushed counts only together with hot, while checked is enough
    // alone: state 0x0041 gives 3, 0x0001 alone gives 1, 0x0008 gives 3 and 0x0044 gives 4.
    const int themeState = (state & kItemDisabled) != 0                     ? kTabDisabled
                           : (pushed && hot) || (state & kItemChecked) != 0 ? kTabPressed
                           : hot                                            ? kTabHot
                                                                            : kTabNormal;
    DrawThemed(theme, dc, kTabToolbarButton, themeState, rect);
}

void CKTWinXPVisualManager::DrawTabOwnCloseButton(CDC* dc, CRect rect, CWnd* tabs, BOOL highlighted, BOOL pressed,
                                                  BOOL disabled)
{
    const HTHEME theme = Themes(tabs)->hThemeWindow;
    if (theme == nullptr) {
        CKTVisualManagerXP::DrawTabOwnCloseButton(dc, rect, tabs, highlighted, pressed, disabled);
        return;
    }
    // Pressed shows only while highlighted, so a button held down with the mouse moved off it goes
    // back to normal.
    const int state = disabled ? kTabDisabled : !highlighted ? kTabNormal : pressed ? kTabPressed : kTabHot;
    DrawThemed(theme, dc, kSmallCloseButton, state, rect);
}

BOOL CKTWinXPVisualManager::DrawTabActiveFocus(CDC* dc, CRect rect, CWnd* tabs)
{
    // Themed tabs get no focus drawing here; FALSE is returned without touching dc.
    if (ThemedTabsFor(tabs, false) != nullptr && hThemeTab != nullptr) return FALSE;
    return CKTVisualManager::DrawTabActiveFocus(dc, rect, tabs);
}

void CKTWinXPVisualManager::GetTabColors(CWnd* tabs, BOOL barColors, COLORREF& face, COLORREF& dark, COLORREF& text,
                                         COLORREF& highlight, COLORREF& darkShadow, COLORREF& light,
                                         CBrush*& faceBrush, CBrush*& darkShadowBrush)
{
    // The base call fills every output first, so the early return below leaves a complete set of
    // colours and brushes. Only three colours are replaced for themed plain tabs; the face, the
    // light colours and both brushes stay as the base set them.
    CKTVisualManager::GetTabColors(tabs, barColors, face, dark, text, highlight, darkShadow, light, faceBrush,
                                   darkShadowBrush);
    if (ThemedTabsFor(tabs, true) == nullptr || hThemeTab == nullptr || pfnGetThemeColor == nullptr) return;
    // The bar shadow colour is handed over as the fallback for the theme query.
    const COLORREF edge = ThemeColor(hThemeTab, kTabItem, 0, kEdgeFillColor, globalData.clrBarShadow);
    // The first three in the look's order: dark, the dark outline, highlight.
    dark = text = highlight = edge;
}

void CKTWinXPVisualManager::DrawTabCtrlTab(CDC* dc, CWnd* tabCtrl, CRect rect, BOOL selected, BOOL hot, BOOL pressed,
                                           BOOL separator)
{
    const HTHEME theme = Themes(tabCtrl)->hThemeButton;
    if (theme == nullptr || globalData.nBitsPerPixel <= 8 || separator) {
        CKTVisualManagerXP::DrawTabCtrlTab(dc, tabCtrl, rect, selected, hot, pressed, separator);
        return;
    }
    // Pressed comes first, then hot, then selected. A selected tab under the mouse thus looks hot,
    // and without the mouse it looks pressed.
    DrawThemed(theme, dc, kTabPushButton, pressed ? kTabPressed : hot ? kTabHot : selected ? kTabPressed : kTabNormal, rect);
}
