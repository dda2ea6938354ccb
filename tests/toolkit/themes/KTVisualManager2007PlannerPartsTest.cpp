// The skinned look's planner parts in the program's black style, over the
// day, month and schedule views (a planner window of the planner's tests,
// showing a view of that type, stands for each view): captions today and on other days, the bars in the
// style's planner colours, the time bar and the working and non-working
// areas with their frames, and the shades of the view colour.
#include <gtest/gtest.h>

#include <algorithm>

#include "Look2007TestSupport.h"
#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/planner/PlannerTestView.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/KTPlannerStartup.h"
#include "toolkit/planner/KTPlannerView.h"
#include "toolkit/themes/KTVisualManager2007.h"

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using themetest::DcOf;

namespace skinplanner {

// The tests compare unpainted pixels with this ground masked to 0xFFFFFF, because the canvas hands
// pixels back without the alpha byte. Its red and blue are both 0x10, so it needs no PixelOf
// conversion: it reads the same in COLORREF byte order.
constexpr uint32_t kPlannerPartsPaper = 0xFF10A010u;
// The view colour is the only tint here, because the shade tests measure its saturation. The other
// colours are near-black greys one step apart, so an exact pixel match tells which field a drawing
// method read.
constexpr COLORREF kPlannerViewColour = RGB(100, 150, 200), kPlannerNcArea = RGB(1, 1, 1), kPlannerNcLine = RGB(2, 2, 2);
constexpr COLORREF kPlannerNcText = RGB(3, 3, 3), kPlannerTodayBorder = RGB(4, 4, 4), kPlannerToday = RGB(5, 5, 5);


// Each test gets four planner windows, one for each view type, under one hidden host. None of them
// has WS_VISIBLE: the tests pass the windows as arguments only and paint into canvases of their
// own.
class PlannerPartsTest : public look2007test::Look2007BlackStyleTest {
protected:
    // The base set-up runs first because it provides the look whose colours are overwritten next.
    // A failed ASSERT here makes GoogleTest skip the test body but still run TearDown.
    void SetUp() override
    {
        Look2007BlackStyleTest::SetUp();
        look->m_clrPlannerWork = kPlannerViewColour;
        look->m_clrPlannerNcArea = kPlannerNcArea;
        look->m_clrPlannerNcLine = kPlannerNcLine;
        look->m_clrPlannerNcText = kPlannerNcText;
        look->m_clrPlannerTodayBorder = kPlannerTodayBorder;
        // Start and finish are equal in both caption parts, so the gradient is flat and one probe
        // anywhere inside the caption is enough.
        look->m_clrPlannerTodayCaption1Start = look->m_clrPlannerTodayCaption1Finish = kPlannerToday;
        look->m_clrPlannerTodayCaption2Start = look->m_clrPlannerTodayCaption2Finish = kPlannerToday;
        KTStartPlanner();
        ASSERT_TRUE(host.CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
        const int types[] = {CKTPlannerManagerCtrl::kDay, CKTPlannerManagerCtrl::kMonth,
                             CKTPlannerManagerCtrl::kSchedule, CKTPlannerManagerCtrl::kWeek};
        // This list runs parallel to types: index i pairs a window with its view type and also
        // gives it the child id 10 + i.
        CKTPlannerManagerCtrl* planners[] = {&day, &month, &schedule, &week};
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(planners[i]->Create(WS_CHILD, CRect(0, 0, 400, 300), &host, 10 + i));
            planners[i]->SetType(types[i], FALSE);
            // The type is read back because the expectations below rest on which view each window
            // shows.
            ASSERT_EQ(planners[i]->GetType(), types[i]);
        }
    }
    void TearDown() override
    {
        // The children go before the host that owns them, and all the windows go before the base
        // tear-down. The handle checks are needed because SetUp may have stopped before every
        // window was made.
        for (CKTPlannerManagerCtrl* planner : {&day, &month, &schedule, &week}) {
            if (planner->GetSafeHwnd() != nullptr) planner->DestroyWindow();
        }
        if (host.GetSafeHwnd() != nullptr) host.DestroyWindow();
        Look2007BlackStyleTest::TearDown();
    }
    CWnd host;
    // A planner window showing the view of each type.
    planner_test::TestPlanner day, month, schedule, week;
};

}  // namespace skinplanner

using namespace skinplanner;

