/*
 * Checks the colours a base look hands out for panes, calendars, gauges, switches and knobs, and
 * how it paints ribbon check boxes and the planner's time bar. The tests pass a colour record or a
 * small canvas to the look, then compare the result with globalData or with fixed values. One test
 * goes through the current look instead; it is set by static calls and would outlive the test, so
 * it is destroyed at the end.
 */
#include <gtest/gtest.h>

#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/controls/KTCalendarColors.h"
#include "toolkit/visual/KTSwitchColors.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/gauges/KTCircularGaugeColors.h"
#include "toolkit/gauges/KTGaugeColorRecord.h"
#include "toolkit/gauges/KTKnobColors.h"
#include "toolkit/themes/KTTabLookQueries.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// Stands for a colour that was not given. Its high byte is FF while RGB() leaves that byte zero,
// so no colour made with RGB() can be mistaken for it.
constexpr COLORREF kDefault = 0xFF000000;

class KTVisualManagerColorSetsTest : public themetest::DistinctColorsTest {};

COLORREF Solid(const CKTBrush& brush) { return brush.GetColor().ToColorRef(); }

// A look whose circular gauges have a colour of their own.
class GaugeLook : public CKTVisualManager {
    // SetDefaultManager takes a runtime class, so this look must support run-time creation, which
    // needs a constructor without arguments; the implicit one serves.
    DECLARE_DYNCREATE(GaugeLook)

public:
    void GetCircularGaugeColors(CKTCircularGaugeColors& colors) override { colors.m_brFill.SetColor(CKTColor::FromColorRef(RGB(9, 8, 7))); }
};
IMPLEMENT_DYNCREATE(GaugeLook, CKTVisualManager)

}  // namespace

TEST_F(KTVisualManagerColorSetsTest, InfoPaneColoursAreCompletedOnlyWhereDefault)
{
    CKTVisualManager look(TRUE);
    COLORREF back = kDefault, text = RGB(1, 2, 3), border = kDefault, link = kDefault;
    look.GetDockingPaneCaptionColors(nullptr, back, text, border, link);
    // A COLORREF is 0x00BBGGRR, so this is red FC, green F7, blue B6: a pale yellow.
    EXPECT_EQ(back, COLORREF(0xB6F7FC));
    EXPECT_EQ(text, RGB(1, 2, 3)) << "a colour of its own stays";
    EXPECT_EQ(border, COLORREF(0xDCDCDC));
    EXPECT_EQ(link, globalData.clrHotLight);
    themetest::UseHighContrast();
    // The first call wrote real colours into these variables, and such colours would now be kept
    // as the caller's own. They go back to the default so that the second call has something to
    // complete.
    back = border = text = kDefault;
    look.GetDockingPaneCaptionColors(nullptr, back, text, border, link);
    EXPECT_EQ(back, ::GetSysColor(COLOR_INFOBK));
    EXPECT_EQ(border, globalData.clrBarShadow);
    EXPECT_EQ(text, ::GetSysColor(COLOR_INFOTEXT));
}

