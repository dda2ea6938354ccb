// The 2005 studio look's construction, its switches in the docking classes
// and its colour model on top of the gradient look's.
#include "toolkit/themes/KTVisualManagerVS2005.h"

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTAutoHideButton.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTTabbedControlBar.h"
#include "toolkit/themes/KTLookDrawing.h"

// Builds the 2005 studio look on the gradient look: the constructor sets tab and menu options,
// switches docking to its own behaviour and computes the colours, and the destructor puts the
// docking settings back. UpdateColors lets the base class work first, then adjusts its results for
// the desktop's colour scheme and rebuilds the brushes and pens made from them. It can run again
// at any time the colours change, while the remaining methods give fixed answers or choose between
// the two base looks.
IMPLEMENT_DYNCREATE(CKTVisualManagerVS2005, CKTVisualManager2003)

BOOL CKTVisualManagerVS2005::m_bRoundedAutohideButtons = FALSE;

namespace {

using ktlook::kNoColor;
constexpr int kSchemeBlue = 1, kSchemeOlive = 2, kSchemeSilver = 3;
constexpr int kComboBorderPart = 5, kBorderColorProperty = 3801;
constexpr int kSysHighlight = 13, kSysGradientActiveCaption = 27;
constexpr int kSysWindow = 5;

COLORREF Mix(COLORREF a, COLORREF b, double factor, int weightA, int weightB)
{
    return CKTDrawManager::MixColorsHsv(a, b, factor, weightA, weightB);
}

COLORREF Scale(COLORREF color, int percent) { return CKTDrawManager::ScaleColorPercent(color, percent); }

// The old object is deleted first, so a brush member can be rebuilt on every colour update without
// leaving its former handle behind.
void Recreate(CBrush& brush, COLORREF color)
{
    brush.DeleteObject();
    brush.CreateSolidBrush(color);
}

void Recreate(CPen& pen, COLORREF color)
{
    pen.DeleteObject();
    pen.CreatePen(PS_SOLID, 1, color);
}

}  // namespace

CKTVisualManagerVS2005::CKTVisualManagerVS2005(BOOL secondary) : CKTVisualManager2003(secondary)
{
    m_bTabsOption1 = TRUE;  // every tab's interior is filled
    m_bTabsOption2 = FALSE;  // 3-D tabs without the inner highlight lines
    m_bDrawLastTabLine = FALSE;
    m_bFrameCheckedMenuItems = TRUE;
    // The docking switches are shared by the whole program, so a secondary manager leaves them
    // alone and changes only its own members.
    if (!secondary) {
        m_savedSwitches.captionMenuButton = CKTDockingControlBar::s_positionMenuEnabled;
        m_savedSwitches.iconOnlyWhenInactive = CKTAutoHideButton::IconOnlyWhenInactive;
        m_savedSwitches.dockingMode = CKTDockManager::GetDockingMode();
        m_savedSwitches.smartTheme = CKTDockManager::GetSmartTheme();
        // Tells the destructor that saved values exist. They must be read before the assignments
        // below overwrite them.
        m_bChangedSwitches = true;
        CKTDockingControlBar::s_positionMenuEnabled = TRUE;
        CKTAutoHideButton::IconOnlyWhenInactive = 0;
        s_bDockingMenuButton = TRUE;
        s_bAutoHideLabels = FALSE;
        CKTDockManager::SetDockingMode(kDockModeSmart, 0);
    }
    // Naming the class makes plain that this version runs; a virtual call in a constructor would
    // not reach a derived class either. It comes after the options are set.
    CKTVisualManagerVS2005::UpdateColors();
}

CKTVisualManagerVS2005::~CKTVisualManagerVS2005()
{
    // Only the manager that changed the switches puts them back, so destroying a secondary one
    // does not disturb the look in use.
    if (m_bChangedSwitches) {
        CKTDockingControlBar::s_positionMenuEnabled = m_savedSwitches.captionMenuButton;
        CKTAutoHideButton::IconOnlyWhenInactive = m_savedSwitches.iconOnlyWhenInactive;
        // The theme is set only with smart docking; the saved mode follows it.
        CKTDockManager::SetDockingMode(kDockModeSmart, m_savedSwitches.smartTheme);
        CKTDockManager::SetDockingMode(m_savedSwitches.dockingMode, m_savedSwitches.smartTheme);
        s_bDockingMenuButton = FALSE;
        s_bAutoHideLabels = TRUE;
    }
}

