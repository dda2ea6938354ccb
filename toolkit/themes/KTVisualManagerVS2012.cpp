// The 2012 studio look's colour model: the class-wide style and accent
// settings, the accent table, the six bar colours of each style and every
// colour, brush and pen the look derives from them.
#include "toolkit/themes/KTVisualManagerVS2012.h"

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/graphics/svg/KTSVGImage.h"

// Turns the chosen style and accent into one set of colours, then into the GDI brushes and pens
// made from them. UpdateColors drives this: the inherited update runs first, SetupColors
// overwrites colour members from BarColorsOf and the accent, RemakeBrushes rebuilds the GDI
// objects from those members, and the main frame's border is refreshed last. UpdateBarColors
// separately publishes the same six bar colours in globalData. The settings are static and shared
// by all instances, so a changed style reaches the stored colours at the next UpdateColors.
// Outside normal colour mode both updates rely on the 2010 look.
IMPLEMENT_DYNCREATE(CKTVisualManagerVS2012, CKTVisualManagerVS2010)

CKTVisualManagerVS2012::VS2012Style CKTVisualManagerVS2012::m_Style = CKTVisualManagerVS2012::VS2012_Light;
// Choice 0 is the first entry of kVs12Accents, the same colour m_clrAccent starts with, so the two
// settings agree from the start.
int CKTVisualManagerVS2012::m_AccentColorType = 0;
COLORREF CKTVisualManagerVS2012::m_clrAccent = RGB(0, 122, 204);
// With the keep choice the constructor leaves m_clrAccent2 alone, so it stays at -1 and
// GetAccentColor2 answers the first accent.
int CKTVisualManagerVS2012::m_AccentColorType2 = CKTVisualManagerVS2012::kKeepAccent;
COLORREF CKTVisualManagerVS2012::m_clrAccent2 = COLORREF(-1);
// While this is -1, RemakeBrushes leaves m_brFrameCustom without a GDI brush.
COLORREF CKTVisualManagerVS2012::m_clrFrameCustom = COLORREF(-1);
COLORREF CKTVisualManagerVS2012::m_clrDlgTextCustom = COLORREF(-1);
COLORREF CKTVisualManagerVS2012::m_clrDlgTextDisabledCustom = COLORREF(-1);

namespace {

// RGB() leaves the top byte zero, so 0xFFFFFFFF cannot collide with a real colour; white, for
// example, is 0x00FFFFFF.
constexpr COLORREF kVs12None = COLORREF(-1);
constexpr COLORREF kVs12DefaultAccent = RGB(0, 122, 204);
// The position is the accent choice stored in m_AccentColorType, so reordering changes what a
// saved number means. The size is repeated as the literal 10 in GetAccentColor, and both must
// change together.
constexpr COLORREF kVs12Accents[10] = {RGB(0, 122, 204),  RGB(160, 80, 0),  RGB(51, 153, 51),  RGB(137, 164, 48),
                                   RGB(216, 0, 115),  RGB(247, 99, 12), RGB(223, 76, 165), RGB(162, 0, 255),
                                   RGB(229, 20, 0),   RGB(3, 131, 135)};
// Word-aligned rows of the 4 x 4 gripper cell: two dots per cell.
constexpr uint16_t kVs12GripperRows[4] = {0x70, 0xF0, 0xD0, 0xF0};
constexpr COLORREF kVs12DarkSelectionText = RGB(10, 10, 10);
constexpr COLORREF kVs12BlueHighlight = RGB(255, 240, 208);
constexpr COLORREF kVs12BluePressed = RGB(255, 232, 166);
constexpr COLORREF kVs12BlueBorder = RGB(229, 195, 101);

// The old handle is deleted before a new one is created, otherwise each colour change would leak a
// GDI object. A raw HBRUSH taken from the brush before this call is dead afterwards and must be
// fetched again.
void Vs2012Remake(CBrush& brush, COLORREF color)
{
    brush.DeleteObject();
    brush.CreateSolidBrush(color);
}

void Vs2012Remake(CPen& pen, COLORREF color)
{
    pen.DeleteObject();
    pen.CreatePen(PS_SOLID, 1, color);
}

COLORREF Vs12Darken(COLORREF color, double ratio) { return CKTDrawManager::DarkenColor(color, ratio, FALSE); }
COLORREF Vs12Lighten(COLORREF color, double ratio) { return CKTDrawManager::LightenColor(color, ratio, FALSE); }
COLORREF Vs12Scale(COLORREF color, int percent) { return CKTDrawManager::ScaleColorPercent(color, percent); }
bool Vs12IsDark(COLORREF color) { return CKTDrawManager::IsDarkColor(color) != FALSE; }

}  // namespace

