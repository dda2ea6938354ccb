// The 2010 studio look's tab windows: the environment behind the tab area,
// rounded tabs filled only when active, hot or coloured, the strip joining
// an accent tab to its pages, and the close buttons.
#include <vector>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/docking/KTBaseTabWnd.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTTabLookQueries.h"
#include "toolkit/themes/KTVisualManagerVS2010.h"

namespace {

using ktlook::kNoColor;
constexpr COLORREF kTabWhite = RGB(255, 255, 255), kTabBlack = RGB(0, 0, 0);
constexpr COLORREF kHotDialogText = RGB(58, 81, 120);
constexpr DWORD kPolygonTop = 0x8000, kPolygonBottom = 0x2000;

const CKTBaseTabWnd* Vs2010TabWndOf(CWnd* tabs) { return dynamic_cast<const CKTBaseTabWnd*>(tabs); }

int Vs2010TabStyleOf(CWnd* tabs)
{
    const CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    return q != nullptr ? q->GetTabStyleNumber() : 0;
}

bool Vs2010IsFlat(CWnd* tabs)
{
    const int style = Vs2010TabStyleOf(tabs);
    return style == 1 || style == 2;
}

// The 3-D styles the look draws itself; every other style keeps the 2008 tabs.
bool Vs2010IsPlainStyle(CWnd* tabs)
{
    const int style = Vs2010TabStyleOf(tabs);
    return style == 0 || style == 3 || style == 9;
}

bool Vs2010IsDialogControl(CWnd* tabs)
{
    const CKTBaseTabWnd* wnd = Vs2010TabWndOf(tabs);
    return wnd != nullptr && wnd->IsDialogControl();
}

// A dialog-control tab window the look may not paint.
bool Vs2010IsUnpaintedDialogControl(CWnd* tabs)
{
    const CKTBaseTabWnd* wnd = Vs2010TabWndOf(tabs);
    return wnd != nullptr && wnd->IsDialogControl() && !wnd->IsDialogControlPainted();
}

bool Vs2010IsAccent(CWnd* tabs)
{
    const CKTBaseTabWnd* wnd = Vs2010TabWndOf(tabs);
    return wnd != nullptr && wnd->IsAccentTabs();
}

// With accent tabs, a plain style, and no dialog control it may not paint.
bool Vs2010IsOrdinaryTabWindow(CWnd* tabs)
{
    return Vs2010IsAccent(tabs) && Vs2010IsPlainStyle(tabs) && !Vs2010IsUnpaintedDialogControl(tabs);
}

// The tab counts as the window's marked (highlighted active) tab.
bool Vs2010IsMarked(CWnd* tabs, int tab, BOOL active)
{
    const CKTBaseTabWnd* wnd = Vs2010TabWndOf(tabs);
    if (wnd == nullptr || !active || !wnd->IsActiveTabHighlighted()) return false;
    return !wnd->IsTabHighlighting() || wnd->GetActiveTab() == tab;
}

// A window whose tab buttons keep the button face or a custom style's own face.
bool Vs2010HasOwnButtonFace(CWnd* tabs)
{
    const CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    if (q == nullptr) return false;
    const int style = q->GetTabStyleNumber();
    return q->IsButtonFaceColors() || ((style == 8 || style == 10) && !q->IsCustomStyleFace());
}

void Vs2010ClipToPolygon(CDC* dc, const std::vector<POINT>& points)
{
    CRgn region;
    region.CreatePolygonRgn(points.data(), static_cast<int>(points.size()), WINDING);
    dc->SelectClipRgn(&region, RGN_AND);
}

void Vs2010OutlinePolygon(CDC* dc, const std::vector<POINT>& points)
{
    CPen pen(PS_SOLID, 1, globalData.clrBarShadow);
    CPen* old = dc->SelectObject(&pen);
    dc->Polyline(points.data(), static_cast<int>(points.size()));
    dc->SelectObject(old);
}

}  // namespace

// ---- tab area ----

