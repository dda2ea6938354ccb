// The 2010 studio look's bars, captions, floating frames, combo and edit
// parts, auto-hide buttons, and toolbar and menu buttons.
#include <vector>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTBaseControlBar.h"
#include "toolkit/themes/KTAutoHideButtonLookQueries.h"
#include "toolkit/themes/KTLookButtonState.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/themes/KTVisualManagerVS2010.h"
#include "toolkit/toolbars/KTToolBarClass.h"

namespace {

using ktlook::kNoColor;
// White is handed out here as a text colour for inactive captions, enabled status panes and
// auto-hide buttons, and as the back colour of an enabled edit.
constexpr COLORREF kBarWhite = RGB(255, 255, 255);
// Tested as a single bit of the pane style, so the other style bits have no say in the text
// colour.
constexpr UINT kPaneDisabled = 0x04000000;  // SBPS_DISABLED
// One bit per docking side, so one mask can ask about two sides at once: left or right is 0x5000,
// left or bottom is 0x9000.
constexpr DWORD kAlignLeft = 0x1000, kAlignTop = 0x2000, kAlignRight = 0x4000, kAlignBottom = 0x8000;
// The two values of the state argument for which DrawButtonBorder paints by itself; any other
// state goes to the 2008 look.
constexpr int kButtonPressed = 1, kButtonHighlighted = 2;

// Bars that match here keep the 2008 background in FillBarBackground, even in normal colour mode.
bool Vs2010IsPaletteBar(CWnd* bar)
{
    return KTIsWindowOfClass(bar, "CKTColorBar") || KTIsWindowOfClass(bar, "CKTCalculator") ||
           KTIsWindowOfClass(bar, "CKTCalendarBar");
}

bool Vs2010IsToolBoxBar(CWnd* bar)
{
    return KTIsWindowOfClass(bar, "CKTToolBox") || KTIsWindowOfClass(bar, "CKTToolBoxPage") ||
           KTIsWindowOfClass(bar, "CKTToolBoxEx");
}

void Vs2010VerticalGradient(CDC* dc, const CRect& rect, COLORREF start, COLORREF finish)
{
    CKTDrawManager draw(*dc);
    draw.PaintLinearGradient(rect, start, finish, TRUE);
}

// The first part runs from c1 to c2 and the second from c3 to c4, split at 50 percent. Callers
// pass equal pairs to get a flat part: the captions have c3 equal to c4, and the highlight has
// both pairs equal, which gives two plain bands.
void Vs2010TwoPartGradient(CDC* dc, const CRect& rect, COLORREF c1, COLORREF c2, COLORREF c3, COLORREF c4)
{
    CKTDrawManager draw(*dc);
    draw.PaintTwoPartGradient(rect, c1, c2, c3, c4, TRUE, 50);
}

// A frame in one colour: through the draw manager on glass, else as a 3-D rect.
void Vs2010Frame(CDC* dc, const CRect& rect, COLORREF color)
{
    if (ktlook::OnGlass()) {
        CKTDrawManager draw(*dc);
        // The fill colour comes before the border colour. kNoColor as the fill leaves the inside
        // of the frame untouched, and Vs2010Fill swaps the two to get a fill without a border.
        draw.PaintFrameRect(rect, kNoColor, color);
        return;
    }
    dc->Draw3dRect(rect, color, color);
}

// Plain GDI fills do not write alpha, which a glass surface needs, so the draw manager does the
// work there. Off glass a solid fill is enough.
void Vs2010Fill(CDC* dc, const CRect& rect, COLORREF color)
{
    if (ktlook::OnGlass()) {
        CKTDrawManager draw(*dc);
        draw.PaintFrameRect(rect, color, kNoColor);
        return;
    }
    dc->FillSolidRect(rect, color);
}

// A menu-bar button's rect joined to its open popup by the drop direction.
void Vs2010JoinToPopup(CRect& rect, int direction)
{
    // Three sides move in by one pixel or stay, and the side facing the popup grows by two so that
    // no gap shows. For a rect of (10,0,60,20), direction 1 gives (11,1,60,22), reaching below the
    // button, and direction 3 gives (11,1,62,19), reaching to its right. A direction outside 1 to
    // 4 leaves the rect as it was, without the one-pixel inset the caller uses for closed buttons.
    switch (direction) {
    case 1: rect.left += 1; rect.top += 1; rect.bottom += 2; break;
    case 2: rect.left += 1; rect.top -= 2; rect.bottom -= 1; break;
    case 3: rect.left += 1; rect.top += 1; rect.right += 2; rect.bottom -= 1; break;
    case 4: rect.left -= 2; rect.top += 1; rect.right -= 1; rect.bottom -= 1; break;
    default: break;
    }
}

void Vs2010RoundedOutline(CDC* dc, const CRect& rect, COLORREF color)
{
    CPen pen(PS_SOLID, 1, color);
    CPen* oldPen = dc->SelectObject(&pen);
    // The null brush keeps RoundRect from filling, so a face painted earlier stays visible inside
    // the outline.
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    dc->RoundRect(rect, CPoint(5, 5));
    // Both old objects must go back before the function ends: the pen is local, and GDI does not
    // delete a pen that is still selected into a DC.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

// A button whose pane is out is drawn hot.
bool Vs2010IsAutoHideButtonHot(CWnd* button)
{
    // A button that offers no queries object, for which Of gives null, counts as not hot.
    const CKTAutoHideButtonLookQueries* queries = CKTAutoHideButtonLookQueries::Of(button);
    return queries != nullptr && queries->IsPaneActive();
}

// FillButtonInterior and DrawButtonBorder both decide by this test. They have to agree, because
// the first leaves out exactly the buttons whose face the second paints.
bool Vs2010OnMenuBar(const CKTLookButtonState& button)
{
    return button.kind == CKTLookButtonState::kToolbarMenuButton && KTIsWindowOfClass(button.bar, "CKTMenuBar");
}

}  // namespace

// ---- bars ----

void CKTVisualManagerVS2010::FillBarBackground(CDC* dc, CWnd* bar, CRect client, CRect fill)
{
    // A rebar, any bar whose parent is a rebar, a bar on glass and the palette bars all keep the
    // 2008 background, as does any bar outside normal colour mode.
    if (dc == nullptr || !IsNormalColorMode() || KTIsBarOnGlass(bar) || KTIsWindowOfClass(bar, "CKTReBar") ||
        KTIsWindowOfClass(KTParentOf(bar), "CKTReBar") || Vs2010IsPaletteBar(bar)) {
        CKTVisualManagerVS2008::FillBarBackground(dc, bar, client, fill);
        return;
    }
    // An empty fill rect stands for the whole client area.
    if (fill.IsRectEmpty()) fill = client;
    // The first class that matches wins, and a bar that matches none falls to the 2008 look. The
    // gradients take the client rect rather than the fill rect, so the colour at a given point
    // stays the same however small the part being repainted is.
    if (KTIsWindowOfClass(bar, "CKTMenuBar")) {
        Vs2010VerticalGradient(dc, client, m_clrMenuBarGradientDark, m_clrMenuBarGradientLight);
    } else if (KTIsWindowOfClass(bar, "CKTAutoHideDockBar") || KTIsWindowOfClass(bar, "CKTAutoHideToolBar")) {
        FillEnvironmentBackground(dc, client, bar);
    } else if (KTIsWindowOfClass(bar, "CKTStatusBar") || KTIsWindowOfClass(bar, "CKTRibbonStatusBar")) {
        ktlook::FillWithBrush(dc, fill, m_brFrameBkgnd);
    } else if (Vs2010IsToolBoxBar(bar)) {
        ktlook::FillWithBrush(dc, client, m_brWhite);
    } else if (KTIsWindowOfClass(bar, "CKTPopupMenuBar")) {
        Vs2010VerticalGradient(dc, client, m_clrMenuFace, m_clrMenuBkgndCopy);
        CRect column;
        bool fullHeight = false;
        // The gutter column goes on after the gradient, which covers the whole client area and
        // would otherwise hide it. Nothing is added when the gutter query answers false.
        if (KTPopupMenuGutter(bar, client, column, fullHeight)) ktlook::FillWithBrush(dc, column, m_brMenuBkgnd);
    } else {
        CKTVisualManagerVS2008::FillBarBackground(dc, bar, client, fill);
    }
}

// Paints the caption and returns the colour for its text. With a null dc nothing is painted but
// the colour still comes back, so a caller can ask for the colour alone.
COLORREF CKTVisualManagerVS2010::FillDockingCaption(CDC* dc, CWnd* pane, BOOL active, CRect rect)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2008::FillDockingCaption(dc, pane, active, rect);
    // The fill reaches one pixel further down, so a caption of 20 pixels is painted 21 high. The
    // rect is a copy, so the caller's own rect does not change.
    rect.bottom += 1;
    if (dc != nullptr && active) {
        Vs2010TwoPartGradient(dc, rect, m_clrDockCaptionActive, m_clrDockCaptionActiveLight, m_clrDockCaptionActiveBorder,
                        m_clrDockCaptionActiveBorder);
    } else if (dc != nullptr) {
        Vs2010VerticalGradient(dc, rect, m_clrMiniFrameCaption, m_clrMiniFrameCaptionLight);
    }
    return active ? globalData.clrBarText : kBarWhite;
}

