// The native-theme look: each operation draws its style class's part in a
// state chosen from the item's state, or paints as the flat look without it.
#include "toolkit/themes/KTWinXPVisualManager.h"

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/controls/KTSpinButtonCtrl.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/themes/KTPopupMenuLookQueries.h"

IMPLEMENT_DYNCREATE(CKTWinXPVisualManager, CKTVisualManagerXP)

BOOL CKTWinXPVisualManager::m_bThemedTabs = FALSE;
// FillButtonInterior hands this on for Outlook pane buttons: while it is TRUE, those in a dialog
// are filled with the light bar colour.
BOOL CKTWinXPVisualManager::m_bThemedDialogPages = TRUE;

namespace {

using ktlook::kNoColor;
constexpr int kFillColor = 3802, kTextColor = 3803, kEdgeLightColor = 3804;
constexpr int kEdgeHighlightColor = 3805, kEdgeShadowColor = 3806, kEdgeDkShadowColor = 3807, kLight3d = 1623;
// Values of the state argument of the drawing calls. They are neither theme state numbers nor the
// style bits such as Button::kPressed, which are tested separately.
constexpr int kPressed = 1, kHighlighted = 2;
constexpr int kGlyphArrowDown = 0;
constexpr UINT kPaneNoBorders = 0x100;

using Button = CKTLookButtonState;

// An Outlook button of a pane that reports its state: a plain fill in the bar
// face (the bar light on a themed dialog page) while checked or hot or
// pressed, a checked one with a strip of the accent colour at its left.
void FillOutlookPaneButton(CDC* dc, const Button& button, const CRect& rect, int state, BOOL themedDialogPages)
{
    if (dc == nullptr || (!button.IsChecked() && state != kPressed && state != kHighlighted)) return;
    const bool dialog = themedDialogPages && button.inDialog;
    dc->FillSolidRect(rect, dialog ? globalData.clrBarLight : globalData.clrBarFace);
    if (!button.IsChecked()) return;
    CRect strip = rect;
    // The 5 units are scaled for the bar's window, or for a null window if the button has no bar.
    strip.right = strip.left + globalUtils.ScaleIntForWindow(5, button.bar != nullptr ? button.bar->GetSafeHwnd() : nullptr);
    dc->FillSolidRect(strip, globalData.GetDwmColorizationColor());
}

}  // namespace

CKTWinXPVisualManager::CKTWinXPVisualManager(BOOL secondary) : CKTVisualManagerXP(secondary)
{
    m_bShadowHotImages = FALSE;
    m_nTasksPaneVertMargin = 12;
    m_nTasksPaneHorzMargin = 12;
    m_nTasksPaneGroupVertOffset = 15;
    m_nTasksPaneGroupCaptionHeight = 25;
    m_nTasksPaneGroupCaptionHorzOffset = 13;
    m_nTasksPaneGroupCaptionVertOffset = 7;
    m_nTasksPaneIconVertOffset = 12;
    m_nTasksPaneTaskVertSpacing = 5;
    m_nTasksPaneGroupTaskSpacing = 4;
    m_bTasksPaneCaptionShaded = TRUE;
    // Runs last because it opens the themes and reads their colours. It also decides
    // m_bShadowHotImages again, so the value set above does not outlast this call.
    CKTWinXPVisualManager::UpdateColors();
}

// The recoloured glyph variant goes back to its own colour with the look.
CKTWinXPVisualManager::~CKTWinXPVisualManager() { CMenuGlyphs::BuildVariant(CMenuGlyphs::kRecolored, kNoColor); }

BOOL CKTWinXPVisualManager::IsWindowsThemeLook() { return TRUE; }

// Themes are on while the button theme is open and the display has the colours for them.
BOOL CKTWinXPVisualManager::UsesSystemTheme() { return hThemeButton != nullptr && !IsLowColor(); }

