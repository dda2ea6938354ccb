// The 2005 studio look's drawing: separators, docking captions and their
// buttons, floating toolbar captions, tabs, auto-hide buttons and the menu
// button fills of the blue and olive schemes.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTBaseControlBar.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/themes/KTTabLookQueries.h"
#include "toolkit/themes/KTVisualManagerVS2005.h"

namespace {

using ktlook::kNoColor;
// Caption filling tests these as one unbroken range, blue to silver, while the menu button fills
// test blue and olive singly, so the three values must stay consecutive and in this order.
constexpr int kPartSchemeBlue = 1, kPartSchemeOlive = 2, kPartSchemeSilver = 3;
constexpr DWORD kAlignLeft = 0x1000, kAlignTop = 0x2000, kAlignRight = 0x4000, kAlignBottom = 0x8000;

// A window that offers no tab queries counts as style 0, which is neither flat nor slanted, so
// callers still test the pointer before they use it.
int StyleOf(const CKTTabLookQueries* q) { return q != nullptr ? q->GetTabStyleNumber() : 0; }
bool IsFlatStyle(int style) { return style == 1 || style == 2; }
bool IsSlantedStyle(int style) { return style == 4 || style == 5; }

// A colour's channel above 192 in red or green reads as a light fill.
COLORREF InactiveCaptionText(COLORREF fill)
{
    // The limit itself is not light: RGB(192, 192, 192) passes all three tests and gets white
    // text, while RGB(193, 0, 0) gets black. Blue is tested last, and a blue above 192 also gives
    // black.
    if (GetRValue(fill) > 192 || GetGValue(fill) > 192) return RGB(0, 0, 0);
    if (GetBValue(fill) <= 192) return RGB(255, 255, 255);
    return RGB(0, 0, 0);
}

}  // namespace

// ---- bars and captions ----

void CKTVisualManagerVS2005::DrawSeparator(CDC* dc, CWnd* bar, CRect rect, BOOL horizontal)
{
    // Separators of popup menu bars and of windows that are not toolbars go through at full
    // length.
    if (KTIsWindowOfClass(bar, "CKTToolBar") && !KTIsWindowOfClass(bar, "CKTPopupMenuBar")) {
        if (horizontal) {
            // With the flag set the height is what shrinks: a 20-pixel rectangle loses 4 pixels at
            // the top and 4 at the bottom, leaving 12. Integer division makes the cut zero below 5
            // pixels.
            const int cut = rect.Height() / 5;
            rect.DeflateRect(0, cut);
        } else {
            const int cut = rect.Width() / 5;
            rect.DeflateRect(cut, 0);
        }
    }
    CKTVisualManagerXP::DrawSeparator(dc, bar, rect, horizontal);
}

// Returns the text colour that suits the fill. Past the gradient check a null dc is allowed and
// paints nothing, so a caller can ask for the colour alone.
COLORREF CKTVisualManagerVS2005::FillDockingCaption(CDC* dc, CWnd* pane, BOOL active, CRect rect)
{
    if (!CanDrawGradients()) return CKTVisualManagerXP::FillDockingCaption(dc, pane, active, rect);
    // The rectangle is a copy, so the extra row is painted here without changing the caller's
    // layout.
    rect.bottom += 1;
    const bool scheme = m_nWinXPColorScheme >= kPartSchemeBlue && m_nWinXPColorScheme <= kPartSchemeSilver;
    if (active) {
        if (dc != nullptr) {
            if (scheme) {
                CKTDrawManager draw(*dc);
                // The gradient starts at the selection colour, and that is why the text colour
                // returned below for a known scheme is the selection's text colour.
                draw.PaintLinearGradient(rect, globalData.clrHilite, CKTDrawManager::ScaleColorPercent(globalData.clrHilite, 130), TRUE);
            } else {
                ktlook::FillWithBrush(dc, rect, globalData.brActiveCaption);
            }
        }
        return scheme ? globalData.clrTextHilite : globalData.clrCaptionText;
    }
    if (!scheme) {
        if (dc != nullptr) dc->FillSolidRect(rect, globalData.clrInactiveCaption);
        return globalData.clrInactiveCaptionText;
    }
    COLORREF text = 0;
    // The text colour comes back through the reference because it depends on the fill mixed there,
    // not on a system colour.
    FillInactiveCaption(dc, rect, text);
    return text;
}

