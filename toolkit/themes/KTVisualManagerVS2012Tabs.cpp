// The 2012 studio look's tab windows: flat tabs filled only when active or
// hot, separators between resting tabs, the accent on accent-tab windows,
// strips of a tab's own colour, close buttons, the tab buttons and scroll
// arrows, the pages' frame and the colours the tab window asks for.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTBaseTabWnd.h"
#include "toolkit/docking/KTTabWnd.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTTabLookQueries.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace {

using ktlook::kNoColor;

// Decides, by colour mode, scheme and tab style number, which parts of a tab window are painted
// here and which go to a parent look. A tab passes from DrawTab, which asks PaintsTab, through its
// background and own-colour strip to DrawTabContent, which sets the DC's text colour around the
// inherited drawing and restores it. Style, hot tab and own colours come from CKTTabLookQueries,
// the accent, dialog and marked flags from a cast to CKTBaseTabWnd, so a window may supply one and
// lack the other. The close button takes its tab from m_nTabContentOption, which must be set
// before it is drawn.
const CKTBaseTabWnd* Vs12TabWndOf(CWnd* tabs) { return dynamic_cast<const CKTBaseTabWnd*>(tabs); }

// A window without the queries interface answers 0, which Vs12Is3D takes for a 3D style, so code
// that needs a real tab window has to test the queries pointer as well, as PaintsTab does.
int Vs12TabStyle(CWnd* tabs)
{
    const CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    return q != nullptr ? q->GetTabStyleNumber() : 0;
}

bool Vs12Is3D(int style) { return style == 0 || style == 3; }
bool Vs12IsFlat(int style) { return style == 1 || style == 2; }
bool Vs12IsCustom(int style) { return style == 8 || style == 10; }

bool Vs12IsDialogControl(CWnd* tabs)
{
    const CKTBaseTabWnd* wnd = Vs12TabWndOf(tabs);
    return wnd != nullptr && wnd->IsDialogControl();
}

// A dialog-control tab window neither in the look's style nor let paint.
bool Vs12IsPlainDialogControl(CWnd* tabs)
{
    const CKTBaseTabWnd* wnd = Vs12TabWndOf(tabs);
    return wnd != nullptr && wnd->IsDialogControl() && !wnd->IsVisualManagerStyle() && !wnd->IsDialogControlPainted();
}

bool Vs12IsAccentTabs(CWnd* tabs)
{
    const CKTBaseTabWnd* wnd = Vs12TabWndOf(tabs);
    return wnd != nullptr && wnd->IsAccentTabs();
}

// Drawn as the active group with its active tab marked.
bool Vs12IsMarkedWindow(CWnd* tabs)
{
    const CKTBaseTabWnd* wnd = Vs12TabWndOf(tabs);
    return wnd != nullptr && wnd->IsGroupActiveLook() && wnd->IsHighlightActiveTab();
}

// An accent-tab window the look paints in its accent parts.
bool Vs12IsAccentPainted(CWnd* tabs)
{
    const int style = Vs12TabStyle(tabs);
    return Vs12IsAccentTabs(tabs) && !Vs12IsPlainDialogControl(tabs) && !Vs12IsFlat(style) && style != 4 &&
           style != 5;
}

COLORREF Vs12OwnColor(CWnd* tabs, int tab)
{
    const CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    return q != nullptr && tab >= 0 ? q->GetTabBkColor(tab) : kNoColor;
}

}  // namespace

// ---- the tab area ----

void CKTVisualManagerVS2012::FillTabsBackground(CDC* dc, CWnd* tabs, CRect rect)
{
    if (!IsNormalColorMode()) {
        CKTVisualManagerVS2010::FillTabsBackground(dc, tabs, rect);
        return;
    }
    if (!IsBlue()) {
        CKTVisualManagerXP::FillTabsBackground(dc, tabs, rect);
        return;
    }
    if (dc != nullptr && Vs12IsAccentTabs(tabs) && Vs12IsCustom(Vs12TabStyle(tabs))) {
        ktlook::FillWithBrush(dc, rect, globalData.brBarFace);
        return;
    }
    CKTVisualManagerVS2010::FillTabsBackground(dc, tabs, rect);
}

