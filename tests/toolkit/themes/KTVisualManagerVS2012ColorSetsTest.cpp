// The 2012 studio look's colour sets as tables per style and accent: the
// calendar's entries (a window drawn in the look's style, a disabled one),
// the gauges' brushes and their gradient, the switch's brushes with and
// without its alternate look (Blue keeps the base for it), the info pane's
// colours leaving what the caller set, the edits' forwarded colour, the
// tooltip fills, and the earlier looks' answers outside normal colour mode.
#include <gtest/gtest.h>

#include "Studio2012LookTest.h"
#include "ThemeTestSupport.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/controls/KTCalendarColors.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/gauges/KTCircularGaugeColors.h"
#include "toolkit/gauges/KTGaugeColorRecord.h"
#include "toolkit/gauges/KTLinearGaugeColors.h"
#include "toolkit/themes/KTVisualManager2003.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"
#include "toolkit/visual/KTSwitchColors.h"
#include "toolkit/visual/KTToolTipParams.h"

namespace kt_visual_manager_vs2012_color_sets_test {

using Look = CKTVisualManagerVS2012;

namespace {

constexpr COLORREF kAccent = themetest::kStudio2012Accent;
constexpr COLORREF kLightAccent = RGB(255, 255, 0);
constexpr COLORREF kUnset = 0xFF000000;

class KTVisualManagerVS2012ColorSetsTest : public themetest::Studio2012LookTest {};

COLORREF Of(const CKTBrush& brush) { return brush.GetColor().ToColorRef(); }

// A toolkit window, drawn in the look's style or not, enabled or not.
struct Calendar {
    CKTWnd window;
    Calendar(bool lookStyle, bool enabled)
    {
        window.SetVisualManagerStyle(lookStyle);
        EXPECT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), "Calendar", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
        window.EnableWindow(enabled);
    }
    ~Calendar() { window.DestroyWindow(); }
};

}  // namespace

