// The gradient look's colour model: the desktop scheme, the global bar
// colours it implies, and the gradient pairs every drawing operation reads.
#include "toolkit/themes/KTVisualManager2003.h"

#include <cmath>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/CWnd.h"

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTLookDrawing.h"

// Derives the colours, pens and brushes of a gradient look from the active Windows theme, and
// paints gradients where the base class would use a flat brush. UpdateColors drives the work: it
// settles the scheme number, writes bar colours into the shared globalData, lets the base class
// update, then builds gradient, highlight and task pane colours, with later steps reading the
// results of earlier ones. Basic colour modes and desktops outside the three known schemes take
// simpler branches. FillWithBrushColor later turns the stored pairs into painting and hands
// anything it has no pair for back to the base class.
IMPLEMENT_DYNCREATE(CKTVisualManager2003, CKTVisualManagerXP)

BOOL CKTVisualManager2003::m_bAlwaysQueryColorScheme = TRUE;
BOOL CKTVisualManager2003::m_bUseSchemeColors = TRUE;
BOOL CKTVisualManager2003::m_bThemedStatusBar = TRUE;

namespace {

using ktlook::kNoColor;
// The high byte is set, which RGB() never produces, so this marker cannot collide with a real
// colour, black included.
constexpr COLORREF kDefaultColor = 0xFF000000;
constexpr int kBorderColor = 3801, kFillColor = 3802, kGradientColor1 = 3810, kGradientColor2 = 3811;
constexpr int kFillColorHint = 3821, kBorderColorHint = 3822, kAccentColorHint = 3823;
constexpr int kSchemeBlue = 1, kSchemeOlive = 2, kSchemeSilver = 3;
constexpr int kSysWindow = 5, kSysFace = 15, kSysShadow = 16, kSysHilite = 20, kSysDkShadow = 21, kSysLight = 22;
constexpr int kSysMenuHilite = 29;

COLORREF Mix(COLORREF a, COLORREF b, double factor, int weightA, int weightB)
{
    return CKTDrawManager::MixColorsHsv(a, b, factor, weightA, weightB);
}

COLORREF Scale(COLORREF color, int percent) { return CKTDrawManager::ScaleColorPercent(color, percent); }

// The old GDI object must go first: the wrapper holds one handle, and creating over a live one
// would leak it. The wrapper object itself stays at the same address, which FillWithBrushColor
// depends on when it compares brush pointers.
void Recreate(CPen& pen, COLORREF color)
{
    pen.DeleteObject();
    pen.CreatePen(PS_SOLID, 1, color);
}

void Recreate(CBrush& brush, COLORREF color)
{
    brush.DeleteObject();
    brush.CreateSolidBrush(color);
}

// Reads globalData directly, so UpdateBarColors can choose its branch before the base class has
// run its own colour update.
bool IsBasicColorModeNow()
{
    return globalData.nBitsPerPixel <= 8 || globalData.bIsBlackHighContrast || globalData.bIsWhiteHighContrast;
}

}  // namespace

// The colour update runs last, after the metrics are set, so a new manager already has its
// palette. The qualified call spells out that an override in a further derived class is not
// reached from here. Constructing a manager therefore also rewrites the global bar colours.
CKTVisualManager2003::CKTVisualManager2003(BOOL secondary) : CKTVisualManagerXP(secondary)
{
    m_nMenuShadowDepth = 3;
    m_bShadowHotImages = FALSE;
    m_bFadeInactiveImages = FALSE;
    m_nTasksPaneVertMargin = 8;
    m_nTasksPaneHorzMargin = 8;
    m_nTasksPaneGroupVertOffset = 8;
    m_nTasksPaneGroupCaptionHeight = 18;
    m_nTasksPaneGroupCaptionHorzOffset = 3;
    m_nTasksPaneGroupCaptionVertOffset = 3;
    m_nTasksPaneIconVertOffset = 8;
    m_nTasksPaneTaskVertSpacing = 5;
    m_nTasksPaneGroupTaskSpacing = 4;
    m_bTasksPaneCaptionShaded = TRUE;
    CKTVisualManager2003::UpdateColors();
}

CKTVisualManager2003::~CKTVisualManager2003() = default;