void CKTVisualManagerVS2010::FillTabsBackground(CDC* dc, CWnd* tabs, CRect rect)
{
    if (dc == nullptr || !IsNormalColorMode() || Vs2010IsFlat(tabs)) {
        CKTVisualManagerVS2008::FillTabsBackground(dc, tabs, rect);
        return;
    }
    if (!Vs2010IsDialogControl(tabs)) {
        FillEnvironmentBackground(dc, rect, tabs);
        return;
    }
    if (!Vs2010IsUnpaintedDialogControl(tabs) && tabs->GetSafeHwnd() != nullptr) {
        FillDialogBackground(dc, tabs->GetParent(), rect);
        return;
    }
    CKTVisualManagerVS2008::FillTabsBackground(dc, tabs, rect);
}

// The area round the tabs continues the environment's gradient.
void CKTVisualManagerVS2010::DrawTabsAreaFrame(CDC* dc, CWnd* tabs, CRect rect, CBrush* brush, CPen* pen,
                                               BOOL leftEdge)
{
    if (dc == nullptr || !IsNormalColorMode() || tabs == nullptr || Vs2010IsFlat(tabs)) {
        CKTVisualManagerVS2008::DrawTabsAreaFrame(dc, tabs, rect, brush, pen, leftEdge);
        return;
    }
    FillEnvironmentBackground(dc, rect, tabs);
}

void CKTVisualManagerVS2010::GetTabColors(CWnd* tabs, BOOL barColors, COLORREF& face, COLORREF& dark, COLORREF& text,
                                          COLORREF& highlight, COLORREF& darkShadow, COLORREF& light,
                                          CBrush*& faceBrush, CBrush*& darkShadowBrush)
{
    CKTVisualManagerVS2008::GetTabColors(tabs, barColors, face, dark, text, highlight, darkShadow, light, faceBrush,
                                         darkShadowBrush);
    if (!IsNormalColorMode() || Vs2010IsDialogControl(tabs) || Vs2010IsFlat(tabs)) return;
    highlight = dark;
    faceBrush = &m_brEnvironment;
}

BOOL CKTVisualManagerVS2010::DrawTabActiveFocus(CDC* dc, CRect rect, CWnd* tabs)
{
    if (dc == nullptr || !IsNormalColorMode() || !Vs2010IsOrdinaryTabWindow(tabs))
        return CKTVisualManagerVS2008::DrawTabActiveFocus(dc, rect, tabs);
    FillEnvironmentBackground(dc, rect, tabs);
    return TRUE;
}

int CKTVisualManagerVS2010::GetDockingTabsBorderSize()
{
    return IsNormalColorMode() ? 0 : CKTVisualManagerVS2008::GetDockingTabsBorderSize();
}

// ---- tabs ----

