// The 2008 studio look's tabs: the frame-wide gradient behind tab areas and
// their buttons, tabs in the visual style's tab part (flipped at the bottom),
// and auto-hide buttons drawn as turned tabs.
#include <list>
#include <utility>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTBaseControlBar.h"
#include "toolkit/themes/KTAutoHideButtonLookQueries.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/themes/KTTabLookQueries.h"
#include "toolkit/themes/KTVisualManagerVS2008.h"

namespace {

using ktlook::kNoColor;
constexpr int kTabItemPart = 1, kTextColorProperty = 3803;
constexpr int kSysActiveCaption = 2;
// Compared with the width after DrawThemedTab has added two pixels, so a tab 24 wide still gets
// its background and one 23 wide gets only its content.
constexpr int kNarrowestThemedTab = 26;
constexpr DWORD kTabAlignLeft = 0x1000, kTabAlignTop = 0x2000, kTabAlignRight = 0x4000;

int TabStyleOf(const CKTTabLookQueries* q) { return q != nullptr ? q->GetTabStyleNumber() : 0; }
bool IsFlatTabStyle(int style) { return style == 1 || style == 2; }
// On a dialog without the look's dialog colours the tabs keep the button face.
bool OnPlainDialog(const CKTTabLookQueries* q) { return q->IsButtonFaceColors() && !q->IsParentBackground(); }

// The toolkit's own top-level frame wins; the frame holding the tabs is asked only without one. If
// neither is a live window the result is null, and the gradient then spans just the rect being
// painted.
HWND FrameOf(CWnd* tabs)
{
    HWND frame = KTGetTopLevelFrame();
    if (frame == nullptr && tabs != nullptr && tabs->GetSafeHwnd() != nullptr) {
        CFrameWnd* top = tabs->GetTopLevelFrame();
        frame = top != nullptr ? top->GetSafeHwnd() : nullptr;
    }
    return frame != nullptr && ::IsWindow(frame) ? frame : nullptr;
}

}  // namespace

// ---- the frame-wide gradient ----

void CKTVisualManagerVS2008::FillFrameWideGradient(CDC* dc, CWnd* tabs, const CRect& rect)
{
    CRect full = rect;
    const HWND frame = FrameOf(tabs);
    if (frame != nullptr && tabs != nullptr && tabs->GetSafeHwnd() != nullptr) {
        // The frame's client origin is put into the tab window's coordinates, so tab windows at
        // different places continue one gradient. Tabs 300 pixels right of the frame's client edge
        // get origin.x = -300; with a work area 1920 wide the span runs from -300 to 1630, and
        // their left edge shows the colour 300 pixels into it.
        POINT origin{0, 0};
        ::ClientToScreen(frame, &origin);
        ::ScreenToClient(tabs->GetSafeHwnd(), &origin);
        const RECT& work = globalData.rectVirtualWork;
        full.left = origin.x;
        full.top = origin.y;
        // The work area's width is used, not the frame's, so colours do not shift when the frame
        // is resized.
        full.right = origin.x + (work.right - work.left) + 10;
    }
    // The whole span gives each column its colour; GDI touches only the rect.
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(rect);
    CKTDrawManager draw(*dc);
    draw.PaintLinearGradientGdi(full, m_clrDockAreaDark, m_clrDockAreaLight, FALSE);
    dc->RestoreDC(saved);
}

// Shared by the tab background and the tab buttons, so that both switch to the gradient together.
// The null check comes first because OnPlainDialog dereferences the queries.
bool CKTVisualManagerVS2008::IsFrameGradientTabs(CWnd* tabs) const
{
    const CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    return q != nullptr && TabStyleOf(q) == 5 && !OnPlainDialog(q) && CanDrawGradients();
}

void CKTVisualManagerVS2008::FillTabsBackground(CDC* dc, CWnd* tabs, CRect rect)
{
    if (dc != nullptr && IsFrameGradientTabs(tabs)) {
        FillFrameWideGradient(dc, tabs, rect);
        return;
    }
    CKTVisualManagerVS2005::FillTabsBackground(dc, tabs, rect);
}