COLORREF CKTVisualManagerVS2010::FillMiniFrameCaption(CDC* dc, CWnd* miniFrame, CRect rect, BOOL active,
                                                      BOOL holdsToolBar)
{
    if (!IsNormalColorMode())
        return CKTVisualManagerVS2008::FillMiniFrameCaption(dc, miniFrame, rect, active, holdsToolBar);
    // A frame that holds a toolbar looks inactive even when it is active: it takes the plain
    // gradient and white text. Only an active frame without a toolbar reaches the two-part
    // gradient below.
    if (holdsToolBar || !active) {
        if (dc != nullptr) Vs2010VerticalGradient(dc, rect, m_clrMiniFrameCaption, m_clrMiniFrameCaptionLight);
        return kBarWhite;
    }
    if (dc != nullptr)
        Vs2010TwoPartGradient(dc, rect, m_clrDockCaptionActive, m_clrDockCaptionActiveLight, m_clrDockCaptionActiveBorder,
                        m_clrDockCaptionActiveBorder);
    return globalData.clrBarText;
}

// Paints a ring by cutting the inside out of the clip region and running one gradient over the
// full rect. With a rect of (0,0,200,100) and a border of 4 by 4, the inside (4,4,196,96) is left
// alone. The preview kind matters only to the 2008 look.
void CKTVisualManagerVS2010::DrawMiniFrameBorder(CDC* dc, CWnd* miniFrame, CRect rect, CSize borderSize,
                                                 int previewKind)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2008::DrawMiniFrameBorder(dc, miniFrame, rect, borderSize, previewKind);
        return;
    }
    CRect inner = rect;
    inner.DeflateRect(borderSize);
    const int saved = dc->SaveDC();
    dc->ExcludeClipRect(inner);
    Vs2010VerticalGradient(dc, rect, m_clrMiniFrameCaption, m_clrMiniFrameCaptionLight);
    // Ends the exclusion, so later drawing can reach the inside of the frame again.
    dc->RestoreDC(saved);
}