// A colour button's drop-down part and border are the themed combo box's.
BOOL CKTWinXPVisualManager::DrawDropArrowButton(CDC* dc, CRect rect, BOOL disabled, BOOL pressed, BOOL highlighted)
{
    return DrawThemedComboDropButton(dc, rect, disabled, pressed, highlighted);
}

BOOL CKTWinXPVisualManager::DrawColorButtonBorder(CDC* dc, CRect rect, BOOL disabled, BOOL highlighted, BOOL pressed)
{
    return DrawThemedComboBorder(dc, rect, disabled, highlighted, pressed);
}

BOOL CKTWinXPVisualManager::FillThemedRebarBackground(CDC* dc, CWnd* bar, CRect rect)
{
    // The class name in the call is needed: an unqualified call would come straight back to this
    // override.
    return CKTWinXPThemeManager::FillThemedRebarBackground(dc, bar, rect);
}

CKTWinThemes* CKTWinXPVisualManager::Themes(CWnd* window)
{
    CKTWinThemes* themes = GetThemesForWindow(window);
    return themes != nullptr ? themes : this;
}

BOOL CKTWinXPVisualManager::DrawThemed(HTHEME theme, CDC* dc, int part, int state, const CRect& rect)
{
    // Unlike DrawPart, this answers TRUE only if the theme call itself succeeded. The handle may
    // come from a per-DPI set, while the function pointer is always this object's.
    if (theme == nullptr || pfnDrawThemeBackground == nullptr) return FALSE;
    return pfnDrawThemeBackground(theme, dc != nullptr ? dc->GetSafeHdc() : nullptr, part, state, &rect, nullptr) ==
           S_OK;
}

COLORREF CKTWinXPVisualManager::ThemeColor(HTHEME theme, int part, int state, int property, COLORREF preset)
{
    COLORREF color = preset;
    if (theme != nullptr && pfnGetThemeColor != nullptr && pfnGetThemeColor(theme, part, state, property, &color) != S_OK) {
        // A failed call may have touched the variable, so the preset is put back. A null handle or
        // an unbound call leaves the preset as it is.
        color = preset;
    }
    return color;
}

// ---- colours ----

void CKTWinXPVisualManager::UpdateColors()
{
    // The order matters. The flat look sets its colours first, the themes are reopened next, and
    // ReadBarColors then replaces what the theme knows, using the colours already present wherever
    // it has no answer.
    CKTVisualManagerXP::UpdateColors();
    m_bShadowHotImages = TRUE;
    ReopenThemes();
    // Hot glyphs (the caption buttons') take the system's hot-track colour.
    CMenuGlyphs::BuildVariant(CMenuGlyphs::kRecolored, globalData.clrHotLight);
    // Shadows under hot images belong to the look without a window theme only.
    if (hThemeWindow != nullptr) m_bShadowHotImages = FALSE;
    // Reset before either early exit, so that a theme without these colours cannot inherit those
    // of the one before.
    m_clrExplorerGroupFill = m_clrExplorerGroupText = kNoColor;
    if (pfnGetThemeColor == nullptr) return;
    ReadBarColors();
}