void CKTVisualManagerVS2010::DrawTab(CDC* dc, CRect& rect, int tab, BOOL active, CWnd* tabs)
{
    CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    if (dc == nullptr || q == nullptr || !IsNormalColorMode() || Vs2010IsUnpaintedDialogControl(tabs) ||
        !Vs2010IsPlainStyle(tabs)) {
        CKTVisualManagerVS2008::DrawTab(dc, rect, tab, active, tabs);
        return;
    }
    const COLORREF own = q->GetTabBkColor(tab);
    const bool hot = q->GetHighlightedTab() == tab;
    const bool onTop = q->IsTabsOnTop() != FALSE;
    const bool accent = Vs2010IsAccent(tabs);
    bool light = false;
    if (active || hot || own != kNoColor) {
        const std::vector<POINT> outline = CreateAutoHideButtonPolygon(rect, onTop ? kPolygonTop : kPolygonBottom);
        const int saved = dc->SaveDC();
        Vs2010ClipToPolygon(dc, outline);
        CKTDrawManager draw(*dc);
        if (active) {
            COLORREF c = own;
            if (c == kNoColor && !accent) c = kTabWhite;
            if (c == kNoColor) {
                c = !Vs2010IsMarked(tabs, tab, active) ? m_clrMenuFace : m_bTabGradient ? m_clrHighlightPressed
                                                                                   : m_clrHighlight;
            }
            CRect fill = rect;
            if (accent) (onTop ? fill.bottom : fill.top) += onTop ? 1 : -1;
            if (!m_bTabGradient)
                dc->FillSolidRect(fill, c);
            else if (accent)
                draw.PaintTwoPartGradient(fill, CKTDrawManager::ScaleColorPercent(c, 115), kTabWhite, c, c, TRUE, 50);
            else
                draw.PaintLinearGradient(fill, kTabWhite, c, TRUE);
            dc->RestoreDC(saved);
            if (accent) {
                const CRect strip = onTop ? CRect(rect.left, rect.bottom, rect.right - 1, rect.bottom + 3)
                                          : CRect(rect.left, rect.top - 3, rect.right - 1, rect.top);
                dc->FillSolidRect(strip, !onTop && m_bTabGradient ? kTabWhite : c);
            } else if (m_bTabGradient) {
                Vs2010OutlinePolygon(dc, outline);
            }
            light = CKTDrawManager::IsLightColor(c) != FALSE;
        } else {
            const COLORREF middle = own != kNoColor ? own : m_clrTabGradientLight;
            const COLORREF end =
                own != kNoColor ? CKTDrawManager::ScaleColorPercent(own, 125) : m_clrTabGradientDark;
            if (m_bTabGradient) {
                draw.PaintLinearGradient(rect, onTop ? middle : end, onTop ? end : middle, TRUE);
                dc->RestoreDC(saved);
                Vs2010OutlinePolygon(dc, outline);
            } else {
                dc->FillSolidRect(rect, middle);
                dc->RestoreDC(saved);
            }
            light = CKTDrawManager::IsLightColor(middle) != FALSE;
        }
    }
    COLORREF text = q->GetTabTextColor(tab);
    if (text == kNoColor) {
        if (active)
            text = kTabBlack;
        else if (Vs2010IsDialogControl(tabs))
            text = hot ? (own == kNoColor && !light ? globalData.clrBarLight : kHotDialogText) : globalData.clrBarText;
        else if (own == kNoColor)
            text = hot && light ? kHotDialogText : kTabWhite;
        else
            text = hot ? RGB(50, 50, 50) : RGB(128, 128, 128);
    }
    DrawTabContent(dc, rect, tab, active, tabs, text);
}

void CKTVisualManagerVS2010::DrawTabsCloseButtonFrame(CDC* dc, CRect rect)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2008::DrawTabsCloseButtonFrame(dc, rect);
        return;
    }
    // A rect without width or height has no square to stack.
    if (rect.Width() <= 0 || rect.Height() <= 0) return;
    const int side = rect.Width();
    for (int top = rect.top; top + side <= rect.bottom; top += side) {
        const CRect square(rect.left + 1, top + 2, rect.left + side - 2, top + side - 1);
        dc->FillSolidRect(square, globalData.clrBarDkShadow);
    }
}

int CKTVisualManagerVS2010::GetTabCloseGlyphVariant(CWnd* tabs, BOOL highlighted)
{
    if (tabs == nullptr || highlighted || Vs2010IsFlat(tabs)) return -1;
    const int style = Vs2010TabStyleOf(tabs);
    if (style == 8 || style == 10) return -1;
    return kLightGlyphVariant;
}

// ---- tab buttons, the pages' frame, close buttons, heights ----

void CKTVisualManagerVS2010::FillTabButton(CDC* dc, CWnd* tabs, CRect rect, BOOL pressed, BOOL highlighted)
{
    if (dc == nullptr || !IsNormalColorMode() || Vs2010IsFlat(tabs) || (!highlighted && Vs2010HasOwnButtonFace(tabs))) {
        CKTVisualManagerVS2008::FillTabButton(dc, tabs, rect, pressed, highlighted);
        return;
    }
    CKTDrawManager draw(*dc);
    if (highlighted && pressed)
        draw.PaintLinearGradient(rect, m_clrHighlightCheckedGradientDark, m_clrHighlightDnGradientLight, TRUE);
    else if (highlighted)
        draw.PaintLinearGradient(rect, m_clrHighlightDnGradientDark, m_clrHighlightGradientLight, TRUE);
    else if (Vs2010IsUnpaintedDialogControl(tabs) && tabs->GetSafeHwnd() != nullptr)
        FillDialogBackground(dc, tabs->GetParent(), rect);
    else
        FillEnvironmentBackground(dc, rect, tabs);
}