TEST_F(KTVisualManagerColorSetsTest, CalendarColoursAndTheDisabledCalendar)
{
    CKTVisualManager look(TRUE);
    CKTCalendarColors colors;
    look.GetCalendarColors(nullptr, colors);
    EXPECT_EQ(colors.clrBackground, globalData.clrBtnFace);
    EXPECT_EQ(colors.clrText, globalData.clrBtnText);
    EXPECT_EQ(colors.clrTodayBorder, COLORREF(0x0355BB));
    EXPECT_EQ(colors.clrSelected, kDefault) << "the calendar's own selection";
    themetest::CountingWnd calendar;
    ASSERT_TRUE(calendar.CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    calendar.EnableWindow(FALSE);
    // The record still holds the colours of the first call. For a disabled calendar they are
    // overwritten, not just completed: the text goes from clrBtnText to clrGrayText.
    look.GetCalendarColors(&calendar, colors);
    EXPECT_EQ(colors.clrText, globalData.clrGrayText);
    EXPECT_EQ(colors.clrSelectedText, globalData.clrGrayText);
    EXPECT_EQ(colors.clrSelected, globalData.clrBtnLight);
    calendar.DestroyWindow();
}

TEST_F(KTVisualManagerColorSetsTest, GaugeSwitchAndKnobBrushes)
{
    CKTVisualManager look(TRUE);
    // Background and plot the window colour, line its text; the rest as preset.
    CKTGaugeColorRecord gauge;
    look.GetGaugeColors(gauge);
    EXPECT_EQ(gauge.m_clrBackground.ToColorRef(), globalData.clrWindow);
    EXPECT_EQ(gauge.m_clrPlot.ToColorRef(), globalData.clrWindow);
    EXPECT_EQ(gauge.m_clrLine.ToColorRef(), globalData.clrWindowText);
    // ToColorRef carries no opacity, so alpha is checked separately.
    EXPECT_DOUBLE_EQ(gauge.m_clrLine.a, 1.0);
    EXPECT_TRUE(gauge.m_clrText.IsEmpty());
    EXPECT_TRUE(gauge.m_clrSelection.IsEmpty());
    EXPECT_DOUBLE_EQ(gauge.m_dblValue, CKTGaugeColorRecord::kPresetValue);

    CKTSwitchColors classic;
    look.GetSwitchColors(classic);
    EXPECT_EQ(classic.fromVisualManager, 1);
    EXPECT_EQ(Solid(classic.fillOnBrush), globalData.clrHilite);
    EXPECT_EQ(Solid(classic.fillOffBrush), globalData.clrBarFace);
    EXPECT_EQ(Solid(classic.thumbFillBrush), globalData.clrBarLight);
    CKTSwitchColors modern;
    // An input, not a result: it selects which brushes the look fills in, so it has to be set
    // before the call.
    modern.highlightStyle = 1;
    look.GetSwitchColors(modern);
    EXPECT_EQ(Solid(modern.backgroundBrush), globalData.clrBarHilite);
    EXPECT_EQ(Solid(modern.outlineBrush), globalData.clrBarDkShadow);

    for (int style : {0, 1}) {
        CKTKnobColors knob;
        look.GetKnobColors(knob, style);
        const bool lightFace = CKTColor::FromColorRef(globalData.clrBarFace).IsLight() != FALSE;
        // Style 1 expects a blue and style 0 a red, with the shade chosen by how light the bar
        // face is. Style 1 on a light face gives 0xED9564, which is red 64, green 95, blue ED.
        const COLORREF mark = style == 1 ? (lightFace ? 0xED9564 : 0xB48246) : (lightFace ? 0x5C5CCD : 0x00008B);
        EXPECT_EQ(Solid(knob.m_brMark), mark) << style;
    }
}

TEST_F(KTVisualManagerColorSetsTest, GaugesThatFollowTheLookAskTheCurrentOne)
{
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(GaugeLook));
    // The constructor itself asks the current look, so the look must be set first. A second record
    // is built below because this one keeps what it was given.
    CKTCircularGaugeColors colors(CKTCircularGaugeColors::VisualManager);
    EXPECT_EQ(Solid(colors.m_brFill), RGB(9, 8, 7));
    CKTVisualManager::SetDefaultManager(nullptr);
    CKTCircularGaugeColors base(CKTCircularGaugeColors::VisualManager);
    EXPECT_EQ(Solid(base.m_brPointerFill), globalData.clrHilite) << "the base look's colours";
    CKTVisualManager::DestroyCurrent();
}

TEST_F(KTVisualManagerColorSetsTest, RibbonCheckBoxesInTheSwitchColours)
{
    CKTVisualManager look(TRUE);
    // Three equal canvases, so differences between them come from the flags alone: the first flag
    // sets the mark, the last enables the box.
    marlevo::testkit::PixelCanvas on(16, 16, 0x123456u), off(16, 16, 0x123456u), faded(16, 16, 0x123456u);
    {
        themetest::DcOf dc(on.dc());
        look.DrawRibbonCheckBox(dc.get(), CRect(0, 0, 16, 16), TRUE, FALSE, TRUE);
    }
    {
        themetest::DcOf dc(off.dc());
        look.DrawRibbonCheckBox(dc.get(), CRect(0, 0, 16, 16), FALSE, FALSE, TRUE);
    }
    {
        themetest::DcOf dc(faded.dc());
        look.DrawRibbonCheckBox(dc.get(), CRect(0, 0, 16, 16), FALSE, FALSE, FALSE);
    }
    EXPECT_EQ(off.rgb(3, 3), marlevo::testkit::PixelOf(globalData.clrBarFace)) << "the box in the switch's off colour";
    EXPECT_GT(on.count(marlevo::testkit::PixelOf(globalData.clrHilite)), 0) << "the mark in the on colour";
    EXPECT_NE(faded.rgb(3, 3), off.rgb(3, 3)) << "a disabled box is faded";
}

TEST_F(KTVisualManagerColorSetsTest, PlannerTimeBarIsHatchedForTheDayKinds)
{
    CKTVisualManager look(TRUE);
    marlevo::testkit::PixelCanvas canvas(8, 8, 0x123456u);
    themetest::DcOf dc(canvas.dc());
    look.FillPlannerTimeBar(nullptr, dc.get(), CRect(0, 0, 8, 8), TRUE, 0, RGB(200, 0, 0));
    const uint32_t own = marlevo::testkit::PixelOf(RGB(200, 0, 0));
    EXPECT_EQ(canvas.count(own) + canvas.count(0xFFFFFFu), 64) << "the planner's colour on white";
    // Four of the eight rows hold four white pixels, 4 x 4 = 16, which leaves 48 in the planner's
    // colour.
    EXPECT_EQ(canvas.count(0xFFFFFFu), 16) << "four set pixels in every other row show the working-time white";
    look.FillPlannerTimeBar(nullptr, dc.get(), CRect(0, 0, 8, 8), TRUE, 2, RGB(200, 0, 0));
    EXPECT_EQ(canvas.count(own), 64) << "other kinds: solid in the own colour";
    look.FillPlannerTimeBar(nullptr, dc.get(), CRect(0, 0, 8, 8), FALSE, 2, RGB(200, 0, 0));
    EXPECT_EQ(canvas.rgb(3, 3), marlevo::testkit::PixelOf(globalData.clrBtnFace));
}