void CKTVisualManagerVS2005::FillInactiveCaption(CDC* dc, const CRect& rect, COLORREF& text)
{
    // The fill is worked out before the dc test, since the text colour is judged from it even when
    // nothing is painted.
    const COLORREF fill = CKTDrawManager::ScaleColorPercent(m_clrDockAreaDark, 87);
    if (dc != nullptr) {
        dc->FillSolidRect(rect, fill);
        KTFrameRect(dc, rect, globalData.clrBarShadow);
    }
    text = InactiveCaptionText(fill);
}

void CKTVisualManagerVS2005::DrawCaptionButton(CDC* dc, const CKTLookCaptionButtonState& button, BOOL active,
                                               BOOL disabled, int glyph)
{
    // Only an inactive docking-pane caption is drawn here. Active captions, other owners, reduced
    // colour modes and a null dc all go to the XP look with the arguments unchanged.
    const bool ownDrawing = !active && CanDrawGradients() && KTIsWindowOfClass(button.owner, "CKTDockingControlBar");
    if (dc == nullptr || !ownDrawing) {
        CKTVisualManagerXP::DrawCaptionButton(dc, button, active, disabled, glyph);
        return;
    }
    const CRect rect = button.rect;
    // A disabled button shows no busy state, so it gets neither fill nor frame, only its glyph.
    const bool filled = (button.pushed || button.highlighted || button.dropped) && !disabled;
    if (filled) ktlook::FillWithBrush(dc, rect, globalData.brBarFace);
    // A glyph of -1 asks for the button's own one. If that is -1 too, the glyph step is skipped
    // but the fill and frame still apply.
    if (glyph == -1) glyph = button.glyph;
    if (glyph != -1) {
        const CSize size = CMenuGlyphs::GlyphSize();
        // Centres the glyph: in a button 15 wide, a glyph 9 wide starts (15 - 9) / 2 = 3 pixels
        // from the left.
        const CPoint point(rect.left + (rect.Width() - size.cx) / 2, rect.top + (rect.Height() - size.cy) / 2);
        DrawCaptionButtonFace(dc, button, glyph, active, disabled, point);
    }
    // Comes after the glyph so that the frame stays whole where the two meet.
    if (filled) KTFrameRect(dc, rect, globalData.clrBarDkShadow);
}

COLORREF CKTVisualManagerVS2005::FillMiniFrameCaption(CDC* dc, CWnd* miniFrame, CRect rect, BOOL active,
                                                      BOOL holdsToolBar)
{
    // Only frames holding a toolbar take the floating-frame brush. Their text colour is returned
    // even when the dc is null.
    if (!holdsToolBar) return CKTVisualManagerXP::FillMiniFrameCaption(dc, miniFrame, rect, active, holdsToolBar);
    if (dc != nullptr) ktlook::FillWithBrush(dc, rect, m_brFloatingFrame);
    return globalData.clrBarHilite;
}

void CKTVisualManagerVS2005::DrawTasksPaneFrame(CDC* dc, CWnd*, CRect rect)
{
    if (dc != nullptr) KTFrameRect(dc, rect, globalData.clrBarShadow);
}

// ---- tabs ----

void CKTVisualManagerVS2005::FillTabsBackground(CDC* dc, CWnd* tabs, CRect rect)
{
    CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    const int style = StyleOf(q);
    // The null test on the queries must come before the slanted branch, which calls through the
    // pointer.
    if (dc == nullptr || q == nullptr || IsFlatStyle(style) || !CanDrawGradients()) {
        CKTVisualManagerXP::FillTabsBackground(dc, tabs, rect);
        return;
    }
    if (IsSlantedStyle(style)) {
        if (!q->IsButtonFaceColors()) ktlook::FillWithBrush(dc, rect, globalData.brBarFace);
        else if (q->IsParentBackground()) FillDialogBackground(dc, KTParentOf(tabs), rect);
        else ktlook::FillWithBrush(dc, rect, globalData.brBtnFace);
        return;
    }
    CWnd* parent = KTParentOf(tabs);
    // Tabs inside a control bar continue the bar's own background. The parent's client area is
    // mapped into tab coordinates, so a tab window 30 pixels down its parent gets a top of -30 and
    // any pattern lines up with the bar around it.
    if (parent != nullptr && KTIsWindowOfClass(parent, "CKTBaseControlBar")) {
        CRect client;
        parent->GetClientRect(&client);
        parent->MapWindowPoints(tabs, &client);
        FillBarBackground(dc, parent, client, client);
        return;
    }
    ktlook::FillWithBrush(dc, rect, globalData.brBtnFace);
}