// Each case paints the caption (10,10)-(60,30) on fresh paper and probes row 20: column 10 is the
// caption's own left edge, column 9 the one just outside, where a frame one pixel wider would
// show.
TEST_F(PlannerPartsTest, CaptionsTodayAndOnOtherDays)
{
    const struct {
        const char* name;
        CWnd* view;
        BOOL today, noBorder;
        bool edgeTouched;     // the rectangle's own left column is drawn on
        // COLORREF(-1) has its top byte set, which RGB() never produces, so it cannot be mistaken
        // for an expected frame colour.
        COLORREF outerFrame;  // the column left of the rectangle (-1: untouched)
    } cases[] = {
        {"day view, another day: deflated, no border", &day, FALSE, FALSE, false, COLORREF(-1)},
        {"day view, today", &day, TRUE, FALSE, true, COLORREF(-1)},
        {"month view, another day: framed a pixel wider", &month, FALSE, FALSE, true, kPlannerViewColour},
        {"week view, today", &week, TRUE, FALSE, true, kPlannerTodayBorder},
        {"week view, today without border", &week, TRUE, TRUE, true, COLORREF(-1)},
    };
    const CRect caption(10, 10, 60, 30);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PixelCanvas canvas(80, 40, kPlannerPartsPaper);
        // The DcOf temporary lives until the end of the full expression, so the device context
        // outlasts the call. With no view flag set the returned text colour is 0 in each of the
        // five cases.
        EXPECT_EQ(look->FillPlannerCaption(DcOf(canvas.dc()).get(), c.view, caption, c.today, FALSE, c.noBorder, TRUE),
                  0u);
        EXPECT_EQ(canvas.rgb(caption.left, 20) != (kPlannerPartsPaper & 0xFFFFFF), c.edgeTouched);
        if (c.outerFrame == COLORREF(-1))
            EXPECT_EQ(canvas.rgb(caption.left - 1, 20), kPlannerPartsPaper & 0xFFFFFF);
        else
            EXPECT_EQ(canvas.rgb(caption.left - 1, 20), PixelOf(c.outerFrame));
        // Of the five cases only "week view, today" passes this condition, so the flat today fill
        // is probed once, in the upper part of the caption.
        if (c.today && !c.noBorder && c.view != &day) EXPECT_EQ(canvas.rgb(30, 15), PixelOf(kPlannerToday));
    }
    // The month view while the view flag is set: nothing, the caption text colour.
    look->SetPlannerViewState(0, 1);
    PixelCanvas canvas(80, 40, kPlannerPartsPaper);
    EXPECT_EQ(look->FillPlannerCaption(DcOf(canvas.dc()).get(), &month, caption, TRUE, FALSE, FALSE, TRUE), kPlannerNcText);
    // All 3200 pixels are still paper, although the caption was asked for as today's.
    EXPECT_EQ(canvas.count(kPlannerPartsPaper & 0xFFFFFF), 80 * 40);
}

// The views' day captions reach the caption fill through their caption
// frame (the second flag is today's): each picture is the fill's, and the
// view's rectangle comes back as it went.
TEST_F(PlannerPartsTest, ViewsDayCaptionsReachTheCaptionFill)
{
    // The views are compared with what this look draws, so the comparison only means something
    // while this look is the current manager.
    ASSERT_EQ(CKTVisualManager::Current(), look);
    const CRect caption(10, 10, 60, 30);
    for (planner_test::TestPlanner* planner : {&day, &month, &week}) {
        CKTPlannerView* view = planner->GetCurrentView();
        ASSERT_NE(view, nullptr);
        for (const BOOL today : {FALSE, TRUE}) {
            SCOPED_TRACE(testing::Message() << planner->GetType() << " today " << today);
            // One canvas takes the view's drawing and the other the direct fill, both from the
            // same paper, so any difference comes from the calls.
            PixelCanvas byView(80, 40, kPlannerPartsPaper), byFill(80, 40, kPlannerPartsPaper);
            CRect rect = caption;
            // The rectangle goes in as a copy because the call can change it; the next line
            // requires it to come back unchanged.
            const COLORREF text = view->DrawCaptionFrame(DcOf(byView.dc()).get(), rect, FALSE, today, FALSE);
            EXPECT_EQ(rect, caption);
            EXPECT_EQ(text, look->FillPlannerCaption(DcOf(byFill.dc()).get(), planner, caption, today, FALSE, FALSE, TRUE));
            // ASSERT ends the test at the first differing pixel instead of reporting up to 3200 of
            // them.
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 80; ++x) ASSERT_EQ(byView.rgb(x, y), byFill.rgb(x, y)) << x << "," << y;
        }
    }
    // The schedule view asks with an empty rectangle for the colour only: nothing is drawn.
    CKTPlannerView* view = schedule.GetCurrentView();
    ASSERT_NE(view, nullptr);
    PixelCanvas canvas(80, 40, kPlannerPartsPaper);
    CRect none;
    view->DrawCaptionFrame(DcOf(canvas.dc()).get(), none, FALSE, FALSE, TRUE);
    EXPECT_EQ(canvas.count(kPlannerPartsPaper & 0xFFFFFF), 80 * 40);
}