void CKTWinXPVisualManager::ReadBarColors()
{
    // The field is its own preset, so a property missing from the theme leaves the colour
    // unchanged.
    auto read = [&](HTHEME theme, int property, COLORREF& field) { field = ThemeColor(theme, 1, 0, property, field); };
    if (hThemeToolbar != nullptr) {
        const COLORREF face = ThemeColor(hThemeToolbar, 1, 0, kFillColor, 0);
        // With a preset of 0, a face of 0 means a theme with no fill colour or a black one. Black
        // is believable only in high contrast; otherwise reading stops here. No colour has changed
        // yet, so the brushes need no update either.
        if (face == 0 && !IsHighContrast()) return;
        globalData.clrBarFace = face;
        read(hThemeToolbar, kTextColor, globalData.clrBarText);
        read(hThemeToolbar, kLight3d, globalData.clrBarLight);
        read(hThemeToolbar, kEdgeHighlightColor, globalData.clrBarHilite);
        read(hThemeToolbar, kEdgeShadowColor, globalData.clrBarShadow);
        read(hThemeToolbar, kEdgeDkShadowColor, globalData.clrBarDkShadow);
    }
    if (hThemeButton != nullptr) {
        read(hThemeButton, kTextColor, globalData.clrBtnText);
        read(hThemeButton, kFillColor, globalData.clrBtnFace);
        read(hThemeButton, kEdgeLightColor, globalData.clrBtnLight);
        read(hThemeButton, kEdgeHighlightColor, globalData.clrBtnHilite);
        read(hThemeButton, kEdgeShadowColor, globalData.clrBtnShadow);
        read(hThemeButton, kEdgeDkShadowColor, globalData.clrBtnDkShadow);
    }
    if (hThemeExplorerBar != nullptr) {
        // Here a missing colour becomes kNoColor rather than an older value, so it can be told
        // apart from a real one.
        m_clrExplorerGroupFill = ThemeColor(hThemeExplorerBar, 5, 0, kFillColor, kNoColor);
        m_clrExplorerGroupText = ThemeColor(hThemeExplorerBar, 5, 0, kTextColor, kNoColor);
    }
    // Brushes and pens made from the bar and button colours follow them.
    globalData.UpdateBrushesAndPens();
}

void CKTWinXPVisualManager::DrawBarBorder(CDC* dc, CWnd* bar, CRect& rect)
{
    CKTVisualManager::DrawBarBorder(dc, bar, rect);
}

void CKTWinXPVisualManager::FillWithMenuSysBrush(CDC* dc, CRect rect)
{
    if (dc != nullptr) ::FillRect(dc->GetSafeHdc(), &rect, ::GetSysColorBrush(COLOR_MENU));
}

// ---- toolbar buttons ----

void CKTWinXPVisualManager::FillButtonInterior(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state)
{
    const HTHEME toolbar = Themes()->hThemeToolbar;
    const bool menuItem = button.kind == Button::kMenuItem;
    // Without a toolbar theme the flat look draws. With XP-style menus it also draws every kind
    // except plain toolbar buttons. DrawButtonBorder makes the same distinction, and the two
    // should change together.
    if (toolbar == nullptr || (m_bXPStyleMenus && button.kind != Button::kToolbarButton)) {
        CKTVisualManagerXP::FillButtonInterior(dc, button, rect, state);
        return;
    }
    // A menu item at rest has no background of its own, so nothing is drawn over the menu.
    if (menuItem && state != kPressed && state != kHighlighted) return;
    if (button.kind == Button::kOutlookButton && button.ownerPaneState) {
        FillOutlookPaneButton(dc, button, rect, state, m_bThemedDialogPages);
        return;
    }
    // The rectangle is the caller's, so this shrinking by 2 at top and bottom, like the one pixel
    // taken off below, is still in effect after the call.
    if (KTIsWindowOfClass(button.bar, "CKTOutlookBarToolBar")) rect.DeflateRect(0, 2);
    // The chain goes from strongest to weakest. Disabled gives 4; held down and highlighted gives
    // 3, even if checked; checked gives 6 when highlighted and 5 otherwise; not highlighted gives
    // 1. A highlighted menu button with its menu dropped looks pressed, 3, and what remains is the
    // hot state 2.
    int themeState = 2;
    if (button.IsDisabled()) {
        themeState = 4;
    } else if ((button.style & Button::kPressed) != 0 && state == kHighlighted) {
        themeState = 3;
    } else if (button.IsChecked()) {
        themeState = state == kHighlighted ? 6 : 5;
    } else if (state != kHighlighted) {
        themeState = 1;
    } else if (button.kind == Button::kToolbarMenuButton && button.dropped) {
        rect.bottom -= 1;
        themeState = 3;
    }
    DrawThemed(toolbar, dc, 1, themeState, rect);
}