// Prefers the open window theme's answer and falls back to the plain system colour when either the
// theme handle or the theme function is absent, so callers need no check of their own.
COLORREF CKTVisualManager2003::GetThemeSysColor(int index)
{
    if (hThemeWindow != nullptr && pfnGetThemeSysColor != nullptr) return pfnGetThemeSysColor(hThemeWindow, index);
    return ::GetSysColor(index);
}

COLORREF CKTVisualManager2003::GetButtonSysColor(int index)
{
    if (hThemeButton != nullptr && pfnGetThemeSysColor != nullptr) return pfnGetThemeSysColor(hThemeButton, index);
    return ::GetSysColor(index);
}

// The value parameter is both input and fallback: it changes only when the theme answers S_OK.
// Callers must therefore load it with a usable default first. The call writes into a local copy,
// so a failed query cannot disturb that default.
void CKTVisualManager2003::QueryThemeColor(HTHEME theme, int part, int state, int property, COLORREF& value)
{
    if (theme == nullptr || pfnGetThemeColor == nullptr) return;
    COLORREF answer = value;
    if (pfnGetThemeColor(theme, part, state, property, &answer) == S_OK) value = answer;
}

// Returns the desktop's scheme number, or -1 when the theme function is absent or the main window
// has no theme handle. UpdateColors treats -1 as no theme at all, which differs from 0.
int CKTVisualManager2003::QueryColorScheme()
{
    if (m_bAlwaysQueryColorScheme) return GetStandardWindowsTheme();
    if (pfnGetWindowTheme == nullptr) return -1;
    CWnd* main = AfxGetMainWnd();
    const HWND handle = main != nullptr ? main->GetSafeHwnd() : nullptr;
    return pfnGetWindowTheme(handle) != nullptr ? GetStandardWindowsTheme() : -1;
}

// The fallback reads globalData.clrBarFace, so UpdateColors asks for the base only after
// UpdateBarColors has refreshed that value. Asked earlier, a desktop outside the standard schemes
// would get the face left by the previous update.
COLORREF CKTVisualManager2003::GetSchemeBaseColor()
{
    if (m_bStandardColorScheme && hThemeWindow != nullptr) return GetThemeSysColor(kSysMenuHilite);
    return globalData.clrBarFace;
}

COLORREF CKTVisualManager2003::GetMenuBaseColor() { return GetThemeSysColor(kSysWindow); }
COLORREF CKTVisualManager2003::GetHighlightAccentColor() { return m_clrHighlightAccent; }
COLORREF CKTVisualManager2003::GetDisabledImageTintColor() { return m_clrDisabledImageTint; }

// TRUE when both the hot and the pressed pair have equal ends, meaning neither would show a
// visible gradient.
BOOL CKTVisualManager2003::IsDefaultColorScheme()
{
    return m_clrHighlightGradientLight == m_clrHighlightGradientDark &&
           m_clrHighlightDnGradientLight == m_clrHighlightDnGradientDark;
}

// White is swapped for the button face rather than computed. A fully saturated colour shifts its
// hue and loses only 5 percent lightness, while others keep their hue and drop to 84 percent
// lightness. For example, grey 200,200,200 has no saturation and comes out near 168,168,168.
COLORREF CKTVisualManager2003::GetDarkerColor(COLORREF color)
{
    if (color == RGB(255, 255, 255)) return globalData.clrBtnFace;
    double hue = 0, saturation = 0, lightness = 0;
    CKTDrawManager::RgbToHls(color, hue, saturation, lightness);
    if (saturation == 1.0) return CKTDrawManager::HlsToRgb(hue * 0.84, lightness * 0.95, saturation);
    return CKTDrawManager::HlsToRgb(hue, lightness * 0.84, saturation);
}

// A view that has not chosen a colour passes the kDefaultColor marker and gets the shared planner
// background; a real colour passes through untouched.
COLORREF CKTVisualManager2003::GetPlannerViewColor(COLORREF own)
{
    return own == kDefaultColor ? m_clrPlannerBack : own;
}

COLORREF CKTVisualManager2003::GetPlannerViewColorUnchanged(COLORREF own) { return GetPlannerViewColor(own); }

COLORREF CKTVisualManager2003::GetPlannerViewColorMixed(COLORREF own)
{
    return GetDarkerColor(GetPlannerViewColorUnchanged(own));
}

// ---- colour update ----