void CKTVisualManagerVS2010::DrawMiniFrameCaptionBorder(CDC* dc, CWnd* miniFrame, CRect rect)
{
    if (!IsNormalColorMode()) {
        CKTVisualManagerVS2008::DrawMiniFrameCaptionBorder(dc, miniFrame, rect);
        return;
    }
    // A ring one pixel wide. The null dc case is left to DrawMiniFrameBorder, which tests for it.
    DrawMiniFrameBorder(dc, miniFrame, rect, CSize(1, 1), 0);
}

COLORREF CKTVisualManagerVS2010::GetStatusBarPaneTextColor(UINT style, COLORREF text, COLORREF disabledText)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2008::GetStatusBarPaneTextColor(style, text, disabledText);
    const bool disabled = (style & kPaneDisabled) != 0;
    const COLORREF own = disabled ? disabledText : text;
    // A colour set for the pane itself wins. Only when it is kNoColor does the look choose, grey
    // for a disabled pane and white for an enabled one.
    if (own != kNoColor) return own;
    return disabled ? globalData.clrGrayText : kBarWhite;
}

// ---- combo and edit parts ----

void CKTVisualManagerVS2010::DrawComboBoxBorder(CDC* dc, CRect rect, BOOL disabled, BOOL hot, BOOL pressed)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2008::DrawComboBoxBorder(dc, rect, disabled, hot, pressed);
        return;
    }
    rect.DeflateRect(1, 1);
    // Disabled is tested first, so a disabled combo box never shows the highlight border, even
    // when it is also hot or pressed.
    const COLORREF color = disabled ? m_clrEditBorderDisabled : (pressed || hot) ? m_clrHighlightBorder : m_clrEditBorder;
    Vs2010Frame(dc, rect, color);
}