void CKTWinXPVisualManager::DrawButtonBorder(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state)
{
    // The themed part drawn by FillButtonInterior brings its own edge, so a border is added only
    // where the flat look made the fill.
    if (hThemeToolbar == nullptr || (m_bXPStyleMenus && button.kind != Button::kToolbarButton)) {
        CKTVisualManagerXP::DrawButtonBorder(dc, button, rect, state);
    }
}

void CKTWinXPVisualManager::DrawButtonBorder(CDC* dc, CRect rect, int state, BOOL outlookButton)
{
    if (hThemeToolbar == nullptr) CKTVisualManagerXP::DrawButtonBorder(dc, rect, state, outlookButton);
}

void CKTWinXPVisualManager::DrawMenuButtonSplitLine(CDC* dc, CKTMenuButtonLookQueries* button, CRect strip,
                                                    int state, BOOL vertical)
{
    const HTHEME toolbar = Themes()->hThemeToolbar;
    if (toolbar == nullptr) {
        CKTVisualManagerXP::DrawMenuButtonSplitLine(dc, button, strip, state, vertical);
        return;
    }
    // The divider is drawn 2 pixels larger than the strip on every side. The part is 5 for a
    // vertical strip and 6 for a horizontal one.
    strip.InflateRect(2, 2);
    DrawThemed(toolbar, dc, vertical ? 5 : 6, 0, strip);
}

COLORREF CKTWinXPVisualManager::GetToolbarButtonTextColor(const CKTLookButtonState& button, int state)
{
    if (hThemeToolbar == nullptr) return CKTVisualManagerXP::GetToolbarButtonTextColor(button, state);
    // Every toolbar button of the toolkit declines the themed text colour.
    return button.IsDisabled() ? globalData.clrGrayText : globalData.clrBarText;
}

// ---- popup menus ----

COLORREF CKTWinXPVisualManager::DrawMenuHotItem(CDC* dc, CRect rect, BOOL disabled)
{
    // Serves two purposes: it paints the hot item and returns the text colour to go with it. With
    // a null dc it only answers the colour, which is how GetMenuItemTextColor uses it.
    CKTWinThemes* themes = Themes();
    // On Windows 11 the hot item borrows the toolbar button's hot state, and the menu theme is
    // used only if the toolbar theme is not open. With neither open the answer is 0, which is
    // black.
    if (globalData.bIsWindows11 && themes->hThemeToolbar != nullptr) {
        if (dc != nullptr) DrawThemed(themes->hThemeToolbar, dc, 1, 2, rect);
        return ThemeColor(themes->hThemeToolbar, 1, disabled ? 4 : 2, kTextColor);
    }
    if (themes->hThemeMenu != nullptr) {
        if (dc != nullptr) DrawThemed(themes->hThemeMenu, dc, 14, disabled ? 4 : 2, rect);
        return ThemeColor(themes->hThemeMenu, 14, disabled ? 4 : 2, kTextColor);
    }
    return 0;
}

void CKTWinXPVisualManager::FillMenuButtonInterior(CDC* dc, CRect rect, BOOL disabled)
{
    // There are three outcomes: the flat look without a window theme or with XP-style menus, the
    // themed hot item when the menu theme is open, and otherwise the basic look of
    // CKTVisualManager. GetMenuItemTextColor sorts the cases likewise, so text and background
    // match.
    if (hThemeWindow == nullptr || m_bXPStyleMenus) {
        CKTVisualManagerXP::FillMenuButtonInterior(dc, rect, disabled);
        return;
    }
    if (hThemeMenu != nullptr) {
        DrawMenuHotItem(dc, rect, FALSE);
        return;
    }
    CKTVisualManager::FillMenuButtonInterior(dc, rect, disabled);
}