void CKTVisualManager2003::UpdateBarColors()
{
    // Depends on m_bStandardColorScheme and m_nWindowsColorScheme, so UpdateColors sets both
    // before calling. Basic modes and non-standard desktops take the system button colours as they
    // are; the known schemes compute one face and scale the other four shades from it.
    if (IsBasicColorModeNow() || !m_bStandardColorScheme) {
        globalData.clrBarFace = GetButtonSysColor(kSysFace);
        globalData.clrBarShadow = GetButtonSysColor(kSysShadow);
        globalData.clrBarHilite = GetButtonSysColor(kSysHilite);
        globalData.clrBarDkShadow = GetButtonSysColor(kSysDkShadow);
        globalData.clrBarLight = GetButtonSysColor(kSysLight);
    } else {
        const COLORREF base = GetSchemeBaseColor();
        COLORREF face = 0;
        switch (m_nWindowsColorScheme) {
        case kSchemeOlive:
            face = Mix(Scale(base, 120), Mix(base, GetThemeSysColor(kSysWindow), 1.0, 2, 1), 1.0, 2, 1);
            break;
        case kSchemeSilver:
            face = Scale(Mix(Mix(base, GetThemeSysColor(kSysFace), 0.75, 2, 1),
                             Mix(base, GetThemeSysColor(kSysWindow), 1.03, 1, 1), 1.0, 1, 1),
                         95);
            break;
        // With the flag set as UpdateColors sets it, the scheme here lies between 1 and 3, so this
        // branch serves blue.
        default:
            face = Mix(GetThemeSysColor(kSysMenuHilite), GetThemeSysColor(kSysWindow), 1.0, 1, 1);
            break;
        }
        globalData.clrBarFace = face;
        globalData.clrBarShadow = Scale(face, 70);
        globalData.clrBarHilite = Scale(face, 130);
        globalData.clrBarDkShadow = Scale(face, 50);
        globalData.clrBarLight = Scale(face, 110);
    }
    // Every brush and pen made from the bar colours follows them, so one bar never shows two greys.
    globalData.UpdateBrushesAndPens();
}

// Must run again whenever the theme or system colours change, since the members are snapshots. The
// order matters throughout: scheme, bar colours, base class, gradients, highlights, then
// everything mixed from them.
void CKTVisualManager2003::UpdateColors()
{
    ReopenThemes();
    const int scheme = QueryColorScheme();
    m_nWindowsColorScheme = scheme;
    // Switching scheme colours off maps any themed desktop to scheme 0. For example, scheme 2
    // becomes 0 with the standard flag cleared, so the plain palette is used. A result of -1 is
    // kept and also fails the range test below.
    if (!m_bUseSchemeColors && scheme != -1) {
        m_nWindowsColorScheme = 0;
        m_bStandardColorScheme = FALSE;
    } else {
        m_bStandardColorScheme = scheme >= kSchemeBlue && scheme <= kSchemeSilver;
    }
    UpdateBarColors();
    CKTVisualManagerXP::UpdateColors();
    // Taken before UpdateSchemeColors replaces clrBarDkShadow, so under a standard scheme the
    // control border keeps the shade at 50 percent of the face. The slider mark at the end of this
    // method reads the replaced value instead.
    m_clrControlBorder = globalData.clrBarDkShadow;
    // The gradient members are left as they were on this path; FillWithBrushColor makes the same
    // test and does not read them in basic mode.
    if (IsBasicColorMode()) {
        UpdateBasicColors();
        return;
    }
    const COLORREF base = GetSchemeBaseColor();
    // Has to come before the scheme or plain step, because both scale their line and alternate
    // colours from the toolbar gradient set here.
    UpdateGradientColors(base);
    COLORREF separator = 0, plannerBorder = 0;
    if (m_bStandardColorScheme) {
        UpdateSchemeColors(base, separator, plannerBorder);
    } else {
        UpdatePlainColors(separator, plannerBorder);
    }
    // Pressed starts at the hot pair's light colour and checked ends there, so the states share a
    // tone. These lines need the hot and pressed colours from the branch above, and must follow
    // it.
    m_clrHighlightDnGradientLight = m_clrHighlightCheckedGradientDark = m_clrHighlightGradientLight;
    m_clrHighlightCheckedGradientLight = Scale(m_clrHighlightDnGradientDark, 120);
    Recreate(m_brTabArea, m_clrToolbarGradientLight);
    Recreate(m_brToolbarGradientLight, m_clrToolbarGradientLight);
    Recreate(m_penBarHilite, globalData.clrBarHilite);
    Recreate(m_brBarFace, globalData.clrBarFace);
    Recreate(m_penSeparator, separator);
    m_clrMenuShadow = globalData.clrBarFace;
    m_clrDisabledImageTint = Mix(m_clrToolbarGradientDark, m_clrToolbarGradientLight, 0.92, 1, 1);
    Recreate(m_penToolbarBottomLine, m_clrToolbarBottomLine);
    // Needs the dock area, toolbar and customize button colours in their final form. The group
    // border pen is rebuilt only afterwards, since this call decides its colour.
    UpdateTaskPaneColors();
    Recreate(m_penTaskPaneGroupBorder, m_clrTaskPaneGroupBorder);
    m_clrTaskText = globalData.clrHilite;
    Recreate(m_penExpandBoxLight, Scale(m_clrToolbarBottomLine, 210));
    Recreate(m_penExpandBoxDark, Scale(m_clrToolbarBottomLine, 75));
    m_clrPlannerBack = RGB(255, 255, 213);
    m_clrPlannerTodayBorder = plannerBorder;
    Recreate(m_penPlannerTodayBorder, plannerBorder);
    m_clrDockScrollButtonFace = m_clrDockAreaDark;
    m_clrGridSelectAllMarkPressed = m_clrHighlightPressed;
    m_clrSliderSelectionMark = globalData.clrBarDkShadow;
}