void CKTVisualManagerVS2008::FillTabButton(CDC* dc, CWnd* tabs, CRect rect, BOOL pressed, BOOL highlighted)
{
    // A button that is not highlighted repeats the gradient at its own position, even when
    // pressed, and so blends into the tab area.
    if (dc != nullptr && !highlighted && IsFrameGradientTabs(tabs)) {
        FillFrameWideGradient(dc, tabs, rect);
        return;
    }
    CKTVisualManagerVS2005::FillTabButton(dc, tabs, rect, pressed, highlighted);
}

// ---- tabs ----

void CKTVisualManagerVS2008::DrawTab(CDC* dc, CRect& rect, int tab, BOOL active, CWnd* tabs)
{
    CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    const int style = TabStyleOf(q);
    // Tabs with a colour of their own leave here too. The branch below relies on that: it lends a
    // tab a colour and resets it to kNoColor, which would otherwise wipe the tab's own.
    if (dc == nullptr || q == nullptr || !CanDrawGradients() || OnPlainDialog(q) || IsFlatTabStyle(style) ||
        style == 8 || style == 10 || q->GetTabBkColor(tab) != kNoColor) {
        CKTVisualManagerVS2005::DrawTab(dc, rect, tab, active, tabs);
        return;
    }
    CKTWinThemes* themes = GetThemesForWindow(tabs);
    const HTHEME theme = themes != nullptr ? themes->hThemeTab : nullptr;
    if (theme == nullptr || (style >= 4 && style <= 7)) {
        const bool hot = tab == q->GetHighlightedTab();
        const bool coloured = style == 5 && (active || hot || m_bVistaThemeColors);
        if (coloured) {
            // Lent through the tab's own colour for one drawing call; active goes before hot, and
            // hot before resting. A resting tab gets here only with m_bVistaThemeColors set.
            q->SetTabBkColor(tab, active ? m_clrHighlight
                                  : hot  ? m_clrHighlightDnGradientDark
                                         : GetThemeSysColor(kSysActiveCaption));
        }
        const int saved = dc->SaveDC();
        // Keeps the 2005 drawing off the two lowest rows: a tab from 0 to 24 paints rows 0 to 21
        // only.
        dc->IntersectClipRect(rect.left, rect.top, rect.right, rect.bottom - 2);
        CKTVisualManagerVS2005::DrawTab(dc, rect, tab, active, tabs);
        dc->RestoreDC(saved);
        if (coloured) q->SetTabBkColor(tab, kNoColor);
        return;
    }
    DrawThemedTab(dc, rect, tab, active, tabs, theme);
}

// Relies on DrawTab having checked the queries and the theme. The background is drawn first, then
// flipped for bottom tabs, and the content comes last, as the flip would otherwise mirror the
// text.
void CKTVisualManagerVS2008::DrawThemedTab(CDC* dc, const CRect& rect, int tab, BOOL active, CWnd* tabs, HTHEME theme)
{
    CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    const bool bottom = !q->IsTabsOnTop();
    CRect grown = rect;
    grown.right += 2;
    CRect background = grown;
    int state = 1;
    if (active) {
        state = 3;
        if (bottom) {
            // With a rect of 0, 0, 100, 20 the background of an active bottom tab runs from -1 to
            // 22 and is 102 wide; an active top tab keeps 0 to 20, and an inactive tab ends at 19.
            grown.InflateRect(0, 1);
            background = grown;
            background.bottom += 1;
        }
    } else {
        state = tab == q->GetHighlightedTab() ? 2 : 1;
        grown.bottom -= 1;
        background = grown;
    }
    if (grown.Width() >= kNarrowestThemedTab) {
        DrawPart(GetThemesForWindow(tabs), theme, dc, kTabItemPart, state, background);
        if (bottom) {
            CKTDrawManager draw(*dc);
            draw.FlipRectPixels(background, FALSE);
        }
    }
    COLORREF text = q->GetTabTextColor(tab);
    if (text == kNoColor) {
        if (active) {
            text = globalData.clrWindowText;
            QueryThemeColor(theme, kTabItemPart, state, kTextColorProperty, text);
        } else {
            text = globalData.clrBtnDkShadow;
        }
    }
    const COLORREF oldText = dc->SetTextColor(text);
    DrawTabContent(dc, rect, tab, active, tabs, text);
    dc->SetTextColor(oldText);
}