COLORREF CKTWinXPVisualManager::GetMenuItemTextColor(BOOL disabled)
{
    if (hThemeMenu != nullptr && !m_bXPStyleMenus) return DrawMenuHotItem(nullptr, CRect(), disabled);
    if (hThemeWindow != nullptr && !m_bXPStyleMenus) {
        return CKTVisualManager::GetMenuItemTextColorByState(nullptr, TRUE, disabled);
    }
    return CKTVisualManagerXP::GetMenuItemTextColor(disabled);
}

void CKTWinXPVisualManager::DrawMenuResizeBar(CDC* dc, CRect rect, int flags)
{
    if (dc == nullptr) return;
    // The face has to be filled first, since the gripper is drawn on top of it. The outline in the
    // menu face colour goes last, around the finished bar.
    CKTVisualManagerXP::FillWithBrushColor(dc, rect, &m_brToolbarFace, nullptr);
    DrawMenuResizeGripper(dc, rect, flags, globalData.clrBarDkShadow);
    dc->Draw3dRect(rect, m_clrMenuFace, m_clrMenuFace);
}

void CKTWinXPVisualManager::DrawMenuBorder(CDC* dc, CWnd* menu, CRect rect)
{
    // From here on the flat look draws the border, because there is no window theme or the menus
    // are XP-style.
    if (hThemeWindow != nullptr && !m_bXPStyleMenus) {
        CKTVisualManager::DrawMenuBorder(dc, menu, rect);
        return;
    }
    // Under the window style only menu-bar popups join their button; torn-off popups never do.
    const CKTPopupMenuLookQueries* queries = CKTPopupMenuLookQueries::Of(menu);
    // The flag is changed only for the length of the base call and then restored, because other
    // drawing relies on the field's lasting value.
    const BOOL connect = m_bConnectMenuToButton;
    // A window without popup queries counts as joined. A torn-off popup is not joined, and with a
    // window theme open neither is one opened from somewhere other than the menu bar.
    m_bConnectMenuToButton = queries == nullptr ||
                             (!queries->IsTornOff() && (hThemeWindow == nullptr || queries->IsOpenedFromMenuBar()));
    CKTVisualManagerXP::DrawMenuBorder(dc, menu, rect);
    m_bConnectMenuToButton = connect;
}

void CKTWinXPVisualManager::FillMenuImageColumn(CDC* dc, CRect& rect)
{
    if (hThemeWindow == nullptr || m_bXPStyleMenus) {
        CKTVisualManagerXP::FillMenuImageColumn(dc, rect);
        return;
    }
    rect.left -= 1;
    // The column is as wide as an image plus two separators and 2 pixels, counted from the left
    // edge moved out by one. With a left of 3, an image of 16 and a separator of 2, it runs from 2
    // to 24.
    rect.right = rect.left + KTMenuImageWidth() + 2 * GetSeparatorWidth() + 2;
    // The caller's rectangle is already adjusted at this point, so a call with a null dc still
    // measures the column.
    if (dc == nullptr) return;
    CKTDrawManager draw(*dc);
    draw.LightenRectPixels(rect, 94);
}

COLORREF CKTWinXPVisualManager::FillCustomizeListItem(CDC* dc, CRect rect, BOOL selected)
{
    if (hThemeWindow == nullptr || m_bXPStyleMenus) return CKTVisualManagerXP::FillCustomizeListItem(dc, rect, selected);
    // With a null dc only the text colour is answered, the same one a painting call would return.
    if (dc == nullptr) return selected ? globalData.clrTextHilite : globalData.clrMenuText;
    ::FillRect(dc->GetSafeHdc(), &rect, ::GetSysColorBrush(COLOR_MENU));
    if (!selected) return globalData.clrMenuText;
    ::FillRect(dc->GetSafeHdc(), &rect, globalData.brHilite);
    // The outline goes over both fills, so a selected item has an edge in the menu text colour
    // around the highlight.
    dc->Draw3dRect(rect, globalData.clrMenuText, globalData.clrMenuText);
    return globalData.clrTextHilite;
}