// The system colour can be unavailable, reported as -1, and then the default accent is used. An
// index outside the table also gives the default: 3 answers RGB(137, 164, 48), 10 answers RGB(0,
// 122, 204). kKeepAccent would get the default too, so callers test for it first.
COLORREF CKTVisualManagerVS2012::GetAccentColor(int type)
{
    if (type == -1) {
        const COLORREF system = globalData.GetDwmColorizationColor();
        return system == kVs12None ? kVs12DefaultAccent : system;
    }
    return type >= 0 && type < 10 ? kVs12Accents[type] : kVs12DefaultAccent;
}

// The initialisers are positional and must follow the member order of BarColors: face, text,
// shadow, darkShadow, light, highlight. The default branch serves Light and any value outside the
// enum.
CKTVisualManagerVS2012::BarColors CKTVisualManagerVS2012::BarColorsOf(VS2012Style style)
{
    switch (style) {
    // In this style darkShadow (190) is brighter than shadow (120), the reverse of the other two,
    // so code that wants the fainter of them on the bar face has to choose by style, as
    // SetupColors does for disabled text.
    case VS2012_Dark:
        return {RGB(45, 45, 48), RGB(241, 241, 241), RGB(120, 120, 120), RGB(190, 190, 190), RGB(90, 90, 90),
                RGB(104, 104, 104)};
    case VS2012_Blue:
        return {RGB(214, 219, 233), RGB(27, 41, 62), RGB(190, 195, 203), RGB(133, 145, 162), RGB(241, 243, 248),
                RGB(255, 255, 255)};
    default:
        return {RGB(239, 239, 242), RGB(30, 30, 30), RGB(204, 206, 219), RGB(162, 164, 165), RGB(254, 254, 254),
                RGB(255, 255, 255)};
    }
}

CKTVisualManagerVS2012::CKTVisualManagerVS2012(BOOL secondary) : CKTVisualManagerVS2010(secondary)
{
    // During construction virtual calls stop at this class, so a derived look's SetupColors or
    // GetAccentColor2 does not take part here; such a class has to run UpdateColors again from its
    // own constructor.
    CKTVisualManagerVS2012::UpdateColors();
    m_bConnectMenuToButton = TRUE;
    m_bRibbonButtonBorders = TRUE;
    m_bTabGradient = FALSE;
    if (m_AccentColorType != kKeepAccent) m_clrAccent = GetAccentColor(m_AccentColorType);
    m_bLightAccent = !Vs12IsDark(m_clrAccent);
    if (m_AccentColorType2 != kKeepAccent) m_clrAccent2 = GetAccentColor(m_AccentColorType2);
    m_nTasksPaneVertMargin = 1;
    m_nTasksPaneHorzMargin = 0;
    m_nTasksPaneGroupVertOffset = 0;
    m_nTasksPaneGroupCaptionVertOffset = 0;
    m_nTasksPaneTaskHorzOffset = 20;
    m_nTasksPaneIconHorzOffset = 2;
    m_nTasksPaneIconVertOffset = 3;
    m_nTasksPaneTaskVertSpacing = 9;
    m_nTasksPaneGroupTaskSpacing = 0;
}