void CKTVisualManagerVS2005::DrawTab(CDC* dc, CRect& rect, int tab, BOOL active, CWnd* tabs)
{
    CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    const int style = StyleOf(q);
    if (q == nullptr || dc == nullptr) {
        CKTVisualManager2003::DrawTab(dc, rect, tab, active, tabs);
        return;
    }
    if (IsFlatStyle(style) || IsSlantedStyle(style)) {
        CPen* old = nullptr;
        // The themed pen is used only for the active tab of style 5, and only once it has been
        // created. The earlier pen goes back straight after the base drawing, so the member pen is
        // not left selected.
        const bool themedEdge = active && style == 5 && m_penThemeTabBorder.GetSafeHandle() != nullptr;
        if (themedEdge) old = dc->SelectObject(&m_penThemeTabBorder);
        CKTVisualManager2003::DrawTab(dc, rect, tab, active, tabs);
        if (themedEdge) dc->SelectObject(old);
        return;
    }
    const bool custom = style == 8 || style == 10;
    // An active tab without a colour of its own borrows the window colour for one drawing call.
    // Styles 8 and 10 skip this while gradients are available.
    if (active && q->GetTabBkColor(tab) == kNoColor && (!custom || !CanDrawGradients())) {
        const COLORREF oldText = dc->SetTextColor(globalData.clrWindowText);
        q->SetTabBkColor(tab, globalData.clrWindow);
        CKTVisualManagerXP::DrawTab(dc, rect, tab, active, tabs);
        // The borrowed colour must be taken back: left in place, it would pass for the tab's own
        // colour on the next paint and this branch would no longer run.
        q->SetTabBkColor(tab, kNoColor);
        dc->SetTextColor(oldText);
        return;
    }
    CKTVisualManagerXP::DrawTab(dc, rect, tab, active, tabs);
}

void CKTVisualManagerVS2005::GetTabColors(CWnd* tabs, BOOL barColors, COLORREF& face, COLORREF& dark, COLORREF& text,
                                          COLORREF& highlight, COLORREF& darkShadow, COLORREF& light,
                                          CBrush*& faceBrush, CBrush*& darkShadowBrush)
{
    // The base look fills in the whole set first; the lines below then replace only the highlight,
    // for style 5 with a themed edge, and the text, for every style.
    CKTVisualManager2003::GetTabColors(tabs, barColors, face, dark, text, highlight, darkShadow, light, faceBrush,
                                       darkShadowBrush);
    const CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    if (StyleOf(q) == 5 && q != nullptr && m_clrThemeTabBorder != kNoColor) highlight = m_clrThemeTabBorder;
    text = globalData.clrBarDkShadow;
}

// ---- auto-hide buttons ----

void CKTVisualManagerVS2005::FillAutoHideButton(CDC* dc, CRect rect, CWnd* button)
{
    // Only the slanted variant has a fill of its own, and it stays off.
    if (HasSlantedAutoHideButtons()) CKTVisualManager2003::FillAutoHideButton(dc, rect, button);
}

