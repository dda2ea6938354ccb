// The flat look's tabs: a light tab area, inactive tabs as text between short
// lines, the active tab a face-coloured box open toward the pages; the
// styles it does not draw itself go to the base look.
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"
#include "platform/controls/CommCtrl.h"

#include "toolkit/controls/KTTabCtrl.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/themes/KTTabLookQueries.h"
#include "toolkit/themes/KTVisualManagerXP.h"

namespace {

using ktlook::kNoColor;
constexpr int kStyleFlat = 1, kStyleFlatAlt = 2, kStyleSlanted = 4, kStyleCompactSlanted = 5;
constexpr int kStyleCurved = 6, kStyleCurvedAlt = 7, kStylePointer = 8, kStyleFrameless = 10;

// No queries object gives style 0, which belongs to none of the groups below. A custom or shaped
// style therefore also proves that the pointer is not null.
int StyleOf(CKTTabLookQueries* q) { return q != nullptr ? q->GetTabStyleNumber() : 0; }
bool IsFlat(int style) { return style == kStyleFlat || style == kStyleFlatAlt; }
bool IsCustom(int style) { return style == kStylePointer || style == kStyleFrameless; }

bool IsShaped(int style)
{
    return style == kStyleSlanted || style == kStyleCompactSlanted || style == kStyleCurved || style == kStyleCurvedAlt;
}

// A null brush is ignored, leaving the area as it was.
void FillHandle(CDC* dc, const CRect& rect, HGDIOBJ brush)
{
    if (brush != nullptr) ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(brush));
}

}  // namespace

// Draws the separator, then the active tab's box over it, then the content. Flat, shaped, custom
// and coloured tabs go to the base look whole, as do calls without a dc or a queries object.
void CKTVisualManagerXP::DrawTab(CDC* dc, CRect& rect, int tab, BOOL active, CWnd* tabs)
{
    CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    const int style = StyleOf(q);
    if (dc == nullptr || q == nullptr || IsFlat(style) || IsShaped(style) || IsCustom(style) || q->HasColouredTabs()) {
        CKTVisualManager::DrawTab(dc, rect, tab, active, tabs);
        return;
    }
    const bool buttonColors = q->IsButtonFaceColors() != FALSE;
    // The look in use names the colours: the looks built on this one tint them.
    COLORREF faceColor = 0, dark = 0, text = 0, light = 0, darkShadow = 0, lightest = 0;
    CBrush* faceBrush = nullptr;
    CBrush* darkBrush = nullptr;
    GetTabColors(tabs, !buttonColors, faceColor, dark, text, light, darkShadow, lightest, faceBrush, darkBrush);
    CPen darkPen(PS_SOLID, 1, dark), textPen(PS_SOLID, 1, text), lightPen(PS_SOLID, 1, light);
    // The three pens are local, so the old pen has to be selected again before they go out of
    // scope.
    CPen* oldPen = dc->SelectObject(&darkPen);

    const int visible = q->GetVisibleTabsNum();
    // The tab before the active one draws no separator, because the active tab's left side already
    // marks that border. With tab 2 active, tab 1 leaves its line out.
    const bool beforeActive = tab == q->GetActiveTab() - 1;
    const bool last = visible >= 0 && tab == visible - 1;
    if (!beforeActive && (!last || m_bDrawLastTabLine)) {
        // The line is held three pixels off both ends. It must precede the active tab's drawing,
        // whose right side uses the same column and covers it.
        dc->MoveTo(rect.right, rect.top + 3);
        dc->LineTo(rect.right, rect.bottom - 3);
    }
    if (active) {
        if (!q->IsTabsOnTop()) {
            CRect interior = rect;
            // With tabs below the pages, the face reaches one pixel up over the edge to the page.
            // The outline then runs down the right, along the bottom and up the left, leaving the
            // top open.
            interior.top -= 1;
            FillTabInterior(dc, interior, faceBrush, tab, active, tabs);
            dc->SelectObject(&textPen);
            dc->MoveTo(rect.right, rect.top);
            dc->LineTo(rect.right, rect.bottom);
            dc->LineTo(rect.left, rect.bottom);
            // Changing the pen keeps the current position, so the left side continues from the
            // corner where the bottom line ended.
            dc->SelectObject(&lightPen);
            dc->LineTo(rect.left, rect.top - 2);
        } else {
            // With tabs above the pages everything is mirrored: the face reaches one pixel below
            // the tab and the bottom stays open. The left column is left free for the light line.
            CRect interior(rect.left + 1, rect.top, rect.right, rect.bottom + 1);
            FillTabInterior(dc, interior, faceBrush, tab, active, tabs);
            dc->SelectObject(&textPen);
            dc->MoveTo(rect.right, rect.bottom);
            dc->LineTo(rect.right, rect.top);
            dc->SelectObject(&lightPen);
            dc->LineTo(rect.left, rect.top);
            dc->LineTo(rect.left, rect.bottom);
        }
    }
    dc->SelectObject(oldPen);

    COLORREF textColor = kNoColor;
    // With button-face colours and no parent background, the tab's own text colour is not
    // consulted. Otherwise it comes first, with the look's active or inactive colour as the
    // fallback.
    if (buttonColors && !q->IsParentBackground()) {
        textColor = active ? globalData.clrBtnText : GetDialogTextColor(KTParentOf(tabs));
    } else {
        textColor = q->GetTabTextColor(tab);
        if (textColor == kNoColor) textColor = active ? globalData.clrBarText : m_clrInactiveTabText;
    }
    DrawTabContent(dc, rect, tab, active, tabs, textColor);
}