// Both ends of each task pane pair get the same colour, so these areas come out flat. The expand
// box and group border pens are rebuilt here because UpdateColors returns before reaching its own
// pen code.
void CKTVisualManager2003::UpdateBasicColors()
{
    m_clrTaskPaneGradientDark = m_clrTaskPaneGradientLight = globalData.clrWindow;
    m_clrTaskPaneSeparatorLight = m_clrTaskPaneSeparatorDark = globalData.clrWindow;
    m_clrTaskPaneSpecialArea = m_clrTaskPaneSpecialAreaCopy = globalData.clrWindow;
    m_clrTaskPaneGroupCaptionLight = m_clrTaskPaneGroupCaptionDark = globalData.clrBarFace;
    m_clrTaskPaneGroupCaptionSpecDark = m_clrTaskPaneGroupCaptionSpecLight = globalData.clrBarFace;
    m_clrTaskPaneGroupBorder = globalData.clrBtnShadow;
    m_clrToolbarGradientLight = m_clrDockAreaLight = globalData.clrBarLight;
    m_clrDisabledImageTint = globalData.clrBtnHilite;
    Recreate(m_penTaskPaneGroupBorder, m_clrTaskPaneGroupBorder);
    Recreate(m_penExpandBoxLight, globalData.clrBtnLight);
    Recreate(m_penExpandBoxDark, globalData.clrBtnShadow);
}

// The light and dark ends come from mixing or scaling the base, with a recipe per scheme. Olive
// scales the base for the toolbar's dark end and mixes it for the dock area; silver does the
// reverse. In the default case the base is the plain bar face.
void CKTVisualManager2003::UpdateGradientColors(COLORREF base)
{
    const COLORREF window = GetThemeSysColor(kSysWindow), face = GetThemeSysColor(kSysFace);
    switch (m_nWindowsColorScheme) {
    case kSchemeOlive:
        m_clrToolbarGradientDark = Scale(base, 120);
        m_clrDockAreaDark = Mix(base, face, 0.87, 1, 3);
        m_clrToolbarGradientLight = Mix(base, window, 1.0, 2, 1);
        m_clrDockAreaLight = Mix(base, window, 1.03, 1, 1);
        break;
    case kSchemeSilver:
        m_clrToolbarGradientDark = Mix(base, face, 0.75, 2, 1);
        m_clrDockAreaDark = Scale(base, 120);
        m_clrToolbarGradientLight = Mix(base, GetThemeSysColor(kSysHilite), 0.98, 1, 1);
        m_clrDockAreaLight = Mix(base, window, 1.03, 1, 1);
        break;
    case kSchemeBlue:
        m_clrToolbarGradientDark = Mix(base, face, 0.93, 2, 1);
        m_clrDockAreaDark = Mix(base, GetThemeSysColor(kSysLight), 0.99, 2, 1);
        m_clrToolbarGradientLight = Mix(base, window, 1.03, 1, 1);
        m_clrDockAreaLight = m_clrToolbarGradientLight;
        break;
    default:
        m_clrToolbarGradientDark = Mix(base, face, 0.93, 2, 1);
        m_clrDockAreaDark = Mix(base, GetThemeSysColor(kSysLight), 0.99, 2, 1);
        m_clrToolbarGradientLight = Mix(base, window, 1.0, 1, 4);
        m_clrDockAreaLight = m_clrToolbarGradientLight;
        break;
    }
    // Vertical bars share the light end but use a dark end at 98 percent, and the gripper and
    // separator are later scaled from that darker value.
    m_clrToolbarGradientVertLight = m_clrToolbarGradientLight;
    m_clrToolbarGradientVertDark = Scale(m_clrToolbarGradientDark, 98);
}