void CKTWinXPVisualManager::DrawMenuSystemButton(CDC* dc, CRect rect, UINT command, UINT style, BOOL hot)
{
    const HTHEME window = Themes()->hThemeWindow;
    if (window == nullptr) {
        CKTVisualManagerXP::DrawMenuSystemButton(dc, rect, command, style, hot);
        return;
    }
    // The command picks the part: 16 for minimize, 20 for close, 22 for restore. Another command
    // draws nothing, not even the flat look.
    int part = 0;
    switch (command) {
    case SC_MINIMIZE: part = 16; break;
    case SC_CLOSE: part = 20; break;
    case SC_RESTORE: part = 22; break;
    default: return;
    }
    int state = 1;
    if ((style & Button::kDisabled) != 0) state = 4;
    else if (hot) state = (style & Button::kPressed) != 0 ? 3 : 2;
    DrawThemed(window, dc, part, state, rect);
}

COLORREF CKTWinXPVisualManager::GetMenuBackgroundColor() { return ::GetSysColor(COLOR_MENU); }
BOOL CKTWinXPVisualManager::IsMenuImageMarginShown() { return m_bXPStyleMenus || hThemeMenu != nullptr; }
BOOL CKTWinXPVisualManager::IsMenuShadowInside() { return !m_bXPStyleMenus; }
BOOL CKTWinXPVisualManager::IsMenuJoinedToButton() { return m_bXPStyleMenus; }

// ---- controls ----

void CKTWinXPVisualManager::DrawComboDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL pressed, BOOL hot,
                                                CWnd* button)
{
    CKTWinThemes* themes = Themes();
    // High contrast goes to the flat look even when the theme is open.
    if (themes->hThemeComboBox == nullptr || IsHighContrast()) {
        CKTVisualManagerXP::DrawComboDropButton(dc, rect, disabled, pressed, hot, button);
        return;
    }
    const int state = disabled ? 4 : pressed ? 3 : hot ? 2 : 1;
    // The combo box part is used only above a height of 13. A lower button, 13 included, is drawn
    // as a themed push button with the toolkit's own arrow on it. The state numbers 1 to 4 serve
    // both parts.
    if (rect.Height() > 13) {
        DrawThemed(themes->hThemeComboBox, dc, 1, state, rect);
        return;
    }
    if (themes->hThemeButton == nullptr) {
        CKTVisualManagerXP::DrawComboDropButton(dc, rect, disabled, pressed, hot, button);
        return;
    }
    DrawThemed(themes->hThemeButton, dc, 1, state, rect);
    // The arrow is not part of the push button, so its colour is chosen here: a fixed grey when
    // disabled, otherwise one suited to the button face.
    const COLORREF glyph = disabled ? RGB(192, 192, 192) : KTGlyphColorFor(globalData.clrBtnFace);
    DrawMenuGlyph(dc, rect, kGlyphArrowDown, glyph);
}

void CKTWinXPVisualManager::DrawComboBoxBorder(CDC* dc, CRect rect, BOOL disabled, BOOL hot, BOOL pressed)
{
    if (hThemeWindow == nullptr || IsHighContrast()) {
        CKTVisualManagerXP::DrawComboBoxBorder(dc, rect, disabled, hot, pressed);
        return;
    }
    if (dc == nullptr) return;
    // Pressed and hot share the highlight colour; at rest the frame takes the bar shadow colour.
    // It is drawn one pixel inside the rectangle.
    const COLORREF color = pressed || hot ? globalData.clrHilite : globalData.clrBarShadow;
    rect.DeflateRect(1, 1);
    KTFrameRect(dc, rect, color);
}