// Picks the first fill that applies: an inactive tab's own colour, the base look for shaped and
// custom styles, or the given brush for an active tab. An inactive tab left over at the end is not
// painted, so the tab area shows through.
void CKTVisualManagerXP::FillTabInterior(CDC* dc, CRect rect, CBrush* brush, int tab, BOOL active, CWnd* tabs)
{
    if (dc == nullptr) return;
    CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    const COLORREF own = q != nullptr ? q->GetTabBkColor(tab) : kNoColor;
    // An active tab ignores its own colour here and goes on to the cases below.
    if (own != kNoColor && !active) {
        CBrush ownBrush(own);
        FillHandle(dc, rect, ownBrush.GetSafeHandle());
        return;
    }
    const int style = StyleOf(q);
    if (IsShaped(style) || IsCustom(style)) {
        CKTVisualManager::FillTabInterior(dc, rect, brush, tab, active, tabs);
        return;
    }
    if (active && brush != nullptr) FillHandle(dc, rect, brush->GetSafeHandle());
}

// Fills the strip behind the tabs: the base look for flat styles, the dialog or face colours for
// button-face and custom tabs, and the light tab area for the rest, which includes a window
// without a queries object.
void CKTVisualManagerXP::FillTabsBackground(CDC* dc, CWnd* tabs, CRect rect)
{
    if (dc == nullptr) return;
    CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    const int style = StyleOf(q);
    if (IsFlat(style)) {
        CKTVisualManager::FillTabsBackground(dc, tabs, rect);
        return;
    }
    if ((q != nullptr && q->IsButtonFaceColors()) || IsCustom(style)) {
        if (q != nullptr && q->IsParentBackground()) {
            FillDialogBackground(dc, KTParentOf(tabs), rect);
        } else {
            // A custom style takes the bar face even if button-face colours are also on.
            FillHandle(dc, rect, IsCustom(style) ? globalData.brBarFace.GetSafeHandle() : globalData.brBtnFace.GetSafeHandle());
        }
        return;
    }
    FillHandle(dc, rect, m_brTabArea.GetSafeHandle());
}

void CKTVisualManagerXP::FillTabButton(CDC* dc, CWnd* tabs, CRect rect) { FillTabButton(dc, tabs, rect, FALSE, FALSE); }

void CKTVisualManagerXP::FillTabButton(CDC* dc, CWnd* tabs, CRect rect, BOOL pressed, BOOL highlighted)
{
    if (dc == nullptr) return;
    CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    const int style = StyleOf(q);
    if (IsFlat(style)) {
        CBrush* brush = &globalData.brBarFace;
        // On flat tabs pressed counts only together with highlighted; pressed alone keeps the bar
        // face.
        if (pressed && highlighted) brush = &m_brHighlightPressed;
        else if (highlighted) brush = &m_brHighlight;
        FillHandle(dc, rect, brush->GetSafeHandle());
        FillWithBrushColor(dc, rect, brush, nullptr);
        return;
    }
    const bool buttonFace = q != nullptr && q->IsButtonFaceColors();
    // The unguarded call on the queries object relies on StyleOf: a custom style is impossible
    // when the object is null.
    if (buttonFace || (IsCustom(style) && !q->IsCustomStyleFace())) {
        if (q != nullptr && q->IsParentBackground()) {
            FillDialogBackground(dc, KTParentOf(tabs), rect);
        } else {
            FillHandle(dc, rect, globalData.brBtnFace.GetSafeHandle());
        }
        return;
    }
    FillHandle(dc, rect, m_brTabArea.GetSafeHandle());
}