void CKTVisualManagerVS2010::FillComboBoxEdit(CDC* dc, CRect rect, BOOL disabled, BOOL highlighted, BOOL dropped)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2008::FillComboBoxEdit(dc, rect, disabled, highlighted, dropped);
        return;
    }
    Vs2010Fill(dc, rect, disabled ? m_clrEditBkgndDisabled : m_clrEditBkgnd);
}

// The text colour, the back colour and the returned brush belong together: each branch sets all
// three, and the brush matches the back colour. The brushes are members of the look, so a caller
// must not delete the handle it gets.
HBRUSH CKTVisualManagerVS2010::GetEditColors(CWnd* edit, COLORREF& text, COLORREF& back)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2008::GetEditColors(edit, text, back);
    // An edit that is null or has no window yet counts as enabled.
    const bool disabled = edit != nullptr && edit->GetSafeHwnd() != nullptr && !edit->IsWindowEnabled();
    // While toolbars are being customized, a disabled edit keeps the normal white look.
    if (disabled && !KTToolBarClass::IsCustomizeMode()) {
        text = globalData.clrBtnDkShadow;
        back = m_clrEditBkgndDisabled;
        return ktlook::BrushOf(m_brEditBkgndDisabled);
    }
    text = RGB(0, 0, 0);
    back = kBarWhite;
    return ktlook::BrushOf(m_brWhite);
}

COLORREF CKTVisualManagerVS2010::GetDisabledTextColor()
{
    return IsNormalColorMode() ? RGB(140, 140, 140) : CKTVisualManagerVS2008::GetDisabledTextColor();
}

void CKTVisualManagerVS2010::FillSplitterBox(CDC* dc, CRect rect)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2008::FillSplitterBox(dc, rect);
        return;
    }
    FillEnvironmentBackground(dc, rect, nullptr);
}

// ---- auto-hide buttons ----

void CKTVisualManagerVS2010::DrawAutoHideButtonBorder(CDC* dc, CRect rect, CRect borderWidths, CWnd* button)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2008::DrawAutoHideButtonBorder(dc, rect, borderWidths, button);
        return;
    }
    // A button that is not a control bar is treated as docked at the top.
    auto* bar = dynamic_cast<CKTBaseControlBar*>(button);
    const DWORD alignment = bar != nullptr ? bar->GetCurrentAlignment() : kAlignTop;
    const bool sideDocked = (alignment & (kAlignLeft | kAlignRight)) != 0;
    // The face stops one pixel short at its trailing end along the row of buttons: at the bottom
    // for side-docked buttons, at the right otherwise. A top button of (0,0,80,22) gets the face
    // (0,0,79,22).
    CRect face = rect;
    if (sideDocked)
        face.bottom -= 1;
    else
        face.right -= 1;
    const bool hot = Vs2010IsAutoHideButtonHot(button);
    if (hot) {
        // Left and bottom start with the light colour, top and right with the dark one. The last
        // gradient argument turns the direction with the docking side, so a left button runs light
        // to dark across its width and a top button dark to light down its height.
        const bool lightFirst = (alignment & (kAlignLeft | kAlignBottom)) != 0;
        CKTDrawManager draw(*dc);
        draw.PaintLinearGradient(face, lightFirst ? m_clrTabGradientLight : m_clrTabGradientDark,
                                 lightFirst ? m_clrTabGradientDark : m_clrTabGradientLight, !sideDocked);
    } else {
        CRect inner = face;
        // The fill of a resting button stays one pixel inside the face, leaving the edge to the
        // border drawn below.
        inner.DeflateRect(1, 1);
        ktlook::FillWithBrush(dc, inner, m_brAutoHideButton);
    }
    // The border comes straight from the 2005 look, passing over the 2008 one, and gets the full
    // rect, not the shortened face. It has to follow the fill, or the hot gradient would cover its
    // edge.
    CKTVisualManagerVS2005::DrawAutoHideButtonBorder(dc, rect, borderWidths, button);
}