void CKTVisualManagerVS2012::GetTabColors(CWnd* tabs, BOOL barColors, COLORREF& face, COLORREF& dark, COLORREF& text,
                                          COLORREF& highlight, COLORREF& darkShadow, COLORREF& light,
                                          CBrush*& faceBrush, CBrush*& darkShadowBrush)
{
    if (IsBlue()) {
        CKTVisualManagerVS2010::GetTabColors(tabs, barColors, face, dark, text, highlight, darkShadow, light,
                                             faceBrush, darkShadowBrush);
        return;
    }
    CKTVisualManagerVS2008::GetTabColors(tabs, barColors, face, dark, text, highlight, darkShadow, light, faceBrush,
                                         darkShadowBrush);
    if (!IsNormalColorMode() || Vs12IsPlainDialogControl(tabs) || Vs12IsFlat(Vs12TabStyle(tabs))) return;
    // highlight takes the inherited dark before dark itself is replaced two lines down; in the
    // other order both would end up with the same bar colour.
    highlight = dark;
    faceBrush = &m_brEnvironment;
    dark = IsDark() ? globalData.clrBarShadow : globalData.clrBarDkShadow;
}

BOOL CKTVisualManagerVS2012::DrawTabActiveFocus(CDC* dc, CRect rect, CWnd* tabs)
{
    const int style = Vs12TabStyle(tabs);
    if (dc == nullptr || !IsNormalColorMode() || Vs12IsPlainDialogControl(tabs) || Vs12IsFlat(style) ||
        style == 4 || style == 5 || Vs12IsCustom(style))
        return CKTVisualManagerVS2008::DrawTabActiveFocus(dc, rect, tabs);
    ktlook::FillWithBrush(dc, rect, globalData.brBarFace);
    return TRUE;
}

void CKTVisualManagerVS2012::FillTabsArea(CDC* dc, CWnd* tabs, CRect rect)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerXP::FillTabsArea(dc, tabs, rect);
        return;
    }
    const CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    const bool dimmed = q != nullptr && q->IsMDITabs() && !Vs12IsMarkedWindow(tabs);
    dc->FillSolidRect(rect, dimmed ? globalData.clrBarShadow : m_clrAccentLight);
}

int CKTVisualManagerVS2012::GetTabAreaHeightAdjustment(CWnd* tabs)
{
    // The same test decides whether DrawTabFrame paints the pages' frame itself, so a change to
    // Vs12IsAccentPainted moves both the height and the frame.
    if (IsNormalColorMode() && Vs12IsAccentPainted(tabs)) return 0;
    return CKTVisualManagerVS2010::GetTabAreaHeightAdjustment(tabs);
}

int CKTVisualManagerVS2012::GetTabCloseGlyphVariant(CWnd* tabs, BOOL highlighted)
{
    if (IsBlue() && !(Vs12IsFlat(Vs12TabStyle(tabs)) && !highlighted))
        return CKTVisualManagerVS2010::GetTabCloseGlyphVariant(tabs, highlighted);
    return !m_bLightAccent && (IsDark() || highlighted) ? CMenuGlyphs::kWhite : CMenuGlyphs::kBlack;
}

BOOL CKTVisualManagerVS2012::IsTabHighlighted(CWnd* tabs, int tab)
{
    if (!IsNormalColorMode() || IsBlue()) return CKTVisualManagerVS2010::IsTabHighlighted(tabs, tab);
    const int style = Vs12TabStyle(tabs);
    return (Vs12IsCustom(style) || Vs12Is3D(style)) && Vs12OwnColor(tabs, tab) != kNoColor;
}

// ---- tabs ----