// Handles schemes 1 to 3. The separator and planner border are handed back rather than stored, so
// UpdateColors can build their pens in one place for both palettes.
void CKTVisualManager2003::UpdateSchemeColors(COLORREF base, COLORREF& separator, COLORREF& plannerBorder)
{
    const int scheme = m_nWindowsColorScheme;
    const bool vista = globalData.bIsWindowsVista != FALSE;
    COLORREF accent1 = 0, accent2 = 0, fill = 0;
    if (scheme == kSchemeBlue && vista) {
        accent1 = accent2 = RGB(250, 196, 88);
        fill = RGB(228, 93, 61);
    } else {
        QueryThemeColor(hThemeButton, 1, 0, kAccentColorHint, accent1);
        // Seeds the second accent with the first, so if only the second query fails the two match
        // instead of the second falling to black.
        accent2 = accent1;
        QueryThemeColor(hThemeButton, 2, 0, kAccentColorHint, accent2);
        QueryThemeColor(hThemeWindow, 18, 0, kFillColorHint, fill);
    }
    m_clrHighlightAccent = Mix(accent1, accent2, 1.3, 1, 1);
    m_clrHighlightGradientDark = Mix(accent1, fill, 1.55, 2, 1);
    m_clrHighlightGradientLight = Mix(accent1, accent2, 1.03, 2, 1);
    m_clrHighlightDnGradientDark = Mix(accent1, fill, 1.03, 1, 2);

    COLORREF borderHint = 0;
    QueryThemeColor(hThemeButton, 2, 0, kBorderColorHint, borderHint);
    m_clrFloatingFrame = Mix(borderHint, base, 0.84, 1, 4);
    Recreate(m_brFloatingFrame, m_clrFloatingFrame);
    // Starts from the border hint, which stands in if the theme has no accent for this state.
    COLORREF buttonAccent = borderHint;
    QueryThemeColor(hThemeButton, 1, 5, kAccentColorHint, buttonAccent);
    if (scheme == kSchemeOlive) {
        m_clrCustomizeButtonDark = Mix(borderHint, base, 0.63, 1, 3);
        m_clrCustomizeButtonLight = Mix(buttonAccent, base, 1.2, 1, 3);
    } else {
        m_clrCustomizeButtonDark = vista ? RGB(7, 57, 142) : Scale(globalData.clrActiveCaption, 60);
        m_clrCustomizeButtonLight = Mix(m_clrCustomizeButtonDark, base, scheme == kSchemeBlue ? 1.61 : 1.0, 3, 1);
    }
    // UpdateBarColors already built brushes and pens from the earlier shades, so the shared set
    // has to be rebuilt once these are replaced. Silver keeps its shadow at 70 percent of the
    // face.
    globalData.clrBarDkShadow = m_clrCustomizeButtonDark;
    if (scheme != kSchemeSilver) globalData.clrBarShadow = Mix(buttonAccent, base, 1.4, 1, 3);
    globalData.UpdateBrushesAndPens();

    m_clrToolbarBottomLine = Scale(m_clrToolbarGradientDark, scheme == kSchemeSilver ? 80 : 50);
    m_clrToolbarLightAlt = Scale(m_clrToolbarGradientLight, 92);
    m_clrToolbarDarkAlt = Scale(m_clrToolbarGradientDark, 97);
    m_clrGripper = Scale(m_clrToolbarGradientVertDark, 40);
    m_clrHighlightBorder = m_clrGripper;
    Recreate(m_penHighlightBorder, m_clrHighlightBorder);
    m_clrMenuBorder = Scale(base, 80);
    const COLORREF window = globalData.clrWindow;
    // Rounds to nearest instead of truncating: a white window gives 255 * 0.96 = 244.8, so the
    // menu face becomes 245,245,245.
    auto dim = [](int component) { return static_cast<int>(std::lround(component * 0.96)); };
    m_clrMenuFace = RGB(dim(GetRValue(window)), dim(GetGValue(window)), dim(GetBValue(window)));
    Recreate(m_brMenuFace, m_clrMenuFace);
    m_clrOutlookGradientDark = m_clrCustomizeButtonDark;
    m_clrOutlookGradientLight = m_clrCustomizeButtonLight;
    m_clrPlannerTodayFill = RGB(249, 203, 95);
    plannerBorder = RGB(187, 85, 3);
    separator = Scale(m_clrToolbarGradientVertDark, 81);
}