COLORREF CKTVisualManagerVS2010::GetAutoHideButtonTextColor(CWnd* button)
{
    return IsNormalColorMode() ? kBarWhite : CKTVisualManagerVS2008::GetAutoHideButtonTextColor(button);
}

COLORREF CKTVisualManagerVS2010::GetAutoHideButtonBorderColor(CWnd* button)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2008::GetAutoHideButtonBorderColor(button);
    // This is the same test that picks the face in DrawAutoHideButtonBorder, so the face and the
    // border colour turn hot together.
    const bool hot = Vs2010IsAutoHideButtonHot(button);
    return hot ? RGB(209, 209, 209) : RGB(54, 78, 111);
}

BOOL CKTVisualManagerVS2010::IsSmartDockingThemed()
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2008::IsSmartDockingThemed();
    // The answer is a number, not a plain yes: it is 3 when a smart docking theme is set. Callers
    // must test for nonzero, since a comparison with TRUE would miss it.
    return GetSmartDockingTheme() != 0 ? 3 : CKTVisualManagerVS2008::IsSmartDockingThemed();
}

// ---- toolbar and menu buttons ----

void CKTVisualManagerVS2010::FillButtonInterior(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state)
{
    if (IsNormalColorMode() && Vs2010OnMenuBar(button)) return;  // the border paints it
    CKTVisualManagerVS2008::FillButtonInterior(dc, button, rect, state);
}

// Handles pressed or highlighted menu buttons outside popup menus; everything else goes to the
// 2008 look. On the menu bar it paints both face and outline, because FillButtonInterior leaves
// those buttons bare. On other bars it steps in only while the button's popup is open, and then
// fills the joined rect without an outline.
void CKTVisualManagerVS2010::DrawButtonBorder(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state)
{
    const bool menuButton = button.kind == CKTLookButtonState::kToolbarMenuButton &&
                            !KTIsWindowOfClass(button.bar, "CKTPopupMenuBar");
    if (dc == nullptr || !IsNormalColorMode() || !menuButton || (state != kButtonPressed && state != kButtonHighlighted)) {
        CKTVisualManagerVS2008::DrawButtonBorder(dc, button, rect, state);
        return;
    }
    const bool open = button.IsDroppedMenuButton() && button.popupVisible;
    if (!Vs2010OnMenuBar(button)) {
        if (!open) {
            CKTVisualManagerVS2008::DrawButtonBorder(dc, button, rect, state);
            return;
        }
        CRect joined = rect;
        // The adjustment works on a copy, so the caller's rect keeps its size.
        AdjustMenuButtonRectForPopup(button, joined);
        // FillWithBrushColor recognises its brushes by address, so the member itself has to be
        // passed. The const_cast only fits the untyped parameter; the button is read there through
        // a const pointer.
        FillWithBrushColor(dc, joined, &m_brHighlightPressed, const_cast<CKTLookButtonState*>(&button));
        return;
    }
    CRect face = rect;
    // The face reaches out to the popup only when the button is open and the connect option is on.
    // Otherwise it shrinks by one pixel on all sides.
    if (m_bConnectMenuToButton && open)
        Vs2010JoinToPopup(face, button.dropDirection);
    else
        face.DeflateRect(1, 1);
    CRgn clip;
    // A region leaves out its right and bottom edge, so one is added to each to keep the last
    // column and row of the face.
    clip.CreateRoundRectRgn(face.left, face.top, face.right + 1, face.bottom + 1, 3, 3);
    const int saved = dc->SaveDC();
    // RGN_AND keeps the clipping already in force and narrows it to the rounded shape; replacing
    // it could let the face paint outside the caller's clip.
    dc->SelectClipRgn(&clip, RGN_AND);
    if (!open)
        Vs2010TwoPartGradient(dc, face, m_clrHighlightGradientLight, m_clrHighlightGradientLight,
                        m_clrHighlightDnGradientDark, m_clrHighlightDnGradientDark);
    else if (ktlook::OnGlass())
        Vs2010Fill(dc, face, m_clrMenuBkgnd);
    else
        ktlook::FillWithBrush(dc, face, m_brMenuBkgnd);
    // The clip has to go before the outline is drawn, because the outline starts one pixel further
    // left and up than the clipped face. A closed button of (10,0,60,20) has the face (11,1,59,19)
    // and the outline (10,0,59,19).
    dc->RestoreDC(saved);
    face.left -= 1;
    face.top -= 1;
    Vs2010RoundedOutline(dc, face, open ? m_clrMenuBorder : m_clrHighlightBorder);
}