void CKTVisualManagerVS2008::GetTabColors(CWnd* tabs, BOOL barColors, COLORREF& face, COLORREF& dark, COLORREF& text,
                                          COLORREF& highlight, COLORREF& darkShadow, COLORREF& light,
                                          CBrush*& faceBrush, CBrush*& darkShadowBrush)
{
    // Runs first so that its text colour cannot overwrite the one chosen below.
    CKTVisualManagerVS2005::GetTabColors(tabs, barColors, face, dark, text, highlight, darkShadow, light, faceBrush,
                                         darkShadowBrush);
    const CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    if (q != nullptr && CanDrawGradients() && !IsFlatTabStyle(TabStyleOf(q))) text = globalData.clrBarShadow;
}

BOOL CKTVisualManagerVS2008::DrawTabActiveFocus(CDC* dc, CRect rect, CWnd* tabs)
{
    const CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    if (dc == nullptr || q == nullptr || TabStyleOf(q) != 5 || !CanDrawGradients()) {
        return CKTVisualManagerVS2005::DrawTabActiveFocus(dc, rect, tabs);
    }
    // The same choice DrawTab makes for an active tab of style 5, its own colour or else
    // m_clrHighlight, so the filled area matches the tab.
    const COLORREF own = q->GetTabBkColor(q->GetActiveTab());
    dc->FillSolidRect(rect, own != kNoColor ? own : m_clrHighlight);
    return TRUE;
}

void CKTVisualManagerVS2008::DrawTabsAreaFrame(CDC* dc, CWnd* tabs, CRect rect, CBrush* brush, CPen* pen,
                                               BOOL leftEdge)
{
    const CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    if (dc == nullptr || q == nullptr || IsFlatTabStyle(TabStyleOf(q)) || !CanDrawGradients()) {
        CKTVisualManagerVS2005::DrawTabsAreaFrame(dc, tabs, rect, brush, pen, leftEdge);
        return;
    }
    FillFrameWideGradient(dc, tabs, rect);
}

// ---- auto-hide buttons ----

void CKTVisualManagerVS2008::DrawAutoHideButtonBorder(CDC* dc, CRect rect, CRect borderWidths, CWnd* button)
{
    CKTWinThemes* themes = GetThemesForWindow(button);
    const HTHEME theme = themes != nullptr ? themes->hThemeTab : nullptr;
    if (dc == nullptr || !CanDrawGradients() || theme == nullptr || pfnDrawThemeBackground == nullptr) {
        CKTVisualManagerVS2005::DrawAutoHideButtonBorder(dc, rect, borderWidths, button);
        return;
    }
    const CKTAutoHideButtonLookQueries* queries = CKTAutoHideButtonLookQueries::Of(button);
    const int state = queries != nullptr && queries->IsPaneActive() ? 2 : 1;
    auto* bar = dynamic_cast<CKTBaseControlBar*>(button);
    // A button that is not a control bar counts as top-aligned.
    const DWORD side = (bar != nullptr ? bar->GetCurrentAlignment() : kTabAlignTop) & 0xF000;
    CKTDrawManager draw(*dc);
    if (side == kTabAlignLeft || side == kTabAlignRight) {
        CDC memory;
        memory.CreateCompatibleDC(dc);
        CBitmap bitmap;
        // Width and height are swapped: a button 24 wide and 100 high is drawn as a lying tab of
        // 100 by 24 and then turned. The bitmap is made to match dc, because a new memory DC
        // starts with a monochrome one.
        bitmap.CreateCompatibleBitmap(dc, rect.Height(), rect.Width());
        CBitmap* old = memory.SelectObject(&bitmap);
        DrawPart(themes, theme, &memory, kTabItemPart, state, CRect(0, 0, rect.Height(), rect.Width()));
        draw.CopyRotated90(rect, memory, side == kTabAlignLeft);
        // The bitmap was declared after the memory DC and is destroyed before it, so it has to be
        // deselected here; GDI does not delete a selected bitmap.
        memory.SelectObject(old);
        return;
    }
    DrawPart(themes, theme, dc, kTabItemPart, state, rect);
    if (side == kTabAlignTop) draw.FlipRectPixels(rect, FALSE);
}