CKTVisualManagerVS2012::~CKTVisualManagerVS2012()
{
    // These are the same four variants that SetupColors recolours. They outlive this object, so a
    // variant added there has to be restored here as well, or the next look would inherit its
    // colour.
    for (int variant : {CMenuGlyphs::kWhite, CMenuGlyphs::kBlack, CMenuGlyphs::kGray, CMenuGlyphs::kRecolored})
        CMenuGlyphs::BuildVariant(variant, kVs12None);
}

BOOL CKTVisualManagerVS2012::IsDarkTheme() { return m_Style == VS2012_Dark; }

COLORREF CKTVisualManagerVS2012::GetAccentColor2() { return HasSecondAccent() ? m_clrAccent2 : m_clrAccent; }

// A second accent keeps this true even outside normal colour mode.
BOOL CKTVisualManagerVS2012::IsAccentFrame() { return IsNormalColorMode() || HasSecondAccent(); }

void CKTVisualManagerVS2012::UpdateBarColors()
{
    if (!IsNormalColorMode()) {
        CKTVisualManagerVS2010::UpdateBarColors();
        return;
    }
    const BarColors bar = BarColorsOf(m_Style);
    globalData.clrBarFace = bar.face;
    globalData.clrBarText = bar.text;
    globalData.clrBarShadow = bar.shadow;
    globalData.clrBarDkShadow = bar.darkShadow;
    globalData.clrBarLight = bar.light;
    globalData.clrBarHilite = bar.highlight;
    // Runs after the six assignments so that the shared brushes and pens are refreshed with the
    // new colours already in place.
    globalData.UpdateBrushesAndPens();
}

void CKTVisualManagerVS2012::UpdateColors()
{
    // Must come first: the code below replaces inherited members, and running the base later would
    // overwrite them again.
    CKTVisualManagerVS2010::UpdateColors();
    if (!IsNormalColorMode()) {
        // Outside normal colour mode just the dialog brush is dropped. Colours such as
        // m_clrAccentText keep their earlier values, so drawing code has to check the colour mode
        // before using them.
        m_brDialogBkgnd.DeleteObject();
        return;
    }
    SetupColors();
    m_dblImageLightness = IsDark() ? 1.1 : 0.8;
    // Needs SetupColors to have finished, because the brushes are made from the members it fills.
    RemakeBrushes(BarColorsOf(m_Style));
    RefreshMainFrameBorder();
}