void CKTVisualManagerVS2010::FillMenuButtonInterior(CDC* dc, CRect rect, BOOL disabled)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2008::FillMenuButtonInterior(dc, rect, disabled);
        return;
    }
    // Two pixels stay free at the left and right, none at the top and bottom. The disabled flag is
    // read only by the 2008 look.
    rect.DeflateRect(2, 0);
    CRgn clip;
    clip.CreateRoundRectRgn(rect.left, rect.top, rect.right + 1, rect.bottom + 1, 3, 3);
    const int saved = dc->SaveDC();
    dc->SelectClipRgn(&clip, RGN_AND);
    Vs2010TwoPartGradient(dc, rect, m_clrDockCaptionActive, m_clrDockCaptionActiveLight, m_clrDockCaptionActiveBorder,
                    m_clrDockCaptionActiveBorder);
    dc->RestoreDC(saved);
    Vs2010RoundedOutline(dc, rect, m_clrHighlightBorder);
}

COLORREF CKTVisualManagerVS2010::GetToolbarButtonTextColor(const CKTLookButtonState& button, int state)
{
    if (!IsNormalColorMode() || button.kind == CKTLookButtonState::kOutlookButton)
        return CKTVisualManagerVS2008::GetToolbarButtonTextColor(button, state);
    // While customizing, a disabled button keeps the normal text colour. The state argument plays
    // no part in this look's choice.
    const bool disabled = button.customizing ? FALSE : button.IsDisabled();
    return disabled ? globalData.clrGrayText : globalData.clrBtnText;
}

// The brush works as a key: its address is compared with the highlight members, so a copy with the
// same colour would not be recognised. The untyped button must point to a CKTLookButtonState or be
// null, because the cast checks nothing.
void CKTVisualManagerVS2010::FillWithBrushColor(CDC* dc, CRect rect, CBrush* brush, void* button)
{
    const auto* state = static_cast<const CKTLookButtonState*>(button);
    const bool onPopupBar = state != nullptr && state->kind == CKTLookButtonState::kToolbarMenuButton &&
                            KTIsWindowOfClass(state->bar, "CKTPopupMenuBar");
    // A null button takes the 2008 fill. The themed control frames and the grid button faces pass
    // null and so depend on this branch.
    if (dc == nullptr || !IsNormalColorMode() || state == nullptr || onPopupBar) {
        CKTVisualManagerVS2008::FillWithBrushColor(dc, rect, brush, button);
        return;
    }
    if (brush == &m_brHighlight) {
        Vs2010TwoPartGradient(dc, rect, m_clrHighlightGradientLight, m_clrHighlightGradientLight,
                        m_clrHighlightDnGradientDark, m_clrHighlightDnGradientDark);
    } else if (brush == &m_brHighlightPressed || brush == &m_brHighlightChecked) {
        // On glass the plain colour that goes with the brush is used, since Vs2010Fill takes a
        // colour and not a brush.
        const COLORREF own = brush == &m_brHighlightPressed ? m_clrHighlightPressed : m_clrHighlightChecked;
        if (ktlook::OnGlass())
            Vs2010Fill(dc, rect, own);
        else
            ktlook::FillWithBrush(dc, rect, *brush);
    } else {
        CKTVisualManagerVS2005::FillWithBrushColor(dc, rect, brush, button);
    }
}
