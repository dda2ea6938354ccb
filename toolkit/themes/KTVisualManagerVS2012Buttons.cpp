// The 2012 studio look's toolbar button texts and the colours of buttons
// and controls: hyperlink buttons, check glyphs, accents on highlights and
// the code editor's colours.
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/docking/KTBaseControlBar.h"
#include "toolkit/docking/KTReBar.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/panes/KTOutlookBarPane.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace {

// Picks text colours, faces and borders for buttons from their state, the theme and the kind of
// bar they sit on. The painting methods share one state number: 0 regular, 1 pressed, 2
// highlighted. The interior fill tries the special cases in turn and leaves the rest to the XP
// look, and the border method skips own-drawn, tri-state Outlook and dark dialog bar buttons by
// the same tests, so a change to one set of tests usually needs the same change in the other.
// Other colour modes go to the 2010 look.
constexpr COLORREF kVs12NoGivenColor = 0xFF000000;

constexpr int kVs12Regular = 0, kVs12Pressed = 1, kVs12Highlighted = 2;
constexpr int kVs12ToolbarButtonPart = 1;
constexpr int kVs12AccentStrip = 5;

// The toolbar theme part's state of a button on a plain dialog bar.
int Vs12DialogBarThemeState(const CKTLookButtonState& button, int state)
{
    if (button.IsDisabled()) return 4;
    // Pressed counts only while the button is also highlighted. A button held down with the
    // pointer moved off it shows as checked or normal instead.
    if ((button.style & CKTLookButtonState::kPressed) != 0 && state == kVs12Highlighted) return 3;
    // For example, a checked button gives 6 under the pointer and 5 away from it; an unchecked one
    // gives 2 and 1.
    if (button.IsChecked()) return state == kVs12Highlighted ? 6 : 5;
    return state == kVs12Highlighted ? 2 : 1;
}

// A bar placed in a dialog that keeps the system's colours.
bool Vs12IsPlainDialogBar(CWnd* bar)
{
    // A null bar or one of another class fails the cast and counts as not plain.
    const auto* controlBar = dynamic_cast<const CKTBaseControlBar*>(bar);
    return controlBar != nullptr && controlBar->IsInDialog() && !controlBar->IsVisualManagerStyle();
}

}  // namespace

bool CKTVisualManagerVS2012::IsOnPlainRebar(CWnd* bar)
{
    if (bar == nullptr) return false;
    auto* rebar = dynamic_cast<CKTReBar*>(bar);
    // The parent is asked for only when the bar has a window, so a bar not yet created is judged
    // by its own class alone.
    if (rebar == nullptr && bar->GetSafeHwnd() != nullptr) rebar = dynamic_cast<CKTReBar*>(bar->GetParent());
    return rebar != nullptr && !rebar->m_bVisualManagerStyle;
}

COLORREF CKTVisualManagerVS2012::TextOnAccent() const { return m_bLightAccent ? RGB(10, 10, 10) : RGB(255, 255, 255); }

COLORREF CKTVisualManagerVS2012::GetToolbarButtonTextColor(const CKTLookButtonState& button, int state)
{
    using Button = CKTLookButtonState;
    // The blue theme uses this method for own-drawn buttons and takes the 2010 colours for the
    // others.
    if (!IsNormalColorMode() || (IsBlue() && !button.ownDrawn))
        return CKTVisualManagerVS2010::GetToolbarButtonTextColor(button, state);
    // While customizing, grey marks a button that is hidden, not one whose command is disabled.
    const bool disabled = button.customizing ? !button.visible : button.IsDisabled();
    if (button.kind == Button::kOutlookButton) {
        if (IsDark() && button.IsChecked() && !disabled) return m_bLightAccent ? m_clrAccentHilight : m_clrAccentText;
        return CKTVisualManagerVS2010::GetToolbarButtonTextColor(button, state);
    }
    // A regular button on a rebar without the look's style keeps the inherited text colour;
    // pressed, highlighted and dropped ones go on to the look's colours.
    if (state == 0 && !button.dropped && IsOnPlainRebar(button.bar))
        return CKTVisualManagerVS2010::GetToolbarButtonTextColor(button, 0);
    if (Vs12IsPlainDialogBar(button.bar)) return disabled ? globalData.clrGrayText : globalData.clrBtnText;
    if (button.ownDrawn) {
        if (disabled) return m_clrTextDisabled;
        if (state == 1) return IsDark() ? m_clrAccentHilight : m_clrAccentText;
        if (state == 2) return IsDark() ? m_clrAccentText : m_clrAccentLight;
        return globalData.clrBarText;
    }
    if (disabled) return m_clrTextDisabled;
    const bool openOnMenuBar = button.kind == Button::kToolbarMenuButton && KTIsWindowOfClass(button.bar, "CKTMenuBar");
    // An open menu button on a menu bar is coloured like a closed one, since its face takes the
    // menu's background. Dropped buttons elsewhere go straight to the colours at the end, as does
    // a button that is pressed but not checked.
    if (!button.dropped || openOnMenuBar) {
        if ((button.style & Button::kPressed) == 0) return globalData.clrBarText;
        if (button.IsChecked()) return m_clrAccentText;
    }
    if (m_bLightAccent) return RGB(10, 10, 10);
    return IsDark() ? globalData.clrBarText : globalData.clrBarHilite;
}