// The order matters. Accent shades come first because later lines read m_clrAccentText, m_clrGlyph
// and m_bLightAccent; m_clrSeparator is set before SetupStyleColors, which derives the menu border
// from it; SetupDerivedColors comes last because it reads results of the steps before it.
void CKTVisualManagerVS2012::SetupColors()
{
    // Choice -1 is read afresh at each set-up, so a changed desktop colour is picked up. If the
    // system has none, the current m_clrAccent stays, unlike GetAccentColor, which falls back to
    // the default. For other choices m_clrAccent is used as it stands.
    if (m_AccentColorType == -1) {
        const COLORREF system = globalData.GetDwmColorizationColor();
        if (system != kVs12None) m_clrAccent = system;
    }
    const BarColors bar = BarColorsOf(m_Style);
    SetupAccentShades();
    m_clrGripper = IsDark() ? RGB(90, 91, 93) : RGB(70, 70, 74);
    // Takes the fainter of the two shadows on the bar face: RGB(120, 120, 120) in Dark, RGB(162,
    // 164, 165) in Light.
    m_clrTextDisabled = IsDark() ? bar.shadow : bar.darkShadow;
    // Dark starts from the look's own bar text; the other styles start from the system's window
    // text, so their grey follows the desktop settings.
    m_clrGrayText = IsDark() ? Vs12Darken(bar.text, 0.35) : Vs12Lighten(globalData.clrWindowText, 0.45);
    m_clrSeparator = IsDark() ? bar.face : bar.shadow;
    m_clrToolbarFace = bar.light;
    m_clrGripperFill = bar.face;
    m_clrAutoHideButtonHot = m_clrAccentText;
    // Reset before SetupStyleColors, where Blue alone sets them; without this a switch from Blue
    // to another style would keep Blue's borders.
    m_clrBarBorderLight = m_clrBarBorderDark = kVs12None;
    SetupStyleColors(bar);
    m_clrToolbarGradientDark = m_clrToolbarGradientLight = bar.face;
    m_clrToolbarGradientVertDark = m_clrToolbarGradientVertLight = bar.face;
    m_clrToolbarBottomLine = bar.highlight;
    m_clrSeparatorDark = bar.shadow;
    m_clrEditBkgnd = IsDark() ? Vs12Lighten(bar.face, 0.15) : bar.light;
    m_clrEditBkgndDisabled = bar.face;
    SetupSelectionColors(bar);
    // m_clrMiniFrameCaption is not assigned by this set-up, so the value left by the inherited
    // update is used.
    m_clrGridAccent = m_clrMiniFrameCaption;
    m_clrDockAreaDark = m_clrDockAreaLight = bar.face;
    m_clrPlannerWork = bar.face;
    // A planner without a colour of its own takes the work colour (not the
    // gradient look's pale yellow, on which the dark style's light texts vanish).
    m_clrPlannerBack = bar.face;
    m_clrPlannerNonWork = bar.shadow;
    m_clrPlannerTodayFill = m_clrAccent;
    m_clrPlannerTodayBorder = m_clrAccentText;
    m_clrRibbonCaptionBorder = bar.text;
    m_clrTabFrame = bar.face;
    CMenuGlyphs::BuildVariant(CMenuGlyphs::kBlack, RGB(113, 113, 113));
    CMenuGlyphs::BuildVariant(CMenuGlyphs::kGray, m_clrGlyph);
    CMenuGlyphs::BuildVariant(CMenuGlyphs::kRecolored, AccentOrText());
    CMenuGlyphs::BuildVariant(CMenuGlyphs::kWhite, RGB(255, 255, 255));
    SetupDerivedColors(bar);
}

// A light accent is darkened for all three shades, whatever the style. A dark accent is scaled in
// opposite directions: in Dark the highlight drops to 75 percent and the text rises to 140, while
// in Light and Blue the two figures swap, so the text shade moves away from the style's
// background.
void CKTVisualManagerVS2012::SetupAccentShades()
{
    const COLORREF accent = m_clrAccent;
    m_bLightAccent = !Vs12IsDark(accent);
    if (m_bLightAccent) {
        m_clrAccentHilight = Vs12Darken(accent, 0.1);
        m_clrAccentLight = Vs12Darken(accent, 0.05);
        m_clrAccentText = Vs12Darken(accent, 0.5);
    } else {
        m_clrAccentHilight = Vs12Scale(accent, IsDark() ? 75 : 140);
        m_clrAccentLight = Vs12Scale(accent, IsDark() ? 85 : 115);
        m_clrAccentText = Vs12Scale(accent, IsDark() ? 140 : 75);
    }
    m_clrGlyph = IsDark() ? RGB(153, 153, 153) : RGB(113, 113, 113);
}