void CKTVisualManagerXP::DrawTabButtonBorder(CDC* dc, CRect& rect, BOOL buttonPushed, UINT state, CWnd* tabs)
{
    constexpr UINT kItemSelected = 0x0001, kItemHot = 0x0040;
    if (dc == nullptr) return;
    // Either source is enough to count as pushed, the caller's flag or the selected bit in the
    // state.
    const bool pushed = buttonPushed || (state & kItemSelected) != 0;
    const bool hot = (state & kItemHot) != 0;
    if (IsFlat(StyleOf(CKTTabLookQueries::Of(tabs)))) {
        // Flat tab windows frame a live button in one dark line.
        if (pushed || hot) dc->Draw3dRect(rect, globalData.clrBarDkShadow, globalData.clrBarDkShadow);
        return;
    }
    // Pushed and hot puts the dark line on the top and left, so the button looks sunken. With just
    // one of the two the colours swap sides, and with neither there is no border.
    if (pushed && hot) dc->Draw3dRect(rect, globalData.clrBarDkShadow, m_clrBarGripper);
    else if (pushed || hot) dc->Draw3dRect(rect, m_clrBarGripper, globalData.clrBarDkShadow);
}

void CKTVisualManagerXP::DrawTabCloseButton(CDC* dc, CRect rect, CWnd*, int glyph, BOOL hot, BOOL pressed)
{
    if (dc == nullptr) return;
    // Pressed is ignored unless the button is also hot.
    if (!hot) {
        DrawMenuGlyph(dc, rect, glyph, RGB(0, 0, 0));
        return;
    }
    FillWith(dc, rect, pressed ? m_brHighlightPressed : m_brHighlight);
    // The glyph colour is derived from the same colour the cell was just filled with, so the two
    // choices have to change together.
    DrawMenuGlyph(dc, rect, glyph, KTGlyphColorFor(pressed ? m_clrHighlightPressed : m_clrHighlight));
    dc->Draw3dRect(rect, m_clrHighlightBorder, m_clrHighlightBorder);
}

void CKTVisualManagerXP::FillTabsArea(CDC* dc, CWnd* tabs, CRect rect)
{
    if (IsBasicColorMode()) {
        CKTVisualManager::FillTabsArea(dc, tabs, rect);
        return;
    }
    if (dc == nullptr) return;
    CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    COLORREF color = m_clrHighlightPressed;
    // MDI tabs get the bar shadow unless both the group's active look and its second activity flag
    // are set. Other tab windows, and calls without a queries object, keep the pressed highlight.
    if (q != nullptr && q->IsMDITabs() && (!q->IsGroupActiveLook() || !q->IsSecondActivityFlag())) {
        color = globalData.clrBarShadow;
    }
    CBrush brush(color);
    FillHandle(dc, rect, brush.GetSafeHandle());
}

// The states are tried in order: pressed, then selected or hot, then plain. A selected tab does
// not show the pressed fill, and the separator flag matters only for a tab in none of these
// states.
void CKTVisualManagerXP::DrawTabCtrlTab(CDC* dc, CWnd* tabCtrl, CRect rect, BOOL selected, BOOL hot, BOOL pressed, BOOL separator)
{
    if (IsBasicColorMode()) {
        CKTVisualManager::DrawTabCtrlTab(dc, tabCtrl, rect, selected, hot, pressed, separator);
        return;
    }
    if (dc == nullptr) return;
    if (pressed && !selected) {
        FillWith(dc, rect, m_brHighlightPressed);
        dc->Draw3dRect(rect, m_clrHighlightBorder, m_clrHighlightBorder);
        return;
    }
    if (selected || hot) {
        FillWith(dc, rect, m_brHighlight);
        dc->Draw3dRect(rect, m_clrHighlightBorder, m_clrHighlightBorder);
        return;
    }
    if (!separator) {
        FillHandle(dc, rect, globalData.brBarFace.GetSafeHandle());
        dc->Draw3dRect(rect, globalData.clrBarDkShadow, globalData.clrBarDkShadow);
        return;
    }
    CPen pen(PS_SOLID, 1, globalData.clrBarDkShadow);
    CPen* old = dc->SelectObject(&pen);
    // The separator stands in the column just right of the rectangle and leaves one row free at
    // each end: for rows 0 to 19 it covers 1 to 18.
    dc->MoveTo(rect.right, rect.top + 1);
    dc->LineTo(rect.right, rect.bottom - 1);
    dc->SelectObject(old);
}