// Gradients need more than 256 colours and no high contrast. Several colour adjustments and the
// docking tab border depend on this answer.
bool CKTVisualManagerVS2005::CanDrawGradients()
{
    return globalData.nBitsPerPixel > 8 && !globalData.bIsBlackHighContrast && !globalData.bIsWhiteHighContrast;
}

void CKTVisualManagerVS2005::UpdateColors()
{
    // The flag is switched off for a while below so that the base class computes without scheme
    // colours. Its real value is kept here, and both ways out must restore it.
    const BOOL schemeColors = m_bUseSchemeColors;
    m_clrPressedBorder = kNoColor;
    // The theme handles are reopened before anything is read from them, because both the scheme
    // and the combo box border depend on the current theme.
    ReopenThemes();
    m_nWinXPColorScheme = GetStandardWindowsTheme();
    // Only the silver scheme keeps the gradient look's scheme colours.
    if (m_nWinXPColorScheme != kSchemeSilver) m_bUseSchemeColors = FALSE;
    CKTVisualManager2003::UpdateColors();
    // If scheme colours were not wanted to begin with, the base class's results stand and none of
    // this look's adjustments apply.
    if (!schemeColors) {
        m_bUseSchemeColors = schemeColors;
        return;
    }
    // Starting values for when gradients cannot be drawn; otherwise both are replaced below.
    COLORREF droppedDown = m_clrToolbarFace;
    COLORREF checkedFill = m_clrHighlightPressed;
    m_clrThemeTabBorder = kNoColor;
    COLORREF border = 0;
    // The border colour stays kNoColor if there is no combo box theme, no function to ask or no
    // successful answer.
    if (hThemeComboBox != nullptr && pfnGetThemeColor != nullptr &&
        pfnGetThemeColor(hThemeComboBox, kComboBorderPart, 0, kBorderColorProperty, &border) == S_OK) {
        m_clrThemeTabBorder = border;
    }
    if (CanDrawGradients()) {
        // Has to come first, because the dock area and disabled image colours below are made from
        // the toolbar gradient it changes.
        AdjustSchemeColors();
        droppedDown = Scale(m_clrToolbarFace, 107);
        checkedFill = GetThemeSysColor(kSysHighlight);
        if (m_nWinXPColorScheme == kSchemeBlue || m_nWinXPColorScheme == kSchemeOlive) {
            m_clrDockAreaLight = Scale(m_clrToolbarGradientLight, 95);
            m_clrDockAreaDark = Scale(m_clrDockAreaDark, 97);
        }
        m_clrDisabledImageTint = Mix(m_clrToolbarGradientDark, m_clrToolbarGradientLight, 0.92, 1, 2);
        m_clrPressedBorder = Mix(m_clrHighlightBorder, globalData.clrBarDkShadow, 0.8, 1, 2);
    }
    Recreate(m_brMenuButtonDroppedDown, droppedDown);
    Recreate(m_brMenuItemCheckedFill, checkedFill);
    // Without a theme border colour the pen is left empty, so a pen from an earlier theme is not
    // used again.
    m_penThemeTabBorder.DeleteObject();
    if (m_clrThemeTabBorder != kNoColor) m_penThemeTabBorder.CreatePen(PS_SOLID, 1, m_clrThemeTabBorder);
    m_bUseSchemeColors = schemeColors;
    m_clrInactiveTabText = globalData.clrBtnDkShadow;
    if (CanDrawGradients()) Recreate(m_penSeparator, Scale(globalData.clrBarFace, 84));
}