// The highlights, menus, captions and borders of the style.
void CKTVisualManagerVS2012::SetupStyleColors(const BarColors& bar)
{
    // Blue takes its highlights from fixed colours instead of the accent, and returns early so
    // that the accent-based assignments below do not replace them.
    if (IsBlue()) {
        m_clrHighlight = m_clrHighlightGradientDark = m_clrHighlightGradientLight = kVs12BlueHighlight;
        m_clrHighlightDnGradientDark = kVs12BlueHighlight;
        m_clrHighlightPressed = m_clrHighlightChecked = kVs12BluePressed;
        m_clrHighlightDnGradientLight = m_clrHighlightCheckedGradientDark = kVs12BluePressed;
        m_clrMenuFace = RGB(208, 215, 236);
        m_clrMenuBkgnd = m_clrMenuBkgndCopy = RGB(233, 236, 238);
        m_clrPressedBorder = m_clrHighlightBorder = kVs12BlueBorder;
        m_clrDockCaptionActiveBorder = m_clrDockCaptionActive = m_clrDockCaptionActiveLight = kVs12BlueHighlight;
        m_clrEditBorder = bar.darkShadow;
        m_clrMenuBorder = RGB(155, 167, 183);
        m_clrControlBkgnd = RGB(255, 255, 255);
        m_clrDialogBkgnd = Vs12Lighten(bar.face, 0.06);
        m_clrCaptionBarGradientDark = m_clrMiniFrameCaption;
        m_clrCaptionBarGradientLight = m_clrMiniFrameCaptionLight;
        m_clrAutoHideButton = m_clrMiniFrameCaptionLight;
        m_clrBarBorderLight = m_clrBarBorderDark = RGB(220, 224, 236);
        return;
    }
    m_clrHighlight = IsDark() ? Vs12Darken(bar.light, 0.1) : bar.light;
    // In Light and Dark the pressed colour is the accent itself; SetupDerivedColors later picks
    // the highlight text to suit it.
    m_clrHighlightPressed = m_clrAccent;
    m_clrHighlightChecked = bar.face;
    m_clrHighlightGradientDark = IsDark() ? RGB(51, 51, 52) : RGB(248, 249, 250);
    m_clrHighlightGradientLight = m_clrHighlightDnGradientDark = bar.highlight;
    m_clrHighlightDnGradientLight = m_clrHighlightCheckedGradientDark = m_clrAccent;
    m_clrMenuFace = IsDark() ? RGB(27, 27, 27) : RGB(231, 232, 236);
    m_clrMenuBkgnd = m_clrMenuBkgndCopy = bar.light;
    m_clrPressedBorder = m_clrAccent;
    m_clrDockCaptionActiveBorder = m_clrAccent;
    m_clrHighlightBorder = m_clrHighlight;
    m_clrEditBorder = IsDark() ? Vs12Lighten(bar.face, 0.5) : Vs12Darken(bar.face, 0.09);
    // Reads m_clrSeparator, which SetupColors must already have set for the current style, or the
    // border would belong to the previous one.
    m_clrMenuBorder = IsDark() ? Vs12Lighten(m_clrSeparator, 0.2) : m_clrSeparator;
    m_clrControlBkgnd = IsDark() ? Vs12Darken(bar.face, 0.1) : Vs12Lighten(bar.face, 0.028);
    m_clrDialogBkgnd = IsDark() ? Vs12Lighten(bar.face, 0.2) : bar.face;
    m_clrCaptionBarGradientDark = m_clrCaptionBarGradientLight = bar.shadow;
    m_clrAutoHideButton = IsDark() ? bar.light : bar.shadow;
}

void CKTVisualManagerVS2012::SetupSelectionColors(const BarColors& bar)
{
    if (IsDark()) {
        // The accent shade is used here as it is, whereas the other styles build a pale tint of
        // the accent by setting its lightness.
        m_clrSelectedBkgnd = m_clrAccentHilight;
        m_clrSelectedText = m_bLightAccent ? kVs12DarkSelectionText : RGB(218, 218, 218);
        m_clrSelectedInactiveBkgnd = bar.light;
        m_clrSelectedInactiveText = bar.text;
    } else {
        m_clrSelectedBkgnd = CKTDrawManager::ColorWithLightness(m_clrAccent, 0.87);
        // A light accent decides first and gives near-black text. Otherwise the darkness of the
        // computed background, not of the accent, chooses between the highlight and the bar text.
        m_clrSelectedText = m_bLightAccent                ? kVs12DarkSelectionText
                            : Vs12IsDark(m_clrSelectedBkgnd) ? bar.highlight
                                                         : bar.text;
        m_clrSelectedInactiveBkgnd = CKTDrawManager::ColorWithLightness(m_clrAccent, 0.95);
        m_clrSelectedInactiveText = Vs12IsDark(m_clrSelectedInactiveBkgnd) ? bar.highlight : bar.text;
    }
    // Grids copy the finished text colours, so these lines have to follow both branches.
    m_clrGridSelectedText = m_clrSelectedText;
    m_clrGridSelectedInactiveText = m_clrSelectedInactiveText;
}