bool CKTVisualManagerVS2012::PaintsTab(CWnd* tabs, int tab) const
{
    const CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    if (q == nullptr) return false;
    const int style = q->GetTabStyleNumber();
    const bool own = q->GetTabBkColor(tab) != kNoColor;
    const bool coloured = own && Vs12Is3D(style);
    const bool highContrast = globalData.bIsBlackHighContrast || globalData.bIsWhiteHighContrast;
    // A tab with its own colour is painted here on styles 0 and 3 alone, but there it passes even
    // in high contrast and in the blue scheme. In blue, a style 3 tab with a colour is painted
    // here and one without goes to the base; a coloured style 9 tab goes to the base in any
    // scheme.
    return globalData.nBitsPerPixel > 8 && (!highContrast || coloured) && (!IsBlue() || coloured) &&
           !Vs12IsPlainDialogControl(tabs) && !Vs12IsFlat(style) && style != 4 && !Vs12IsCustom(style) &&
           (!own || Vs12Is3D(style));
}

// Sends styles 5 to 7 to the XP look and whatever PaintsTab refuses to DrawTabOfBase, then layers
// separator, background, strip and content in that order. rect belongs to the caller and comes
// back one pixel narrower on the left when a separator was drawn.
void CKTVisualManagerVS2012::DrawTab(CDC* dc, CRect& rect, int tab, BOOL active, CWnd* tabs)
{
    const int style = Vs12TabStyle(tabs);
    if (style == 5 || style == 6 || style == 7) {
        CKTVisualManagerXP::DrawTab(dc, rect, tab, active, tabs);
        return;
    }
    if (dc == nullptr || !PaintsTab(tabs, tab)) {
        DrawTabOfBase(dc, rect, tab, active, tabs);
        return;
    }
    // PaintsTab has already refused a window without queries, so q needs no test here. It also
    // refused own colours outside styles 0 and 3, so coloured implies one of those.
    const CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    const COLORREF own = q->GetTabBkColor(tab);
    const bool coloured = own != kNoColor;
    const bool accent = Vs12IsAccentTabs(tabs);
    const bool onTop = q->IsTabsOnTop() != FALSE;
    const int activeTab = q->GetActiveTab();
    const bool hot = q->GetHighlightedTab() == tab;
    // The line stands on a resting tab's left edge, so it is left out for the first tab shown and
    // for the index after the active one, which would have it beside the active fill. With tab 2
    // active, tab 3 gets no line and tab 4 does.
    if (!active && !accent && !coloured && !q->IsFirstInDisplayOrder(tab) && tab != activeTab + 1) {
        ktlook::Line(dc, rect.left, rect.top + 1, rect.left, rect.bottom - 1,
                     IsDark() ? globalData.clrBarHilite : m_clrSeparatorDark);
        rect.left += 1;
    }
    const CKTBaseTabWnd* wnd = Vs12TabWndOf(tabs);
    const bool highlightingStyle =
        Vs12Is3D(style) || style == 9 ||
        (Vs12IsFlat(style) && !q->HasColouredTabs() && wnd != nullptr && !wnd->IsFlatTabHighlightingOff());
    const bool highlighting = wnd != nullptr && wnd->IsTabHighlighting() && highlightingStyle;
    // With highlighting on, a tab can be passed as active without being the window's active tab;
    // the comparison with activeTab keeps the marked accent off it.
    const bool marked = active && Vs12IsMarkedWindow(tabs) && !(highlighting && tab != activeTab);
    if (active || hot) {
        COLORREF fill = active ? m_clrHighlight : globalData.clrBarLight;
        if (accent) {
            if (active && marked) fill = coloured && IsBlue() ? m_clrHighlightGradientDark : m_clrAccent;
            else if (active) fill = IsDark() ? globalData.clrBarLight : globalData.clrBarShadow;
            else fill = coloured && IsBlue() ? globalData.clrBarDkShadow : m_clrAccentHilight;
        }
        CRect face = rect;
        if (onTop) face.bottom += 1;
        else face.top -= 1;
        if (coloured) face.DeflateRect(1, 0);
        dc->FillSolidRect(face, fill);
    }
    CRect content = rect;
    if (coloured) {
        // The strip takes a sixth of the height but at least 3 pixels: a height of 24 gives 4,
        // while 15 would give 2 and is raised to 3. It lies on the edge away from the pages, and
        // the content gives up the same depth so that the text stays clear of it.
        const int depth = std::max(3, rect.Height() / 6);
        CRect strip(rect.left + 1, onTop ? rect.top : rect.bottom - depth, rect.right - 1,
                    onTop ? rect.top + depth : rect.bottom);
        dc->FillSolidRect(strip, own);
        if (onTop) content.top += depth;
        else content.bottom -= depth;
    }
    COLORREF text = q->GetTabTextColor(tab);
    // A text colour set on the tab wins over the look's choice, except for coloured tabs of accent
    // windows in blue, where the next line overrides both.
    if (text == kNoColor) text = TabTextColor(tabs, active && marked, active || hot, hot, coloured);
    if (coloured && accent && IsBlue()) text = active ? RGB(0, 0, 0) : RGB(255, 255, 255);
    DrawTabContent(dc, content, tab, active, tabs, text);
}