void CKTVisualManagerVS2005::AdjustSchemeColors()
{
    const int scheme = m_nWinXPColorScheme;
    // Mixed from the dark colour before the blue scheme darkens it further down; the other order
    // would give a different light colour.
    m_clrCustomizeButtonLight = Mix(m_clrCustomizeButtonDark, globalData.clrBarFace, 1.5, 1, 1);
    // Blue and olive get a darker end and a new light end derived from the scheme's base colour.
    // Silver and unknown schemes have their light end mixed only when the scheme is not a standard
    // one.
    if (scheme == kSchemeBlue || scheme == kSchemeOlive) {
        m_clrToolbarGradientDark = Scale(m_clrToolbarGradientDark, 83);
        m_clrToolbarGradientLight = Mix(GetSchemeBaseColor(), GetThemeSysColor(kSysWindow), 1.0, 3, 2);
    } else if (!m_bStandardColorScheme) {
        m_clrToolbarGradientLight = Mix(m_clrToolbarGradientLight, globalData.clrBarHilite, 1.05, 1, 1);
    }
    switch (scheme) {
    case kSchemeBlue:
        m_clrCustomizeButtonDark = Scale(m_clrCustomizeButtonDark, 90);
        m_clrCustomizeButtonLight = Scale(m_clrCustomizeButtonLight, 115);
        m_clrToolbarBottomLine = Scale(m_clrToolbarBottomLine, 85);
        break;
    case kSchemeOlive:
        AdjustHighlightForOlive();
        break;
    case kSchemeSilver:
        break;
    // With an unknown scheme the toolbar's bottom line takes the dark end of the gradient, so the
    // two match.
    default:
        m_clrToolbarBottomLine = m_clrToolbarGradientDark;
        break;
    }
}

// Derives olive's highlights from system colours instead of the base look's. The bottom line is
// scaled first, since the customize button's dark colour copies the result.
void CKTVisualManagerVS2005::AdjustHighlightForOlive()
{
    m_clrToolbarBottomLine = Scale(m_clrToolbarBottomLine, 110);
    m_clrCustomizeButtonDark = m_clrToolbarBottomLine;
    m_clrCustomizeButtonLight = Scale(m_clrCustomizeButtonLight, 120);
    m_clrHighlightPressed = globalData.clrHilite;
    m_clrHighlight = Scale(globalData.clrHilite, 124);
    m_clrHighlightChecked = Scale(GetThemeSysColor(kSysGradientActiveCaption), 98);
    // The brushes hold their colour from creation, so they must be rebuilt whenever the matching
    // colour members change.
    Recreate(m_brHighlight, m_clrHighlight);
    Recreate(m_brHighlightPressed, m_clrHighlightPressed);
    Recreate(m_brHighlightChecked, m_clrHighlightChecked);
    // The highlight gradient runs from the checked colour to the same colour at 120 percent, so
    // the checked colour must be final by now.
    m_clrHighlightGradientDark = m_clrHighlightChecked;
    m_clrHighlightGradientLight = Scale(m_clrHighlightChecked, 120);
}

// ---- answers ----

int CKTVisualManagerVS2005::GetDockingCaptionExtraHeight() { return -2; }
BOOL CKTVisualManagerVS2005::IsOutlookCaptionBordered() { return FALSE; }
int CKTVisualManagerVS2005::GetMDITabsStyle() { return 1; }
BOOL CKTVisualManagerVS2005::HasSlantedAutoHideButtons() { return FALSE; }

// Gives -1 when gradients cannot be drawn, no border for tab style 6, and 3 for other styles.
int CKTVisualManagerVS2005::GetDockingTabsBorderSize()
{
    if (!CanDrawGradients()) return -1;
    return CKTTabbedControlBar::s_tabStyle == 6 ? 0 : 3;
}

// With scheme colours off, the gradient look is bypassed and the XP look answers directly.
COLORREF CKTVisualManagerVS2005::GetGridItemBorderColor(CWnd* grid, BOOL ownColors)
{
    if (m_bUseSchemeColors) return CKTVisualManager2003::GetGridItemBorderColor(grid, ownColors);
    return CKTVisualManagerXP::GetGridItemBorderColor(grid, ownColors);
}

// Takes the XP look's defaults and passes over the gradient look; the grid itself plays no part.
BOOL CKTVisualManagerVS2005::GetGridDefaultColors(CKTGridColorData& colors, CWnd* /*grid*/)
{
    return CKTVisualManagerXP::GetGridDefaultColors(colors);
}

int CKTVisualManagerVS2005::GetToolbarExtraSpacing() { return -2; }