void CKTVisualManagerVS2012::SetupDerivedColors(const BarColors& bar)
{
    const COLORREF pressed = m_clrHighlightPressed;
    if (IsDark()) {
        m_clrHighlightText = m_bLightAccent ? kVs12DarkSelectionText : bar.text;
    } else {
        // One channel at or below 128 is enough to count as dark. In Light the default accent (0,
        // 122, 204) has red 0 and gets the white highlight; in Blue the pressed colour (255, 232,
        // 166) has no such channel and gets the bar text (27, 41, 62).
        const bool darkChannel = GetRValue(pressed) <= 128 || GetGValue(pressed) <= 128 || GetBValue(pressed) <= 128;
        m_clrHighlightText = darkChannel ? bar.highlight : bar.text;
    }
    m_clrRibbonBkgnd = bar.face;
    m_clrDlgText = bar.text;
    m_clrDlgTextDisabled = bar.darkShadow;
    m_clrFrameBorderInactive = m_clrMenuBorder;
    m_clrBarBkgndDark = IsDark() ? bar.light : Vs12Darken(bar.face, IsBlue() ? 0.1 : 0.05);
    // A light accent would be weak as an outline, so its darkened text shade takes its place.
    m_clrAccentBorder = m_bLightAccent ? m_clrAccentText : m_clrAccent;
    // Blue reads m_clrBarBkgndDark, assigned just above; keep that order.
    m_clrGridBkgnd = IsBlue() ? m_clrBarBkgndDark : m_clrToolbarGradientLight;
    m_clrComboBtnBorder = bar.face;
    m_clrHighlightDnCopy = pressed;
    m_clrHighlightLight = IsBlue() ? CKTDrawManager::ColorWithLightness(m_clrHighlight, 0.97) : m_clrHighlight;
    m_clrHotLinkText = m_clrAccentText;
    // Outside Blue this follows m_clrAutoHideButton from SetupStyleColors: the bar's light colour
    // in Dark, its shadow in Light.
    m_clrEnvironment = IsBlue() ? RGB(41, 58, 86) : m_clrAutoHideButton;
    m_clrRibbonArrow1 = RGB(207, 224, 219);
    m_clrRibbonArrow2 = RGB(126, 172, 157);
}