TEST_F(PlannerPartsTest, BarsInThePlannerColours)
{
    PixelCanvas canvas(200, 60, kPlannerPartsPaper);
    DcOf dc(canvas.dc());
    // Zero differs from kPlannerNcLine, so the check below fails unless the call writes the line
    // colour through this argument.
    COLORREF line = 0;
    EXPECT_EQ(look->FillPlannerWeekBar(dc.get(), &month, CRect(0, 0, 40, 20), line), kPlannerNcText);
    EXPECT_EQ(line, kPlannerNcLine);
    EXPECT_EQ(canvas.rgb(20, 10), PixelOf(kPlannerNcArea));
    // Columns 50 to 89 lie clear of the week bar's 0 to 39, so both can share the canvas without
    // one probe seeing the other fill.
    look->FillPlannerMonthCaption(dc.get(), &month, CRect(50, 0, 90, 20));
    EXPECT_EQ(canvas.rgb(70, 10), PixelOf(kPlannerNcArea));
    const struct {
        CWnd* view;
        COLORREF fill;
        bool border;
    } captions[] = {{&month, kPlannerNcArea, true}, {&day, kPlannerViewColour, false}, {&schedule, kPlannerViewColour, false}};
    for (const auto& c : captions) {
        PixelCanvas band(60, 40, kPlannerPartsPaper);
        look->FillPlannerWeekDayCaption(DcOf(band.dc()).get(), c.view, CRect(0, 10, 40, 30));
        EXPECT_EQ(band.rgb(20, 20), PixelOf(c.fill));
        look->DrawPlannerWeekDayCaptionBorder(DcOf(band.dc()).get(), c.view, CRect(0, 10, 40, 30));
        // The band covers rows 10 to 29, and the month view's border in its last column, 39, runs
        // two rows past each end: rows 8 to 31. Rows 7 and 32 must stay free of it.
        for (int y : {8, 20, 31}) EXPECT_EQ(band.rgb(39, y) == PixelOf(kPlannerNcText), c.border) << y;
        EXPECT_NE(band.rgb(39, 7), PixelOf(kPlannerNcText));
        EXPECT_NE(band.rgb(39, 32), PixelOf(kPlannerNcText));
    }
}

TEST_F(PlannerPartsTest, DayCaptionsBySchedule)
{
    for (const BOOL scheduleView : {FALSE, TRUE}) {
        SCOPED_TRACE(scheduleView);
        PixelCanvas canvas(60, 40, kPlannerPartsPaper);
        look->FillPlannerDayCaption(DcOf(canvas.dc()).get(), scheduleView ? &schedule : &day, CRect(0, 0, 40, 20),
                                    scheduleView);
        // The line sits on the right side in a schedule view, probed at (39,10), and along the
        // bottom otherwise, probed at (20,19).
        const uint32_t line = canvas.rgb(scheduleView ? 39 : 20, scheduleView ? 10 : 19);
        // The qualified name reads the member as CKTVisualManager2003 declares it, whatever a
        // derived class has under the same name.
        EXPECT_EQ(line, PixelOf(look->CKTVisualManager2003::m_clrPlannerTodayBorder)) << "the gradient look's pen";
    }
}