void CKTWinXPVisualManager::DrawSpinButton(CDC* dc, CRect rect, int state, BOOL horizontal, CWnd* window)
{
    // The state holds separate bits for the two arrows and one shared disabled bit, so one arrow
    // can be pressed while the other is at rest.
    constexpr int kFirstPressed = 1, kSecondPressed = 2, kFirstHot = 4, kSecondHot = 8, kDisabled = 0x10;
    const HTHEME spin = Themes(window)->hThemeSpin;
    // The length along the direction of the two arrows decides: below 17 the halves would be too
    // small, and the flat look takes over.
    const int length = horizontal ? rect.Width() : rect.Height();
    // The spin of a ribbon spin edit keeps the flat look's arrows.
    const auto* control = dynamic_cast<const CKTSpinButtonCtrl*>(window);
    if (spin == nullptr || length < 17 || (control != nullptr && control->IsRibbonSpin())) {
        CKTVisualManagerXP::DrawSpinButton(dc, rect, state, horizontal, window);
        return;
    }
    CRect first = rect, second = rect;
    if (horizontal) {
        // The first arrow is the right half when horizontal and the top half when vertical. For a
        // left of 0 and a width of 21 the split is at 10, so the second half gets 10 pixels and
        // the first 11, with no gap between them.
        first.left = rect.left + rect.Width() / 2;
        second.right = first.left;
    } else {
        first.bottom = rect.top + rect.Height() / 2;
        second.top = first.bottom;
    }
    // Disabled overrides both arrows, and pressed outranks hot. A state of 5, first pressed and
    // first hot, gives 3 for the first arrow and 1 for the second.
    auto stateOf = [&](int pressedBit, int hotBit) {
        if (state & kDisabled) return 4;
        if (state & pressedBit) return 3;
        return (state & hotBit) ? 2 : 1;
    };
    DrawThemed(spin, dc, horizontal ? 3 : 1, stateOf(kFirstPressed, kFirstHot), first);
    DrawThemed(spin, dc, horizontal ? 4 : 2, stateOf(kSecondPressed, kSecondHot), second);
}

void CKTWinXPVisualManager::DrawStatusBarPaneBorder(CDC* dc, CWnd* bar, CRect rect, UINT id, UINT style)
{
    const HTHEME status = Themes(bar)->hThemeStatus;
    if (status == nullptr) {
        CKTVisualManagerXP::DrawStatusBarPaneBorder(dc, bar, rect, id, style);
        return;
    }
    // A pane whose style has the no-borders bit is left alone; it does not fall back to the flat
    // look's border.
    if ((style & kPaneNoBorders) == 0) DrawThemed(status, dc, 1, 0, rect);
}

void CKTWinXPVisualManager::DrawCheckBox(CDC* dc, CRect rect, int state, BOOL focused, BOOL highlighted,
                                         BOOL enabled)
{
    // The themed call orders its arguments differently and has no focus argument, so focus matters
    // only to the fallback. No pressed flag reaches this operation, hence the FALSE.
    if (DrawThemedCheckBox(dc, rect, highlighted, state, enabled, FALSE)) return;
    CKTVisualManager::DrawCheckBox(dc, rect, state, focused, highlighted, enabled);
}

void CKTWinXPVisualManager::DrawRadioButton(CDC* dc, CRect rect, BOOL checked, BOOL hot, BOOL pressed, BOOL enabled)
{
    // The themed call takes hot before checked and enabled before pressed, the reverse of this
    // signature. These are all BOOL, so the compiler would not notice a mix-up.
    if (DrawThemedRadioButton(dc, rect, hot, checked, enabled, pressed)) return;
    CKTVisualManager::DrawRadioButton(dc, rect, checked, hot, pressed, enabled);
}

BOOL CKTWinXPVisualManager::IsComboBoxThemed() { return hThemeMenu != nullptr && !IsLowColor(); }

BOOL CKTWinXPVisualManager::DrawNativeComboDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL pressed, BOOL hot)
{
    return DrawThemedComboDropButton(dc, rect, disabled, pressed, hot);
}

BOOL CKTWinXPVisualManager::DrawNativeComboBorder(CDC* dc, CRect rect, BOOL disabled, BOOL hot, BOOL pressed)
{
    return DrawThemedComboBorder(dc, rect, disabled, hot, pressed);
}