// Call it after the colours are complete. A few members are also copied here, so a colour changed
// later needs both its brush and its copy renewed.
void CKTVisualManagerVS2012::RemakeBrushes(const BarColors& bar)
{
    // With no custom colour the old brush is deleted, so a colour that was set and then cleared
    // does not linger.
    if (m_clrFrameCustom != kVs12None) Vs2012Remake(m_brFrameCustom, m_clrFrameCustom);
    else m_brFrameCustom.DeleteObject();
    Vs2012Remake(m_brAccent, m_clrAccent);
    Vs2012Remake(m_brAccentHilight, m_clrAccentHilight);
    Vs2012Remake(m_brAccentLight, m_clrAccentLight);
    // Brush and colour names do not pair up here: m_brToolbarFace holds the edit background, while
    // m_clrToolbarFace goes into m_brGripperBkgnd. Check the source colour before reusing a brush.
    Vs2012Remake(m_brToolbarFace, m_clrEditBkgnd);
    Vs2012Remake(m_brEnvironment, m_clrEnvironment);
    Vs2012Remake(m_brHighlight, m_clrHighlight);
    Vs2012Remake(m_brHighlightPressed, m_clrHighlightPressed);
    Vs2012Remake(m_brHighlightChecked, m_clrHighlightChecked);
    // Blue uses the menu background for both the side column and the face, so the two look alike;
    // the other styles use m_clrMenuFace.
    Vs2012Remake(m_brMenuSide, IsBlue() ? m_clrMenuBkgnd : m_clrMenuFace);
    Vs2012Remake(m_penHighlightBorder, m_clrHighlightBorder);
    Vs2012Remake(m_brMenuFace, IsBlue() ? m_clrMenuBkgnd : m_clrMenuFace);
    m_clrTabArea = m_clrTabFrame;
    Vs2012Remake(m_brTabArea, m_clrTabFrame);
    Vs2012Remake(m_brGridBkgnd, m_clrGridBkgnd);
    m_clrToolbarSeparator = m_clrSeparator;
    Vs2012Remake(m_penSeparator, m_clrSeparator);
    Vs2012Remake(m_brGripperBkgnd, m_clrToolbarFace);
    Vs2012Remake(m_brTabBkgndActive, bar.light);
    Vs2012Remake(m_penSeparatorDark, m_clrSeparatorDark);
    Vs2012Remake(m_brMenuBkgnd, m_clrMenuBkgnd);
    Vs2012Remake(m_brDialogBkgnd, m_clrDialogBkgnd);
    Vs2012Remake(m_brGridSelected, m_clrSelectedBkgnd);
    Vs2012Remake(m_brGridSelectedInactive, m_clrSelectedInactiveBkgnd);
    Vs2012Remake(m_brAutoHideButton, bar.face);
    Vs2012Remake(m_brBarBkgndDark, m_clrBarBkgndDark);
    Vs2012Remake(m_penPlannerTodayBorder, m_clrPlannerTodayBorder);
    RemakeGripperBrushes();
    // Goes through the virtual GetAccentColor2, so a second accent colours the frame while
    // m_brAccent stays with the first.
    Vs2012Remake(m_brFrameBkgnd, GetAccentColor2());
    Vs2012Remake(m_brRibbonBkgnd, m_clrRibbonBkgnd);
    Vs2012Remake(m_brControlBkgnd, m_clrControlBkgnd);
    m_clrAccentBase = m_clrAccent;
    Vs2012Remake(m_brHighlightLight, m_clrHighlightLight);
    Vs2012Remake(m_brHighlightDnCopy, m_clrHighlightDnCopy);
    m_clrCaptionBarBkgnd = bar.light;
}

void CKTVisualManagerVS2012::RemakeGripperBrushes()
{
    // Both brushes are emptied before the bitmap is made, so if CreateBitmap fails they are left
    // without a handle instead of holding an old pattern.
    m_brGripperHorz.DeleteObject();
    m_brGripperVert.DeleteObject();
    CBitmap pattern;
    if (!pattern.CreateBitmap(4, 4, 1, 1, kVs12GripperRows)) return;
    // GDI keeps its own copy of the pattern, so the local bitmap may be destroyed on return. As
    // the bitmap is monochrome, the dots take the text and background colours of the DC they are
    // painted on.
    m_brGripperHorz.CreatePatternBrush(&pattern);
    m_brGripperVert.CreatePatternBrush(&pattern);
}

// When no top-level frame is known, the frame above the window with the keyboard focus is tried.
// GetFocus sees just the calling thread's windows, so with no focus there the border is left
// alone.
void CKTVisualManagerVS2012::RefreshMainFrameBorder()
{
    HWND frame = KTGetTopLevelFrame();
    if (frame == nullptr) {
        if (HWND focus = ::GetFocus(); focus != nullptr) {
            CWnd* window = CWnd::FromHandle(focus);
            CWnd* top = window != nullptr ? window->GetTopLevelFrame() : nullptr;
            frame = top != nullptr ? top->GetSafeHwnd() : nullptr;
        }
    }
    // IsWindow guards against a stored handle whose window has already been destroyed.
    if (frame != nullptr && ::IsWindow(frame)) UpdateFrameBorderColor(CWnd::FromHandle(frame), 1);
}