// lit means active or hot. Accent windows ignore it: DrawTab gives an active tab without the mark
// a neutral fill, so being active alone does not earn the on-accent text.
COLORREF CKTVisualManagerVS2012::TabTextColor(CWnd* tabs, bool markedActive, bool lit, bool hot,
                                              bool coloured) const
{
    if (Vs12IsAccentTabs(tabs)) return markedActive || hot ? TextOnAccent() : globalData.clrBarText;
    if (coloured && IsBlue()) {
        if (lit) return m_clrAccentText;
        return Vs12IsDialogControl(tabs) ? globalData.clrBarText : RGB(255, 255, 255);
    }
    return lit ? m_clrAccentText : globalData.clrBarText;
}

// For a hot tab of style 4 the base call runs with m_clrHighlightGradientDark swapped, in the dark
// scheme just when that tab is also active. The member must be put back before returning, because
// DrawTab reads it too, for marked coloured tabs.
void CKTVisualManagerVS2012::DrawTabOfBase(CDC* dc, CRect& rect, int tab, BOOL active, CWnd* tabs)
{
    const CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    const bool borrow = q != nullptr && q->GetTabStyleNumber() == 4 && q->GetHighlightedTab() == tab &&
                        (!IsDark() || active);
    const COLORREF kept = m_clrHighlightGradientDark;
    if (borrow) m_clrHighlightGradientDark = IsDark() ? globalData.clrBarFace : RGB(255, 255, 255);
    CKTVisualManagerVS2010::DrawTab(dc, rect, tab, active, tabs);
    m_clrHighlightGradientDark = kept;
}

void CKTVisualManagerVS2012::DrawTabContent(CDC* dc, CRect rect, int tab, BOOL active, CWnd* tabs,
                                            COLORREF textColor)
{
    const CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    if (dc == nullptr || q == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawTabContent(dc, rect, tab, active, tabs, textColor);
        return;
    }
    const COLORREF previous = dc->GetTextColor();
    // For tabs that DrawTab paints itself the answer is kNoColor, since they bring an explicit
    // text colour and are not of style 4, 8 or 10. The DC is then left as it is and the base gets
    // the colour as its argument.
    const COLORREF chosen = TabContentColor(tabs, tab, active, textColor);
    if (chosen != kNoColor) dc->SetTextColor(chosen);
    CKTVisualManagerVS2010::DrawTabContent(dc, rect, tab, active, tabs, textColor);
    dc->SetTextColor(previous);
}

COLORREF CKTVisualManagerVS2012::TabContentColor(CWnd* tabs, int tab, BOOL active, COLORREF textColor) const
{
    const CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    const int style = q->GetTabStyleNumber();
    const bool custom = Vs12IsCustom(style);
    const bool hot = q->GetHighlightedTab() == tab;
    const bool own = q->GetTabBkColor(tab) != kNoColor;
    // Without an explicit colour, a resting tab gets the bar text, or the accent text when hot on
    // styles 8 and 10. An active tab of another style gets kNoColor unless the scheme is dark,
    // which tells DrawTabContent to keep the DC's present colour.
    if (!IsBlue() && !Vs12IsPlainDialogControl(tabs) && textColor == kNoColor && (!own || Vs12Is3D(style))) {
        if (!active) return custom && hot ? m_clrAccentText : globalData.clrBarText;
        return custom || IsDark() ? m_clrAccentText : kNoColor;
    }
    if (custom) return active || hot ? m_clrAccentText : globalData.clrBarText;
    if (IsDark() && style == 4 && hot && own) return globalData.clrBarText;
    return kNoColor;
}