void CKTVisualManagerVS2010::DrawTabFrame(CDC* dc, CWnd* tabs, CRect rect, COLORREF color, CPen* pen)
{
    const CKTBaseTabWnd* wnd = Vs2010TabWndOf(tabs);
    if (dc == nullptr || wnd == nullptr || !IsNormalColorMode() || !Vs2010IsOrdinaryTabWindow(tabs)) {
        CKTVisualManagerVS2008::DrawTabFrame(dc, tabs, rect, color, pen);
        return;
    }
    const int active = wnd->GetActiveTab();
    COLORREF c = wnd->GetTabBkColor(active);
    if (c == kNoColor)
        c = wnd->IsActiveTabHighlighted() && Vs2010IsMarked(tabs, active, TRUE)
                ? (m_bTabGradient ? m_clrHighlightPressed : m_clrHighlight)
                : m_clrMenuFace;
    const int inset = wnd->GetTabAreaOffset() + 1;
    const CRect strips[] = {CRect(rect.left + inset, rect.top + 1, rect.right - inset, rect.top + 1 + inset),
                            CRect(rect.left + inset, rect.bottom - inset, rect.right - inset, rect.bottom)};
    const DWORD sides[] = {kPolygonTop, kPolygonBottom};
    for (int i = 0; i < 2; ++i) {
        if (strips[i].IsRectEmpty()) continue;
        const int saved = dc->SaveDC();
        Vs2010ClipToPolygon(dc, CreateAutoHideButtonPolygon(strips[i], sides[i]));
        dc->FillSolidRect(strips[i], c);
        dc->RestoreDC(saved);
    }
}

void CKTVisualManagerVS2010::DrawTabCloseButton(CDC* dc, CRect rect, CWnd* tabs, int glyph, BOOL highlighted,
                                                BOOL pressed)
{
    if (dc == nullptr || Vs2010TabWndOf(tabs) == nullptr || !IsNormalColorMode() ||
        Vs2010IsUnpaintedDialogControl(tabs) || !Vs2010IsPlainStyle(tabs) || Vs2010HasOwnButtonFace(tabs)) {
        CKTVisualManagerXP::DrawTabCloseButton(dc, rect, tabs, glyph, highlighted, pressed);
        return;
    }
    rect.DeflateRect(1, 0);
    if (highlighted) ktlook::FillWithBrush(dc, rect, pressed ? m_brHighlight : m_brTabBkgndActive);
    const CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    const bool ofActiveTab = q != nullptr && m_nTabContentOption == q->GetActiveTab();
    const bool dark = ofActiveTab || highlighted || Vs2010IsDialogControl(tabs);
    CMenuGlyphs::DrawCentered(dc, glyph, rect, dark ? CMenuGlyphs::kBlack : CMenuGlyphs::kLightGray);
    if (highlighted) dc->Draw3dRect(rect, m_clrHighlightBorder, m_clrHighlightBorder);
}

int CKTVisualManagerVS2010::GetTabAreaExtraHeight(CWnd* tabs)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2008::GetTabAreaExtraHeight(tabs);
    const CKTBaseTabWnd* wnd = Vs2010TabWndOf(tabs);
    if (wnd == nullptr || !Vs2010IsOrdinaryTabWindow(tabs) || wnd->IsDialogControl()) return 0;
    return wnd->GetTabBorderSize() + 1;
}

int CKTVisualManagerVS2010::GetTabAreaHeightAdjustment(CWnd* tabs)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2008::GetTabAreaHeightAdjustment(tabs);
    if (!Vs2010IsOrdinaryTabWindow(tabs) || Vs2010IsDialogControl(tabs) || tabs->GetSafeHwnd() == nullptr) return 0;
    return 2 * globalUtils.GetTextMargin(tabs->GetSafeHwnd()) - 2;
}