COLORREF CKTVisualManagerVS2012::GetAccentHighlightColor(COLORREF background)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::GetAccentHighlightColor(background);
    // Without a given background the theme decides whether the accent must be lightened; with one,
    // the darkness of that colour decides.
    const bool dark = background == kVs12NoGivenColor ? IsDark() : CKTDrawManager::IsDarkColor(background) != FALSE;
    const COLORREF accent = AccentOrText();
    return dark ? CKTDrawManager::LightenColor(accent, 0.5, FALSE) : accent;
}

COLORREF CKTVisualManagerVS2012::GetDisabledTextColor()
{
    return IsNormalColorMode() ? m_clrTextDisabled : CKTVisualManagerVS2010::GetDisabledTextColor();
}

COLORREF CKTVisualManagerVS2012::GetLightTextColor()
{
    return IsNormalColorMode() ? m_clrGrayText : CKTVisualManagerVS2010::GetLightTextColor();
}

COLORREF CKTVisualManagerVS2012::GetButtonTextColor(CWnd* window, BOOL hot)
{
    const auto* button = dynamic_cast<const CKTButton*>(window);
    // A failed cast counts as own colours, so past the return below the button pointer is not
    // null.
    const bool ownColours = button == nullptr || !button->m_bVisualManagerStyle || button->m_bOnGlass;
    if (!IsNormalColorMode() || IsBlue() || ownColours) return CKTVisualManagerVS2010::GetButtonTextColor(window, hot);
    if (window->GetSafeHwnd() != nullptr && !window->IsWindowEnabled()) return m_clrTextDisabled;
    if (hot && button->IsPushed()) return m_clrHighlightText;
    if (hot) return m_clrAccentText;
    // In a light theme a light accent would be hard to read as text, so a darkened accent text
    // colour stands in for it.
    return m_bLightAccent && !IsDark() ? CKTDrawManager::DarkenColor(m_clrAccentText, 0.1, FALSE) : m_clrAccent;
}

BOOL CKTVisualManagerVS2012::IsButtonCheckFlat(CWnd* button, BOOL flag)
{
    if (!IsNormalColorMode() || !flag) return CKTVisualManagerVS2010::IsButtonCheckFlat(button, flag);
    // The value is a glyph shade passed through a BOOL, not a yes or no, so callers must not
    // compare it with TRUE.
    return IsDark() ? CMenuGlyphs::kDarkGray : CMenuGlyphs::kLightGray;
}

COLORREF CKTVisualManagerVS2012::GetCodeEditorColor(BOOL flag)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::GetCodeEditorColor(flag);
    switch (m_Style) {
    case VS2012_Dark: return flag ? RGB(254, 252, 200) : RGB(30, 30, 30);
    case VS2012_Blue: return flag ? RGB(255, 215, 0) : RGB(0, 0, 0);
    default: return flag ? RGB(208, 247, 255) : RGB(0, 37, 128);
    }
}

// ---- toolbar button faces and frames ----