// ---- close buttons, tab buttons, scroll arrows ----

void CKTVisualManagerVS2012::DrawTabCloseButton(CDC* dc, CRect rect, CWnd* tabs, int glyph, BOOL highlighted,
                                                BOOL pressed)
{
    const int style = Vs12TabStyle(tabs);
    if (style == 5) {
        CKTVisualManagerXP::DrawTabCloseButton(dc, rect, tabs, glyph, highlighted, pressed);
        return;
    }
    const CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    const int current = m_nTabContentOption;
    const bool ofActive = q != nullptr && current == q->GetActiveTab();
    // A resting button on a tab with its own colour goes to the base unless the style is 0 or 3.
    // Styles 4, 6, 7, 8 and 10 also leave the active tab's button to the base until it is
    // highlighted.
    bool paints = Vs12OwnColor(tabs, current) == kNoColor || Vs12Is3D(style) || highlighted || pressed;
    if (style == 4 || style == 6 || style == 7 || Vs12IsCustom(style)) paints = paints && (!ofActive || highlighted);
    if (dc == nullptr || q == nullptr || !IsNormalColorMode() || IsBlue() || !paints) {
        CKTVisualManagerVS2010::DrawTabCloseButton(dc, rect, tabs, glyph, highlighted, pressed);
        return;
    }
    rect.DeflateRect(1, 0);
    int variant = (highlighted && pressed) || IsDark() ? CMenuGlyphs::kWhite : CMenuGlyphs::kBlack;
    const int onAccent = m_bLightAccent ? CMenuGlyphs::kBlack : CMenuGlyphs::kWhite;
    if (Vs12IsAccentTabs(tabs)) {
        const bool markedActive = ofActive && Vs12IsMarkedWindow(tabs);
        // DrawTab fills a marked active tab, and a hot 3D tab that is not active, with accent
        // colours, so the glyph is chosen by the accent's lightness and not by the scheme.
        if (markedActive || (Vs12Is3D(style) && current == q->GetHighlightedTab())) variant = onAccent;
        if (highlighted && pressed) {
            if (markedActive) dc->FillSolidRect(rect, m_clrAccentText);
            else ktlook::FillWithBrush(dc, rect, m_brAccent);
            variant = onAccent;
        } else if (highlighted || pressed) {
            ktlook::FillWithBrush(dc, rect, markedActive ? m_brAccentHilight : m_brAccentLight);
            variant = onAccent;
        }
        CMenuGlyphs::DrawCentered(dc, glyph, rect, variant);
        return;
    }
    if (highlighted) dc->FillSolidRect(rect, pressed ? m_clrAccent : globalData.clrBarShadow);
    if (Vs12IsFlat(style) && ofActive && !highlighted) variant = CMenuGlyphs::kBlack;
    CMenuGlyphs::DrawCentered(dc, glyph, rect, variant);
    if (highlighted) KTFrameRect(dc, rect, m_clrHighlightBorder);
}

void CKTVisualManagerVS2012::FillTabButton(CDC* dc, CWnd* tabs, CRect rect, BOOL pressed, BOOL highlighted)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::FillTabButton(dc, tabs, rect, pressed, highlighted);
        return;
    }
    const bool custom = Vs12IsCustom(Vs12TabStyle(tabs)) && !Vs12IsAccentTabs(tabs);
    if (!custom) {
        if (highlighted) ktlook::FillWithBrush(dc, rect, pressed ? m_brHighlightPressed : m_brHighlight);
        else CKTVisualManagerXP::FillTabButton(dc, tabs, rect, pressed, highlighted);
        return;
    }
    if (highlighted) {
        // At rest the button repeats what lies behind it: the parent's dialog brush for a dialog
        // control with a live window, otherwise the bar face. Vs12IsDialogControl is false for a
        // null window, so that test must stay ahead of the calls on tabs.
        ktlook::FillWithBrush(dc, rect, pressed ? m_brHighlight : m_brTabBkgndActive);
    } else if (Vs12IsDialogControl(tabs) && tabs->GetSafeHwnd() != nullptr) {
        ::FillRect(dc->GetSafeHdc(), &rect, ktlook::BrushOf(GetDialogBackgroundBrush(tabs->GetParent())));
    } else {
        ktlook::FillWithBrush(dc, rect, globalData.brBarFace);
    }
}