// ---- tab controls ----

namespace {

// Bits of the tab control's window style. The far bit is both TCS_BOTTOM and TCS_RIGHT, one value
// whose meaning depends on the vertical bit.
constexpr DWORD kTabCtrlFar = 0x2, kTabCtrlVertical = 0x80, kTabCtrlButtons = 0x100;

// Without a live window the answer is 0, so the callers treat the control as horizontal, with
// near-side tabs and no buttons.
DWORD TabCtrlStyle(CWnd* tabCtrl)
{
    return tabCtrl != nullptr && tabCtrl->GetSafeHwnd() != nullptr ? tabCtrl->GetStyle() : 0;
}

LRESULT TabCtrlAnswer(CWnd* tabCtrl, UINT message)
{
    return tabCtrl != nullptr && tabCtrl->GetSafeHwnd() != nullptr ? ::SendMessage(tabCtrl->GetSafeHwnd(), message, 0, 0)
                                                                    : 0;
}

}  // namespace

// The base look paints active tabs; this look adds only the highlight of a hot inactive one. An
// inactive tab that is not hot is left unpainted.
void CKTVisualManagerXP::FillTabCtrlBackground(CDC* dc, CWnd* tabCtrl, CRect rect, int tab, BOOL active, BOOL hot,
                                               BOOL pressed)
{
    if (IsBasicColorMode() || active) {
        CKTVisualManager::FillTabCtrlBackground(dc, tabCtrl, rect, tab, active, hot, pressed);
        return;
    }
    if (!hot || dc == nullptr) return;
    const DWORD style = TabCtrlStyle(tabCtrl);
    const bool buttons = (style & kTabCtrlButtons) != 0, vertical = (style & kTabCtrlVertical) != 0;
    // Buttons are inset on all sides, horizontal tabs only left and right, vertical tabs only top
    // and bottom.
    rect.DeflateRect(buttons || !vertical ? 1 : 0, buttons || vertical ? 1 : 0);
    FillWith(dc, rect, m_brHighlight);
}

void CKTVisualManagerXP::DrawTabCtrlFrame(CDC* dc, CWnd* tabCtrl, CRect rect, int tab, BOOL active, BOOL hot,
                                          BOOL pressed, BOOL multiRow)
{
    // The caller's flag is only a hint: it holds just when the control itself reports two or more
    // rows.
    multiRow = multiRow && TabCtrlAnswer(tabCtrl, TCM_GETROWCOUNT) >= 2;
    // A derived tab control that draws an inactive tab itself claims its whole frame.
    const auto* own = dynamic_cast<const CKTTabCtrl*>(tabCtrl);
    const bool ownFrame = !active && own != nullptr && own->HasOwnTabFrame(tab, hot, pressed);
    // Only a plain, idle, inactive tab in a single row gets past this, and it needs no more than a
    // separating line.
    if (IsBasicColorMode() || active || multiRow || hot || ownFrame) {
        CKTVisualManager::DrawTabCtrlFrame(dc, tabCtrl, rect, tab, active, hot, pressed, multiRow);
        return;
    }
    // The last tab has no neighbour to be separated from: with four items, tab 3 gives 4 == 3 + 1
    // and draws nothing.
    if (dc == nullptr || TabCtrlAnswer(tabCtrl, TCM_GETITEMCOUNT) == tab + 1) return;
    const DWORD style = TabCtrlStyle(tabCtrl);
    const bool far = (style & kTabCtrlFar) != 0;
    const LONG l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    // Vertical tabs are stacked, so their line runs along the bottom edge; horizontal tabs are
    // divided along the right edge. On near-side tabs it stops one pixel short.
    if ((style & kTabCtrlVertical) != 0) {
        if (far) ktlook::PolylineOf(dc, {{r, b}, {l, b}});
        else ktlook::PolylineOf(dc, {{l, b}, {r - 1, b}});
    } else {
        if (far) ktlook::PolylineOf(dc, {{r, b}, {r, t}});
        else ktlook::PolylineOf(dc, {{r, t}, {r, b - 1}});
    }
}