// Entries 1 to 5 from the bar colours and the accent; a window in the look's
// style adds its caption and secondary entries; a disabled one greys its
// texts and keeps the accent selection.
TEST_F(KTVisualManagerVS2012ColorSetsTest, CalendarEntries)
{
    struct Case {
        const char* name;
        Look::VS2012Style style;
        COLORREF accent;
        bool lookStyle, enabled;
    };
    const Case cases[] = {
        {"light", Look::VS2012_Light, kAccent, false, true},
        {"dark, look style", Look::VS2012_Dark, kAccent, true, true},
        {"light accent, look style", Look::VS2012_Light, kLightAccent, true, true},
        {"light, disabled", Look::VS2012_Light, kAccent, false, false},
        {"dark, look style, disabled", Look::VS2012_Dark, kAccent, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(c.style, c.accent);
        Look look(TRUE);
        Calendar calendar(c.lookStyle, c.enabled);
        CKTCalendarColors colors;
        look.GetCalendarColors(&calendar.window, colors);
        EXPECT_EQ(colors.clrBackground, globalData.clrBarFace);
        EXPECT_EQ(colors.clrSelected, look.m_clrAccentHilight);
        EXPECT_EQ(colors.clrTodayBorder, look.m_clrAccentText);
        const COLORREF hilite = look.m_clrAccentHilight;
        const bool anyDark = GetRValue(hilite) <= 128 || GetGValue(hilite) <= 128 || GetBValue(hilite) <= 128;
        const COLORREF onSelection = c.enabled ? (anyDark ? RGB(255, 255, 255) : RGB(0, 0, 0)) : globalData.clrGrayText;
        EXPECT_EQ(colors.clrSelectedText, onSelection);
        EXPECT_EQ(colors.clrText, c.enabled ? globalData.clrBarText : globalData.clrGrayText);
        EXPECT_EQ(colors.clrCaption, c.lookStyle ? look.m_clrControlBkgnd : kUnset);
        const COLORREF captionText = c.lookStyle ? globalData.clrBarText : kUnset;
        EXPECT_EQ(colors.clrCaptionText, c.enabled ? captionText : globalData.clrGrayText);
        const COLORREF secondary = c.lookStyle ? look.m_clrSeparatorDark : kUnset;
        EXPECT_EQ(colors.clrSecondaryText, c.enabled ? secondary : globalData.clrBarShadow);
        EXPECT_EQ(colors.clrSeparator, kUnset);
    }
}

// Blue and the reduced colour modes answer as the 2003 look.
TEST_F(KTVisualManagerVS2012ColorSetsTest, CalendarOfTheEarlierLook)
{
    struct Case {
        const char* name;
        Look::VS2012Style style;
        void (*use)();
    };
    const Case cases[] = {{"blue", Look::VS2012_Blue, [] {}},
                          {"8 bits", Look::VS2012_Light, [] { themetest::UseScreen(96, 8); }},
                          {"high contrast", Look::VS2012_Dark, [] { themetest::UseBlackHighContrast(); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.use();
        Choose(c.style);
        Look look(TRUE);
        Calendar calendar(true, true);
        CKTCalendarColors own, earlier;
        look.GetCalendarColors(&calendar.window, own);
        look.CKTVisualManager2003::GetCalendarColors(&calendar.window, earlier);
        EXPECT_EQ(own.clrBackground, earlier.clrBackground);
        EXPECT_EQ(own.clrSelected, earlier.clrSelected);
        EXPECT_EQ(own.clrCaption, earlier.clrCaption);
        EXPECT_EQ(own.clrSecondaryText, earlier.clrSecondaryText);
    }
}

// The colour record for what follows the look, as a table per style: seven
// opaque colours by position and the closing value; the selection (and in
// the light styles the gradient pair) keep the caller's preset; at 8 bits
// per pixel the base look's window colours.
TEST_F(KTVisualManagerVS2012ColorSetsTest, GaugeColourRecord)
{
    const CKTColor preset(0.25, 0.5, 0.75);
    auto color = [](COLORREF c) { return CKTColor::FromColorRef(c); };
    for (const Look::VS2012Style style : {Look::VS2012_Light, Look::VS2012_Blue, Look::VS2012_Dark}) {
        SCOPED_TRACE(style);
        Choose(style);
        Look look(TRUE);  // sets the bar colours the rows read
        const COLORREF darkText = CKTDrawManager::DarkenColor(globalData.clrBarText, 0.4, FALSE);
        const struct {
            CKTColor text, background, line, plot, gradient1, gradient2;
            double value;
        } row = style != Look::VS2012_Dark
                    ? decltype(row){color(globalData.clrBarText), color(globalData.clrBarHilite),
                                    color(globalData.clrBarDkShadow), color(globalData.clrBarHilite), preset, preset,
                                    0.08}
                    : decltype(row){color(darkText), color(globalData.clrBarFace), color(darkText),
                                    color(CKTDrawManager::DarkenColor(globalData.clrBarLight, 0.2, FALSE)),
                                    color(globalData.clrBarLight), color(globalData.clrBarHilite), 0.2};
        CKTGaugeColorRecord record;
        record.m_clrSelection = record.m_clrGradient1 = record.m_clrGradient2 = preset;
        look.GetGaugeColors(record);
        EXPECT_EQ(record.m_clrText, row.text);
        EXPECT_EQ(record.m_clrBackground, row.background);
        EXPECT_EQ(record.m_clrLine, row.line);
        EXPECT_EQ(record.m_clrPlot, row.plot);
        EXPECT_EQ(record.m_clrSelection, preset);
        EXPECT_EQ(record.m_clrGradient1, row.gradient1);
        EXPECT_EQ(record.m_clrGradient2, row.gradient2);
        EXPECT_DOUBLE_EQ(record.m_dblValue, row.value);
        EXPECT_DOUBLE_EQ(record.m_clrText.a, 1.0) << "opaque";
    }
    themetest::UseScreen(96, 8);
    Choose(Look::VS2012_Dark);
    Look look(TRUE);
    CKTGaugeColorRecord record;
    look.GetGaugeColors(record);
    EXPECT_TRUE(record.m_clrText.IsEmpty());
    EXPECT_EQ(record.m_clrBackground, color(globalData.clrWindow));
    EXPECT_EQ(record.m_clrPlot, color(globalData.clrWindow));
    EXPECT_EQ(record.m_clrLine, color(globalData.clrWindowText));
    EXPECT_DOUBLE_EQ(record.m_dblValue, CKTGaugeColorRecord::kPresetValue);
}

// The circular and linear gauges' brushes by index: fill in the control
// background, text (darker in Dark), pointer in the accent, outlines in the
// dark shadow, the cap in the bar's light colour, frame and tick marks a
// face-to-highlight gradient of kind 3.
TEST_F(KTVisualManagerVS2012ColorSetsTest, GaugeBrushesByIndex)
{
    for (Look::VS2012Style style : {Look::VS2012_Light, Look::VS2012_Dark, Look::VS2012_Blue}) {
        SCOPED_TRACE(style);
        Choose(style);
        Look look(TRUE);
        const COLORREF text = style == Look::VS2012_Dark
                                  ? CKTDrawManager::DarkenColor(globalData.clrBarText, 0.4, FALSE)
                                  : globalData.clrBarText;
        CKTCircularGaugeColors circular;
        look.GetCircularGaugeColors(circular);
        const struct {
            const char* index;
            const CKTBrush& brush;
            COLORREF color;
        } circularRows[] = {
            {"0 pointer", circular.m_brPointerFill, look.m_clrAccent},
            {"1 pointer outline", circular.m_brPointerOutline, look.m_clrAccentText},
            {"4 text", circular.m_brText, text},
            {"7 frame outline", circular.m_brFrameOutline, globalData.clrBarDkShadow},
            {"8 fill", circular.m_brFill, look.m_clrControlBkgnd},
            {"9 cap", circular.m_brCapFill, globalData.clrBarLight},
            {"10 cap outline", circular.m_brCapOutline, globalData.clrBarDkShadow},
            {"12 tick outline", circular.m_brTickMarkOutline, globalData.clrBarDkShadow},
        };
        for (const auto& row : circularRows) EXPECT_EQ(Of(row.brush), row.color) << row.index;
        for (const CKTBrush* gradient : {&circular.m_brFrame, &circular.m_brTickMarkFill}) {
            EXPECT_EQ(gradient->GetGradientType(), 3);
            EXPECT_EQ(Of(*gradient), globalData.clrBarFace);
            EXPECT_EQ(gradient->GetGradientColor().ToColorRef(), globalData.clrBarHilite);
            EXPECT_DOUBLE_EQ(gradient->GetOpacity(), 1.0);
        }
        CKTLinearGaugeColors linear;
        look.GetLinearGaugeColors(linear);
        const struct {
            const char* index;
            const CKTBrush& brush;
            COLORREF color;
        } linearRows[] = {
            {"0 pointer", linear.m_brPointerFill, look.m_clrAccent},
            {"1 pointer outline", linear.m_brPointerOutline, look.m_clrAccentText},
            {"4 text", linear.m_brText, text},
            {"6 frame outline", linear.m_brFrameOutline, globalData.clrBarDkShadow},
            {"7 fill", linear.m_brFill, look.m_clrControlBkgnd},
            {"9 tick outline", linear.m_brTickMarkOutline, globalData.clrBarDkShadow},
        };
        for (const auto& row : linearRows) EXPECT_EQ(Of(row.brush), row.color) << row.index;
        for (const CKTBrush* gradient : {&linear.m_brFrame, &linear.m_brTickMarkFill}) {
            EXPECT_EQ(gradient->GetGradientType(), 3);
            EXPECT_EQ(gradient->GetGradientColor().ToColorRef(), globalData.clrBarHilite);
        }
    }
}

// The switch: the on fill in the accent (its dark text shade with a light
// accent); with the alternate look the off fill and the outline change,
// without it the background and the on label; Blue keeps the base for the
// alternate look.
TEST_F(KTVisualManagerVS2012ColorSetsTest, SwitchBrushes)
{
    struct Case {
        const char* name;
        Look::VS2012Style style;
        COLORREF accent;
        int alternate;
    };
    const Case cases[] = {
        {"light", Look::VS2012_Light, kAccent, 0},
        {"light accent", Look::VS2012_Light, kLightAccent, 0},
        {"dark, alternate", Look::VS2012_Dark, kAccent, 1},
        {"blue", Look::VS2012_Blue, kAccent, 0},
        {"blue, alternate", Look::VS2012_Blue, kAccent, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(c.style, c.accent);
        Look look(TRUE);
        CKTSwitchColors own, base;
        own.highlightStyle = base.highlightStyle = c.alternate;
        look.GetSwitchColors(own);
        look.CKTVisualManagerVS2010::GetSwitchColors(base);
        if (c.style == Look::VS2012_Blue && c.alternate) {
            for (auto member : {&CKTSwitchColors::outlineBrush, &CKTSwitchColors::backgroundBrush,
                                &CKTSwitchColors::fillOnBrush, &CKTSwitchColors::fillOffBrush,
                                &CKTSwitchColors::labelOnBrush})
                EXPECT_EQ(Of(own.*member), Of(base.*member));
            continue;
        }
        const COLORREF on = look.m_bLightAccent ? look.m_clrAccentText : look.m_clrAccent;
        EXPECT_EQ(Of(own.fillOnBrush), on);
        if (c.alternate) {
            EXPECT_EQ(Of(own.fillOffBrush), look.m_clrControlBkgnd);
            EXPECT_EQ(Of(own.outlineBrush), globalData.clrBarDkShadow);
            EXPECT_EQ(Of(own.labelOnBrush), Of(base.labelOnBrush));
        } else {
            EXPECT_EQ(Of(own.backgroundBrush), look.m_clrControlBkgnd);
            EXPECT_EQ(Of(own.labelOnBrush), CKTDrawManager::ContrastGray(on, COLORREF(-1), 0.0));
            EXPECT_EQ(Of(own.outlineBrush), Of(base.outlineBrush));
        }
    }
}

// Only entries the caller left at 0xFF000000 are filled: the info colours
// in the light styles, the control background and separator in Dark.
TEST_F(KTVisualManagerVS2012ColorSetsTest, InfoPaneColoursLeaveWhatTheCallerSet)
{
    constexpr COLORREF kCallers = RGB(1, 2, 3);
    for (Look::VS2012Style style : {Look::VS2012_Light, Look::VS2012_Dark}) {
        Choose(style);
        Look look(TRUE);
        const bool dark = style == Look::VS2012_Dark;
        const COLORREF expected[4] = {dark ? look.m_clrControlBkgnd : RGB(252, 245, 195), globalData.clrBarText,
                                      dark ? look.m_clrSeparatorDark : RGB(220, 220, 220),
                                      dark ? look.m_clrAccentText : globalData.clrHotLight};
        for (int given = 0; given < 16; ++given) {
            COLORREF values[4];
            for (int i = 0; i < 4; ++i) values[i] = (given & (1 << i)) ? kCallers : kUnset;
            look.GetDockingPaneCaptionColors(nullptr, values[0], values[1], values[2], values[3]);
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(values[i], (given & (1 << i)) ? kCallers : expected[i]) << style << " " << given << " " << i;
        }
    }
}

// The second forwarded colour in each style and accent; Blue and the
// reduced modes keep the base's.
TEST_F(KTVisualManagerVS2012ColorSetsTest, ForwardedEditColour)
{
    struct Case {
        Look::VS2012Style style;
        COLORREF accent;
        bool own;
    };
    const Case cases[] = {{Look::VS2012_Light, kAccent, true},     {Look::VS2012_Dark, kAccent, true},
                          {Look::VS2012_Light, kLightAccent, true}, {Look::VS2012_Dark, kLightAccent, true},
                          {Look::VS2012_Blue, kAccent, false},     {Look::VS2012_Blue, kLightAccent, false}};
    for (const Case& c : cases) {
        Choose(c.style, c.accent);
        Look look(TRUE);
        COLORREF light = 0, link = 0, baseLight = 0, baseLink = 0;
        look.GetEditColorsForward(light, link);
        look.CKTVisualManagerVS2010::GetEditColorsForward(baseLight, baseLink);
        EXPECT_EQ(light, baseLight);
        const COLORREF expected = !c.own ? baseLink : look.m_bLightAccent ? look.m_clrAccentText : look.m_clrAccentLight;
        EXPECT_EQ(link, expected) << c.style << " accent " << c.accent;
    }
}

// After the 2003 look's parameters, the two fills become the face lightened
// by 0.4 and the face; outside normal colour mode the 2003 record stands.
TEST_F(KTVisualManagerVS2012ColorSetsTest, TooltipFills)
{
    for (bool normal : {true, false}) {
        if (!normal) themetest::UseScreen(96, 8);
        Choose(Look::VS2012_Dark);
        Look look(TRUE);
        CKTToolTipParams own, earlier;
        const BOOL handled = look.GetTooltipParams(own, 0);
        EXPECT_EQ(handled, look.CKTVisualManager2003::GetTooltipParams(earlier, 0));
        ASSERT_TRUE(handled);
        EXPECT_EQ(own.fillColor,
                  normal ? CKTDrawManager::LightenColor(globalData.clrBarFace, 0.4, FALSE) : earlier.fillColor);
        EXPECT_EQ(own.fillGradientColor, normal ? globalData.clrBarFace : earlier.fillGradientColor);
        EXPECT_EQ(own.textColor, earlier.textColor);
    }
}

// The edits' search glyph is made again when the look is chosen: in this
// look's second colour (the forwarded edit colour) in every style, the
// disabled one in the look's grey text; back in the base look, in the
// glyph's own blue. Pixel probes over the drawn icons.
TEST_F(KTVisualManagerVS2012ColorSetsTest, SearchIconsInTheSecondColour)
{
    constexpr COLORREF kOwnGlyphBlue = RGB(89, 115, 157);
    const auto count = [](BOOL enabled, COLORREF color) {
        marlevo::testkit::PixelCanvas canvas(40, -40, 0xFFFF00FFu);
        {
            themetest::DcOf dc(canvas.dc());
            EXPECT_TRUE(KTGetGlobalUtils().DrawSearchIcon(dc.get(), CRect(0, 0, 40, 40), enabled, nullptr, FALSE));
        }
        int pixels = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) pixels += themetest::ColorAt(canvas, x, y) == color ? 1 : 0;
        return pixels;
    };
    for (Look::VS2012Style style : {Look::VS2012_Light, Look::VS2012_Dark, Look::VS2012_Blue}) {
        SCOPED_TRACE(style);
        Choose(style, RGB(104, 33, 122));
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManagerVS2012));
        auto* look = dynamic_cast<Look*>(CKTVisualManager::Current());
        ASSERT_NE(look, nullptr);
        COLORREF light = 0, second = 0;
        look->GetEditColorsForward(light, second);
        EXPECT_GT(count(TRUE, second), 0) << "the glyph in the second colour";
        EXPECT_EQ(count(TRUE, kOwnGlyphBlue), 0) << "none of its own blue left";
        EXPECT_GT(count(FALSE, look->GetGrayTextColor()), 0) << "the disabled glyph in grey text";
        EXPECT_EQ(count(FALSE, second), 0);
    }
    CKTVisualManager::SetDefaultManager(nullptr);
    CKTVisualManager::DestroyCurrent(FALSE);
    CKTVisualManager::Current();
    EXPECT_GT(count(TRUE, kOwnGlyphBlue), 0) << "made again for the base look";
}

}  // namespace kt_visual_manager_vs2012_color_sets_test