void CKTVisualManagerVS2012::DrawTabsScrollArrow(CDC* dc, CWnd* tabs, int shape, CRect rect, int tab, BOOL hot,
                                                 BOOL selected)
{
    if (dc == nullptr || !IsNormalColorMode() || IsBlue() || Vs12IsPlainDialogControl(tabs)) {
        CKTVisualManagerVS2010::DrawTabsScrollArrow(dc, tabs, shape, rect, tab, hot, selected);
        return;
    }
    COLORREF color = hot || selected ? m_clrAccent : globalData.clrBarDkShadow;
    const COLORREF own = Vs12OwnColor(tabs, tab);
    // A mark wider than 7 pixels shows the tab's own colour in place of the accent, so hot or
    // selected is told by size: one of 12 pixels rests at 8, losing 2 on each side, and fills all
    // 12 when hot.
    if (rect.Width() > 7 && own != kNoColor) {
        color = own;
        if (!hot && !selected) rect.DeflateRect(2, 2);
    }
    CKTDrawManager draw(*dc);
    if (shape == 0) draw.PaintEllipse(rect, color, kNoColor);
    else draw.PaintFrameRect(rect, color, kNoColor);
}

// ---- the pages' frame ----

void CKTVisualManagerVS2012::DrawTabFrame(CDC* dc, CWnd* tabs, CRect rect, COLORREF color, CPen* pen)
{
    const CKTBaseTabWnd* wnd = Vs12TabWndOf(tabs);
    const auto* framed = dynamic_cast<const CKTTabWnd*>(wnd);
    // Replaced ahead of the fallback because the base receives this colour; the accent path below
    // picks its own and ignores it.
    if (framed != nullptr && !framed->IsTabAreaFramed()) color = m_clrTabFrame;
    if (dc == nullptr || wnd == nullptr || !IsNormalColorMode() || !Vs12IsAccentPainted(tabs)) {
        CKTVisualManagerVS2010::DrawTabFrame(dc, tabs, rect, color, pen);
        return;
    }
    COLORREF c = wnd->GetTabsNum() > 0 ? wnd->GetTabBkColor(wnd->GetActiveTab()) : kNoColor;
    if (c == kNoColor && Vs12IsMarkedWindow(tabs)) c = IsBlue() ? m_clrHighlight : m_clrAccent;
    else if (c == kNoColor) c = IsBlue() ? m_clrMenuBkgnd : globalData.clrBarShadow;
    const int e = wnd->GetTabsNum() > 0 ? wnd->GetTabAreaOffset() : 0;
    // Each band leaves out the frame's outermost pixel row: with rect.top at 10 and an offset of
    // 4, top covers rows 11 to 13. An offset of 0 gives an inverted rectangle, which the
    // IsRectEmpty tests drop.
    CRect top(rect.left, rect.top + 1, rect.right, rect.top + e);
    CRect bottom(rect.left, rect.bottom - e, rect.right, rect.bottom - 1);
    CRect& tabSide = wnd->IsTabsOnTop() ? top : bottom;
    CRect& otherSide = wnd->IsTabsOnTop() ? bottom : top;
    // The band opposite the tabs stops e + 1 pixels short at both ends, which is 5 for an offset
    // of 4.
    otherSide.DeflateRect(e + 1, 0);
    if (!tabSide.IsRectEmpty()) dc->FillSolidRect(tabSide, c);
    if (!otherSide.IsRectEmpty()) dc->FillSolidRect(otherSide, globalData.clrBarFace);
}