BOOL CKTVisualManagerVS2012::IsOutlookPaneTriStateOn(CWnd* pane)
{
    return IsNormalColorMode() ? TRUE : CKTVisualManagerVS2010::IsOutlookPaneTriStateOn(pane);
}

bool CKTVisualManagerVS2012::IsTriStateOutlookButton(const CKTLookButtonState& button)
{
    if (button.kind != CKTLookButtonState::kOutlookButton) return false;
    auto* pane = dynamic_cast<CKTOutlookBarPane*>(button.bar);
    if (pane == nullptr) return false;
    const int option = pane->GetTriStateOption();
    // Option 1 turns the three-state look on outright, option 2 leaves it to the visual manager,
    // which says yes in normal colour mode, and other values keep it off.
    return option == 1 || (option == 2 && IsOutlookPaneTriStateOn(pane));
}

void CKTVisualManagerVS2012::FillButtonInterior(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state)
{
    if (!IsNormalColorMode()) {
        CKTVisualManagerVS2010::FillButtonInterior(dc, button, rect, state);
        return;
    }
    if (dc == nullptr || button.ownDrawn) return;
    // The order of the cases matters: the first that applies paints and returns, so a tri-state
    // Outlook button does not reach the dialog bar or blue tests.
    if (IsTriStateOutlookButton(button)) {
        FillOutlookButtonFace(dc, button, rect, state);
        return;
    }
    if (IsDark() && Vs12IsPlainDialogBar(button.bar)) {
        // In the regular state nothing is painted, and the bar's background shows through.
        if (state != kVs12Regular) FillDialogBarButton(dc, button, rect, state);
        return;
    }
    if (IsBlue() && state == kVs12Highlighted && button.IsChecked()) {
        dc->FillSolidRect(rect, CKTDrawManager::LightenColor(m_clrHighlight, 0.12, FALSE));
        return;
    }
    // This case does not return: it lays a base colour under the customize button, and the later
    // cases may still paint over it.
    if (button.customizeButton && state == kVs12Regular && m_clrBarBorderDark != COLORREF(-1))
        dc->FillSolidRect(rect, m_clrBarBorderDark);
    // Buttons inside popup menus are left out, so a menu item with an open submenu goes on to the
    // cases below.
    if (button.kind == CKTLookButtonState::kToolbarMenuButton && button.dropped &&
        !KTIsWindowOfClass(button.bar, "CKTPopupMenuBar")) {
        FillOpenMenuButton(dc, button, rect);
        return;
    }
    if (button.IsChecked() && state != kVs12Highlighted && !IsBlue() &&
        KTIsWindowOfClass(button.bar, "CKTOutlookBarToolBar")) {
        CRect face = rect;
        face.DeflateRect(1, 1);
        ktlook::FillWithBrush(dc, face, m_brHighlight);
        return;
    }
    CKTVisualManagerXP::FillButtonInterior(dc, button, rect, state);
}

void CKTVisualManagerVS2012::FillOutlookButtonFace(CDC* dc, const CKTLookButtonState& button, const CRect& rect,
                                                   int state)
{
    // The bar's own background serves as the face of a button that is neither checked nor touched.
    if (state == kVs12Regular && !button.IsChecked()) return;
    const bool highlighted = state == kVs12Highlighted;
    // Pressed shares the checked colour here; the blue theme replaces both with slightly darkened
    // highlights.
    COLORREF fill = highlighted ? m_clrHighlight : m_clrHighlightChecked;
    if (IsBlue()) fill = CKTDrawManager::DarkenColor(m_clrHighlight, highlighted ? 0.02 : 0.03, FALSE);
    dc->FillSolidRect(rect, fill);
    if (!button.IsChecked()) return;
    CRect strip = rect;
    // The accent strip marks the checked button along its left edge, and its width follows the
    // scaling of the bar's window.
    strip.right = strip.left + globalUtils.ScaleIntForWindow(kVs12AccentStrip, button.bar != nullptr ? button.bar->GetSafeHwnd() : nullptr);
    ktlook::FillWithBrush(dc, strip, m_brAccent);
}