std::vector<POINT> CKTVisualManagerVS2005::CreateAutoHideButtonPolygon(CRect rect, DWORD alignment)
{
    // Masks off other style bits. The tests below compare for equality, so a value with two sides
    // set matches none of them and the outline stays unturned.
    const DWORD side = alignment & 0xF000;
    const CRect given = rect;
    CRect local = rect;
    // The outline is built as if the button hung from the top, so for the left and right sides
    // width and height change places and the origin moves to zero.
    if (side == kAlignLeft) {
        local = CRect(0, 0, rect.Height(), rect.Width() - 1);
    } else if (side == kAlignTop) {
        local.bottom -= 1;
    } else if (side == kAlignRight) {
        local = CRect(0, 0, rect.Height(), rect.Width());
    }
    const LONG l = local.left, t = local.top, r = local.right, b = local.bottom;
    // Runs from the attached edge round the free edge and back. A top button of (0, 0, 40, 20) has
    // its bottom reduced to 19 and gives (0,0), (0,17), (2,19), (37,19), (39,17), (39,0).
    std::vector<POINT> points = {{l, t}, {l, b - 2}, {l + 2, b}, {r - 3, b}, {r - 1, b - 2}, {r - 1, t}};
    for (POINT& p : points) {
        const POINT in = p;
        // Turns the local outline to its real side. For a left button of (0, 0, 20, 60), local
        // (2,19) becomes (19,2); right mirrors across the width and bottom flips top to bottom.
        if (side == kAlignLeft) p = {given.left + in.y, given.top + in.x};
        else if (side == kAlignRight) p = {given.right - in.y, given.top + in.x};
        else if (side == kAlignBottom) p = {in.x, given.top + given.bottom - in.y};
    }
    return points;
}

void CKTVisualManagerVS2005::DrawAutoHideButtonBorder(CDC* dc, CRect rect, CRect, CWnd* button)
{
    if (dc == nullptr) return;
    auto* bar = dynamic_cast<CKTBaseControlBar*>(button);
    // A button that is not a control bar is outlined as if docked at the top.
    const DWORD alignment = bar != nullptr ? bar->GetCurrentAlignment() : kAlignTop;
    const std::vector<POINT> points = CreateAutoHideButtonPolygon(rect, alignment);
    CPen pen(PS_SOLID, 1, GetAutoHideButtonBorderColor(button));
    CPen* old = dc->SelectObject(&pen);
    // The polyline is not closed: six points give five segments, and the edge towards the docking
    // side stays open.
    dc->Polyline(points.data(), static_cast<int>(points.size()));
    // The local pen must leave the dc before it is destroyed at the end of the function.
    dc->SelectObject(old);
}

// ---- menu button fills ----

void CKTVisualManagerVS2005::FillWithBrushColor(CDC* dc, CRect rect, CBrush* brush, void* button)
{
    // The untyped pointer must refer to a CKTLookButtonState or be null, because the cast checks
    // nothing.
    const auto* state = static_cast<const CKTLookButtonState*>(button);
    const bool scheme = m_nWinXPColorScheme == kPartSchemeBlue || m_nWinXPColorScheme == kPartSchemeOlive;
    if (dc == nullptr || state == nullptr || !scheme) {
        CKTVisualManager2003::FillWithBrushColor(dc, rect, brush, button);
        return;
    }
    const bool onPopup = state->kind == CKTLookButtonState::kMenuItem;
    // The brush is compared by address, so a checked item takes the special fill only when the
    // caller passes this very member, not another brush of the same colour.
    if (onPopup && state->IsChecked() && brush == &m_brHighlightPressed) {
        if (ktlook::OnGlass()) {
            CKTDrawManager draw(*dc);
            draw.PaintFrameRect(rect, m_clrToolbarFace, kNoColor);
        } else {
            ktlook::FillWithBrush(dc, rect, m_brMenuItemCheckedFill);
        }
        return;
    }
    // Here the brush passed in is ignored: a dropped-down menu button gets its own fill whatever
    // the caller chose.
    if (!onPopup && state->kind == CKTLookButtonState::kToolbarMenuButton && state->IsDroppedMenuButton()) {
        if (ktlook::OnGlass()) {
            CKTDrawManager draw(*dc);
            draw.PaintFrameRect(rect, m_clrToolbarFace, kNoColor);
        } else {
            ktlook::FillWithBrush(dc, rect, m_brMenuButtonDroppedDown);
        }
        return;
    }
    CKTVisualManager2003::FillWithBrushColor(dc, rect, brush, button);
}