// Builds on m_clrHighlight, m_clrHighlightPressed and m_clrHighlightBorder, which are not set
// here, so the base class update has to come first. The hot pair's light end holds the pressed
// colour and its dark end the normal highlight.
void CKTVisualManager2003::UpdatePlainColors(COLORREF& separator, COLORREF& plannerBorder)
{
    m_clrHighlightGradientDark = m_clrHighlight;
    m_clrHighlightGradientLight = m_clrHighlightPressed;
    // Tells FillWithBrushColor that there is no solid accent, so highlighted menu items skip the
    // accent fill.
    m_clrHighlightAccent = kNoColor;
    m_clrHighlightDnGradientDark = Scale(m_clrHighlight, 120);
    m_clrCustomizeButtonDark = globalData.clrBarShadow;
    m_clrCustomizeButtonLight = Mix(globalData.clrBarShadow, globalData.clrBarFace, 1.0, 1, 1);
    m_clrToolbarBottomLine = Scale(m_clrToolbarGradientDark, 75);
    m_clrToolbarLightAlt = globalData.clrBarLight;
    m_clrToolbarDarkAlt = m_clrToolbarGradientDark;
    m_clrGripper = m_clrOutlookGradientLight = globalData.clrBarShadow;
    m_clrOutlookGradientDark = globalData.clrBarDkShadow;
    m_clrPlannerTodayFill = m_clrHighlight;
    plannerBorder = m_clrHighlightBorder;
    separator = globalData.clrBarShadow;
}