void CKTVisualManagerVS2012::FillDialogBarButton(CDC* dc, const CKTLookButtonState& button, const CRect& rect,
                                                 int state)
{
    CKTWinThemes* themes = GetThemesForWindow(button.bar);
    // The bar's own theme set is preferred to the manager's shared handle. If the themed part
    // cannot be drawn, the framed rectangle below stands in.
    const HTHEME theme = themes != nullptr ? themes->hThemeToolbar : hThemeToolbar;
    if (DrawPart(themes, theme, dc, kVs12ToolbarButtonPart, Vs12DialogBarThemeState(button, state), rect)) return;
    const bool highlighted = state == kVs12Highlighted;
    CKTDrawManager(*dc).PaintFrameRect(rect, highlighted ? globalData.clrBtnLight : globalData.clrBtnFace,
                                       highlighted ? globalData.clrBtnShadow : globalData.clrBtnDkShadow);
}

void CKTVisualManagerVS2012::FillOpenMenuButton(CDC* dc, const CKTLookButtonState& button, const CRect& rect)
{
    const bool onMenuBar = KTIsWindowOfClass(button.bar, "CKTMenuBar");
    // Away from a menu bar, or with a popup that has system corners, the button is not joined to
    // its menu and gets a flat face, one pixel in at the left and right.
    if (!onMenuBar || button.popupSystemCorners) {
        CRect face = rect;
        face.DeflateRect(1, 0);
        if (ktlook::OnGlass())
            CKTDrawManager(*dc).PaintFrameRect(face, onMenuBar ? m_clrHighlight : m_clrHighlightPressed, COLORREF(-1));
        else
            ktlook::FillWithBrush(dc, face, onMenuBar ? m_brHighlight : m_brHighlightPressed);
        return;
    }
    CRect inside = rect;
    inside.DeflateRect(1, 1);
    // The inside is one pixel smaller than the button except on the side facing the popup. For a
    // button of 50 by 20 it is 1, 1, 49, 19; direction 1 moves the bottom to 20, so the fill
    // covers the border there and button and menu look like one shape.
    switch (button.dropDirection) {
    case 1: inside.bottom = rect.bottom; break;
    case 2: inside.top = rect.top; break;
    case 3: inside.right = rect.right; break;
    case 4: inside.left = rect.left; break;
    default:
        if (button.popupAdjoinsTop) inside.top = rect.top;
        break;
    }
    if (ktlook::OnGlass()) {
        CKTDrawManager draw(*dc);
        draw.PaintFrameRect(rect, COLORREF(-1), m_clrMenuBkgnd);
        draw.PaintFrameRect(inside, m_clrMenuBkgnd, COLORREF(-1));
        return;
    }
    // The frame goes first because the fill must then erase it on the open side; in the reverse
    // order a line would cut the button off from its menu.
    KTFrameRect(dc, rect, m_clrMenuBorder);
    ktlook::FillWithBrush(dc, inside, m_brMenuBkgnd);
}

void CKTVisualManagerVS2012::DrawButtonBorder(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state)
{
    if (!IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawButtonBorder(dc, button, rect, state);
        return;
    }
    if (dc == nullptr || button.ownDrawn || IsTriStateOutlookButton(button)) return;
    if (IsDark() && Vs12IsPlainDialogBar(button.bar)) return;
    if (IsBlue() && state != kVs12Regular && !button.dropped) {
        // The customize button gets no highlight border in the blue theme, and the return also
        // keeps it from the checked border below.
        if (!button.customizeButton) KTFrameRect(dc, rect, m_clrHighlightBorder);
        return;
    }
    if (!button.IsChecked()) return;
    // A disabled checked button has a neutral border, except while customizing, when buttons can
    // be edited whatever their command state.
    if (button.IsDisabled() && !button.customizing) KTFrameRect(dc, rect, globalData.clrBarShadow);
    else KTFrameRect(dc, rect, IsBlue() ? m_clrHighlightBorder : m_clrAccentHilight);
}

void CKTVisualManagerVS2012::FillMenuImageArea(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state)
{
    // In normal colour mode an image area is filled separately only for checked blue items with an
    // image. In other modes the call reaches the 2010 look through the interior method.
    const bool blueImage = IsBlue() && button.IsChecked() && button.hasImage && !button.customizeMenuButton;
    if (!IsNormalColorMode() || blueImage) FillButtonInterior(dc, button, rect, state);
}