TEST_F(PlannerPartsTest, TimeBarAndAreas)
{
    const COLORREF working = CKTVisualManager2007::GetPastelColor(kPlannerViewColour, TRUE, FALSE);
    const struct {
        const char* name;
        int mode, flag;
        CWnd* view;
        bool framed;
    } cases[] = {
        {"view flag: the working colour", 0, 1, &week, false},
        {"mode: framed in a week view", 1, 1, &week, true},
        {"mode: no frame in a day view", 1, 1, &day, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets mode and flag itself because the look keeps them. The last case leaves 1
        // and 1 behind, and the areas after the loop are drawn in that state.
        look->SetPlannerViewState(c.mode, c.flag);
        PixelCanvas canvas(60, 40, kPlannerPartsPaper);
        const CRect bar(10, 10, 40, 30);
        look->FillPlannerTimeBar(c.view, DcOf(canvas.dc()).get(), bar, TRUE, 0, CKTVisualManager2007::kNoColor);
        EXPECT_EQ(canvas.rgb(25, 20), PixelOf(working));
        // The frame is two pixels wide across the edge of the bar: column 9 outside and column 10
        // inside.
        EXPECT_EQ(canvas.rgb(bar.left - 1, 20) == PixelOf(kPlannerTodayBorder), c.framed) << "the outer frame";
        EXPECT_EQ(canvas.rgb(bar.left, 20) == PixelOf(kPlannerTodayBorder), c.framed) << "the inner frame";
    }
    // The three areas share this canvas at columns 0 to 29, 40 to 69 and 80 to 109, so their
    // probes do not overlap.
    PixelCanvas canvas(120, 40, kPlannerPartsPaper);
    DcOf dc(canvas.dc());
    look->FillPlannerWorkingArea(dc.get(), &day, CRect(0, 0, 30, 20));
    EXPECT_EQ(canvas.rgb(15, 10), PixelOf(CKTVisualManager2007::GetPastelColor(kPlannerViewColour, FALSE, TRUE)));
    look->FillPlannerNonWorkingArea(dc.get(), &day, CRect(40, 0, 70, 20), FALSE, TRUE);
    EXPECT_EQ(canvas.rgb(40, 10), kPlannerPartsPaper & 0xFFFFFF) << "one column in";
    EXPECT_EQ(canvas.rgb(41, 10), PixelOf(CKTVisualManager2007::GetDeepColor(kPlannerViewColour)));
    // With the two flags swapped the call draws only the frame, in columns 80 and 81 on the left,
    // and leaves the middle as paper.
    look->FillPlannerNonWorkingArea(dc.get(), &day, CRect(80, 10, 110, 30), TRUE, FALSE);
    EXPECT_EQ(canvas.rgb(81, 20), PixelOf(kPlannerTodayBorder));
    EXPECT_EQ(canvas.rgb(80, 20), PixelOf(kPlannerTodayBorder)) << "the second frame, a pixel wider";
    EXPECT_EQ(canvas.rgb(95, 20), kPlannerPartsPaper & 0xFFFFFF) << "a frame only";
}

TEST_F(PlannerPartsTest, ShadesOfTheViewColour)
{
    EXPECT_EQ(look->GetPlannerHourLineColor(&day), CKTVisualManager2007::GetDeepColor(kPlannerViewColour));
    EXPECT_EQ(look->GetPlannerHalfHourLineColor(&day), CKTVisualManager2007::GetMediumDeepColor(kPlannerViewColour));
    for (const BOOL a : {FALSE, TRUE}) {
        for (const BOOL b : {FALSE, TRUE})
            EXPECT_EQ(look->GetPlannerWorkingColor(&day, a, b), CKTVisualManager2007::GetPastelColor(kPlannerViewColour, a, b));
    }
    EXPECT_EQ(look->GetPlannerAccentColor(), RGB(31, 111, 0));
    const COLORREF fallback = RGB(9, 9, 9);
    // The fallback comes back only for TRUE with a third argument of 0. Both TRUE with 0x10 and
    // FALSE with 0 give the derived dark colour.
    EXPECT_EQ(look->GetPlannerDarkColor(&day, TRUE, 0, fallback), fallback);
    const COLORREF dark = look->GetPlannerDarkColor(&day, TRUE, 0x10, fallback);
    EXPECT_EQ(dark, look->GetPlannerDarkColor(&day, FALSE, 0, fallback));
    double h1 = 0, s1 = 0, v1 = 0, h2 = 0, s2 = 0, v2 = 0;
    CKTDrawManager::RgbToHsv(kPlannerViewColour, h1, s1, v1);
    CKTDrawManager::RgbToHsv(dark, h2, s2, v2);
    // For RGB(100, 150, 200) the largest channel halves from 200 to about 100.
    EXPECT_NEAR(v2, v1 * 0.5, 0.01);
    // The view colour's saturation is (200 - 100) / 200 = 0.5, so 0.94 is expected, below the cap
    // of 1. The tolerance is wider here because at a largest channel of 100 one step of the
    // smallest channel already moves saturation by 0.01.
    EXPECT_NEAR(s2, std::min(1.0, s1 * 1.88), 0.02);
}