void CKTVisualManager2003::UpdateTaskPaneColors()
{
    // With an explorer bar theme, each query starts from the member's current value, so a colour
    // the theme does not supply keeps its last setting.
    if (m_bStandardColorScheme && hThemeExplorerBar != nullptr) {
        QueryThemeColor(hThemeExplorerBar, 0, 0, kGradientColor1, m_clrTaskPaneGradientLight);
        QueryThemeColor(hThemeExplorerBar, 0, 0, kGradientColor2, m_clrTaskPaneGradientDark);
        COLORREF caption = m_clrTaskPaneGroupCaptionLight;
        QueryThemeColor(hThemeExplorerBar, 5, 0, kFillColor, caption);
        m_clrTaskPaneGroupCaptionLight = m_clrTaskPaneGroupCaptionSpecLight = caption;
        m_clrTaskPaneSeparatorLight = m_clrTaskPaneSeparatorDark = caption;
        QueryThemeColor(hThemeExplorerBar, 12, 0, kFillColor, m_clrTaskPaneGroupCaptionSpecDark);
        COLORREF special = m_clrTaskPaneSpecialArea;
        QueryThemeColor(hThemeExplorerBar, 9, 0, kFillColorHint, special);
        m_clrTaskPaneSpecialArea = m_clrTaskPaneSpecialAreaCopy = special;
        COLORREF border = m_clrTaskPaneGroupBorder;
        QueryThemeColor(hThemeExplorerBar, 5, 0, kBorderColor, border);
        m_clrTaskPaneGroupBorder = m_clrTaskPaneGroupCaptionDark = border;
        // Runs after the queries on purpose: blue on Vista replaces the theme's gradient and
        // special caption colours with the toolbar and dock ones.
        if (m_nWindowsColorScheme == kSchemeBlue && globalData.bIsWindowsVista) {
            m_clrTaskPaneGradientDark = m_clrDockAreaDark;
            m_clrTaskPaneGradientLight = m_clrDockAreaLight;
            m_clrTaskPaneGroupCaptionSpecDark = m_clrToolbarGradientDark;
            m_clrTaskPaneGroupCaptionSpecLight = m_clrToolbarGradientLight;
        }
        return;
    }
    // The group caption pair is swapped against the pane background: its light member takes the
    // dock's dark colour and its dark member the toolbar's light one.
    m_clrTaskPaneGradientDark = m_clrTaskPaneGroupCaptionLight = m_clrDockAreaDark;
    m_clrTaskPaneGradientLight = m_clrTaskPaneGroupCaptionDark = m_clrToolbarGradientLight;
    m_clrTaskPaneGroupCaptionSpecDark = Mix(m_clrCustomizeButtonDark, Scale(globalData.clrBarShadow, 125), 1.0, 1, 1);
    m_clrTaskPaneGroupCaptionSpecLight = m_clrCustomizeButtonLight;
    m_clrTaskPaneSeparatorLight = m_clrTaskPaneSeparatorDark = m_clrToolbarGradientLight;
    m_clrTaskPaneSpecialArea = m_clrTaskPaneSpecialAreaCopy = m_clrToolbarGradientLight;
    m_clrTaskPaneGroupBorder = m_clrToolbarGradientLight;
}

// ---- gradients in place of the flat brushes ----

void CKTVisualManager2003::FillWithBrushColor(CDC* dc, CRect rect, CBrush* brush, void* button)
{
    if (dc == nullptr) return;
    if (IsBasicColorMode() || brush == nullptr) {
        CKTVisualManagerXP::FillWithBrushColor(dc, rect, brush, button);
        return;
    }
    // The cast is unchecked, so a non-null button must point to a CKTLookButtonState. Null is
    // accepted and means no button state.
    const auto* state = static_cast<const CKTLookButtonState*>(button);
    const bool flat = state != nullptr && state->kind == CKTLookButtonState::kMenuItem;
    // Brushes are recognised by address, not colour. A caller has to pass this manager's own
    // m_brHighlight; another brush of the same colour would not match.
    if (flat && brush == &m_brHighlight && m_clrHighlightAccent != kNoColor) {
        dc->FillSolidRect(rect, m_clrHighlightAccent);
        return;
    }
    bool known = false;
    COLORREF first = 0, second = 0;
    // Gives a dropped menu button the toolbar's colours as a starting pair. Under a standard
    // scheme a highlight brush overrides them below; otherwise they stand, with the dark end at
    // 120 percent.
    if (state != nullptr && !flat && state->IsDroppedMenuButton()) {
        first = Scale(m_clrToolbarGradientDark, m_bStandardColorScheme ? 101 : 120);
        second = Scale(m_clrToolbarGradientLight, 110);
        known = true;
    }
    if (m_bStandardColorScheme) {
        if (brush == &m_brHighlight) {
            first = m_clrHighlightGradientLight, second = m_clrHighlightGradientDark, known = true;
        } else if (brush == &m_brHighlightPressed) {
            first = m_clrHighlightDnGradientLight, second = m_clrHighlightDnGradientDark, known = true;
        } else if (brush == &m_brHighlightChecked) {
            first = m_clrHighlightCheckedGradientLight, second = m_clrHighlightCheckedGradientDark, known = true;
        }
        // Menu items must look solid, so both ends become the pair's second colour. A pressed
        // item, for example, is filled evenly with m_clrHighlightDnGradientDark.
        if (known && flat) first = second;
    }
    // Reached for brushes outside the three highlight ones, and for highlights on non-standard
    // schemes, unless a dropped menu button already supplied a pair.
    if (!known) {
        CKTVisualManagerXP::FillWithBrushColor(dc, rect, brush, button);
        return;
    }
    CKTDrawManager draw(*dc);
    draw.PaintLinearGradient(rect, first, second, state != nullptr ? state->horizontalBar : TRUE);
}
