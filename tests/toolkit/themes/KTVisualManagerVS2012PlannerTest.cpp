// The 2012 studio look's planner parts on real planners of each view kind:
// day captions (today with and without its border), the day-caption strip,
// week-day borders for month views only, working areas, the working colour
// mix, and the planner colours the look answers in and out of normal mode.
#include <gtest/gtest.h>

#include <memory>

#include "platform/afxgdi/Dc.h"
#include "platform/testkit/PixelCanvas.h"

#include "Studio2012LookTest.h"
#include "ThemeTestSupport.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/planner/KTAppointmentMultiStorage.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/KTPlannerStartup.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace kt_visual_manager_vs2012_planner_test {

using marlevo::testkit::PixelCanvas;
using themetest::BrushColorOf;
using themetest::ColorAt;
using themetest::DcOf;
using Look = CKTVisualManagerVS2012;
using Planner = CKTPlannerManagerCtrl;

namespace {

constexpr uint32_t kPaper = 0xFFFF00FFu;
constexpr COLORREF kPaperColor = RGB(255, 0, 255);
constexpr COLORREF kDefault = 0xFF000000u;
const CRect kRect(0, 0, 60, 20);

class KTVisualManagerVS2012PlannerTest : public themetest::Studio2012LookTest {
protected:
    void SetUp() override
    {
        Studio2012LookTest::SetUp();
        KTStartPlanner();
        ASSERT_TRUE(m_host.CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
        const int types[] = {Planner::kDay, Planner::kWeek, Planner::kMonth, Planner::kSchedule, Planner::kMulti};
        for (int i = 0; i < kPlannerCount; ++i) {
            m_planners[i] = std::make_unique<Planner>(
                types[i] == Planner::kMulti ? RUNTIME_CLASS(CKTAppointmentMultiStorage) : nullptr);
            ASSERT_TRUE(m_planners[i]->Create(WS_CHILD, CRect(0, 0, 400, 300), &m_host, 10 + i));
            m_planners[i]->SetType(types[i], FALSE);
            ASSERT_EQ(m_planners[i]->GetType(), types[i]);
        }
    }
    void TearDown() override
    {
        for (auto& planner : m_planners)
            if (planner != nullptr && planner->GetSafeHwnd() != nullptr) planner->DestroyWindow();
        m_host.DestroyWindow();
        Studio2012LookTest::TearDown();
    }
    Planner* Of(int type)
    {
        for (auto& planner : m_planners)
            if (planner->GetType() == type) return planner.get();
        return nullptr;
    }
    template <typename Paint>
    static std::unique_ptr<PixelCanvas> Painted(Paint paint, int width = 80)
    {
        auto canvas = std::make_unique<PixelCanvas>(width, 40, kPaper);
        {
            DcOf dc(canvas->dc());
            paint(dc.get());
        }
        return canvas;
    }
    static constexpr int kPlannerCount = 5;
    CWnd m_host;
    std::unique_ptr<Planner> m_planners[kPlannerCount];
};

}  // namespace

// Day captions: a caption that is not today fills the bar face, one pixel
// short at the bottom in month and week views and at the left in day views;
// today fills the today colour with white text, framed unless asked not to
// or its border is the default colour.
TEST_F(KTVisualManagerVS2012PlannerTest, DayCaptionsByViewKindAndToday)
{
    Look look(TRUE);
    struct Case {
        int type;
        bool bottomLeft, leftLeft;  // the pixel row or column left unpainted
    };
    for (const Case& c : {Case{Planner::kMonth, true, false}, Case{Planner::kWeek, true, false},
                          Case{Planner::kDay, false, true}, Case{Planner::kSchedule, false, true}}) {
        SCOPED_TRACE(c.type);
        COLORREF text = 0;
        const auto canvas = Painted([&](CDC* dc) {
            text = look.FillPlannerCaption(dc, Of(c.type), kRect, FALSE, FALSE, FALSE, FALSE);
        });
        EXPECT_EQ(text, globalData.clrBarText);
        EXPECT_EQ(ColorAt(*canvas, 30, 10), globalData.clrBarFace);
        EXPECT_EQ(ColorAt(*canvas, 30, kRect.bottom - 1) == kPaperColor, c.bottomLeft);
        EXPECT_EQ(ColorAt(*canvas, 0, 10) == kPaperColor, c.leftLeft);
    }
    for (BOOL noBorder : {FALSE, TRUE}) {
        SCOPED_TRACE(noBorder);
        COLORREF text = 0;
        const auto canvas = Painted([&](CDC* dc) {
            text = look.FillPlannerCaption(dc, Of(Planner::kMonth), kRect, TRUE, FALSE, noBorder, FALSE);
        });
        EXPECT_EQ(text, RGB(255, 255, 255));
        EXPECT_EQ(ColorAt(*canvas, 30, 10), look.m_clrAccent);
        EXPECT_EQ(ColorAt(*canvas, 0, 10), noBorder ? look.m_clrAccent : look.m_clrAccentText);
    }
    look.m_clrPlannerTodayBorder = kDefault;
    const auto unframed =
        Painted([&](CDC* dc) { look.FillPlannerCaption(dc, Of(Planner::kDay), kRect, TRUE, FALSE, FALSE, FALSE); });
    EXPECT_EQ(ColorAt(*unframed, 0, 10), look.m_clrAccent) << "the default border colour: filled, not framed";
}

// The day-caption strip: the accent's highlight with an accent line two
// pixels in from the right edge in schedule views, from the bottom elsewhere.
TEST_F(KTVisualManagerVS2012PlannerTest, DayCaptionStripRightForScheduleViews)
{
    Look look(TRUE);
    const CRect strip(0, 0, 60, 20);
    for (int type : {Planner::kSchedule, Planner::kDay, Planner::kMonth}) {
        SCOPED_TRACE(type);
        const bool schedule = type == Planner::kSchedule;
        const auto canvas = Painted([&](CDC* dc) { look.FillPlannerDayCaption(dc, Of(type), strip, FALSE); });
        EXPECT_EQ(ColorAt(*canvas, 10, 5), look.m_clrAccentHilight);
        EXPECT_EQ(ColorAt(*canvas, strip.right - 2, 5) == look.m_clrAccent, schedule);
        EXPECT_EQ(ColorAt(*canvas, 10, strip.bottom - 2) == look.m_clrAccent, !schedule);
    }
}

// Week-day captions: the bar face in month views, the half-hour line colour
// elsewhere; their border only in month views.
TEST_F(KTVisualManagerVS2012PlannerTest, WeekDayCaptionAndBorderForMonthViews)
{
    Look look(TRUE);
    for (int type : {Planner::kMonth, Planner::kWeek, Planner::kDay}) {
        SCOPED_TRACE(type);
        const bool month = type == Planner::kMonth;
        const auto caption = Painted([&](CDC* dc) { look.FillPlannerWeekDayCaption(dc, Of(type), kRect); });
        EXPECT_EQ(ColorAt(*caption, 30, 10), month ? globalData.clrBarFace : look.m_clrPlannerNonWork);
        const auto border =
            Painted([&](CDC* dc) { look.DrawPlannerWeekDayCaptionBorder(dc, Of(type), CRect(10, 5, 30, 15)); });
        EXPECT_EQ(ColorAt(*border, 29, 4) == look.m_clrPlannerNonWork, month) << "from top - 2";
        EXPECT_EQ(ColorAt(*border, 29, 16) == look.m_clrPlannerNonWork, month) << "to bottom + 2";
        EXPECT_EQ(ColorAt(*border, 20, 10), kPaperColor);
    }
}

// Working areas in the bar face over a non-working line; the week bar and
// month caption in the bar face; non-working areas one pixel in, in the
// hour-line colour.
TEST_F(KTVisualManagerVS2012PlannerTest, AreasAndBars)
{
    Look look(TRUE);
    Planner* day = Of(Planner::kDay);
    const auto working = Painted([&](CDC* dc) { look.FillPlannerWorkingArea(dc, day, kRect); });
    EXPECT_EQ(ColorAt(*working, 30, kRect.bottom - 2), globalData.clrBarFace);
    EXPECT_EQ(ColorAt(*working, 30, kRect.bottom - 1), look.m_clrPlannerNonWork) << "along the raised bottom";
    COLORREF line = 0, text = 0;
    const auto bar = Painted([&](CDC* dc) { text = look.FillPlannerWeekBar(dc, day, kRect, line); });
    EXPECT_EQ(ColorAt(*bar, 30, 10), globalData.clrBarFace);
    EXPECT_EQ(line, look.m_clrPlannerNonWork);
    EXPECT_EQ(text, globalData.clrBarText);
    EXPECT_EQ(ColorAt(*Painted([&](CDC* dc) { look.FillPlannerMonthCaption(dc, day, kRect); }), 30, 10),
              globalData.clrBarFace);
    const auto other = Painted([&](CDC* dc) { look.FillPlannerNonWorkingArea(dc, day, kRect, FALSE, TRUE); });
    EXPECT_EQ(ColorAt(*other, 0, 10), kPaperColor);
    EXPECT_EQ(ColorAt(*other, 1, 10), look.m_clrAccent);
}

// The working colour: the look's work colour mixed half and half with the
// non-working colour (selected: the non-working colour), against the 2003
// look's answer when the view has a colour of its own.
TEST_F(KTVisualManagerVS2012PlannerTest, WorkingColourMix)
{
    Look look(TRUE);
    look.m_clrPlannerBack = look.m_clrPlannerWork;  // a view in the look's work colour
    ASSERT_EQ(look.GetPlannerViewColor(kDefault), look.m_clrPlannerWork);
    const auto half = [](COLORREF a, COLORREF b) {
        return RGB((GetRValue(a) * 50 + GetRValue(b) * 50) / 100, (GetGValue(a) * 50 + GetGValue(b) * 50) / 100,
                   (GetBValue(a) * 50 + GetBValue(b) * 50) / 100);
    };
    EXPECT_EQ(look.GetPlannerWorkingColor(nullptr, TRUE, FALSE),
              half(look.GetPlannerViewColorUnchanged(kDefault), look.m_clrPlannerNonWork));
    EXPECT_EQ(look.GetPlannerWorkingColor(nullptr, FALSE, FALSE),
              half(look.GetPlannerViewColorMixed(kDefault), look.m_clrPlannerNonWork));
    EXPECT_EQ(look.GetPlannerWorkingColor(nullptr, TRUE, TRUE), look.m_clrPlannerNonWork);
    look.m_clrPlannerBack = RGB(10, 200, 30);  // the view's own colour
    ASSERT_NE(look.GetPlannerViewColor(kDefault), look.m_clrPlannerWork);
    EXPECT_EQ(look.GetPlannerWorkingColor(nullptr, TRUE, FALSE),
              look.CKTVisualManager2003::GetPlannerWorkingColor(nullptr, TRUE, FALSE));
}

// A planner without a colour of its own is in the look's work colour in every
// style (the working colours then follow the look), so an appointment in the
// planner colour writes the bar text on the bar face: light on dark in the
// dark style, never on the gradient look's pale yellow. Outside normal colour
// mode the gradient look's planner colour stands.
TEST_F(KTVisualManagerVS2012PlannerTest, PlannerWithoutOwnColourTakesTheWorkColour)
{
    for (const Look::VS2012Style style : {Look::VS2012_Light, Look::VS2012_Dark, Look::VS2012_Blue}) {
        SCOPED_TRACE(style);
        Choose(style);
        Look look(TRUE);
        EXPECT_EQ(look.GetPlannerViewColor(kDefault), look.m_clrPlannerWork);
        EXPECT_EQ(look.GetPlannerViewColorUnchanged(kDefault), globalData.clrBarHilite);
        COLORREF back = kDefault, outBack = 0, frame = 0, secondFrame = 0, text = kDefault;
        look.GetPlannerAppointmentColors(Of(Planner::kWeek), FALSE, FALSE, FALSE, 0x20000, back, outBack, frame,
                                         secondFrame, text);
        EXPECT_EQ(back, globalData.clrBarFace);
        EXPECT_EQ(text, globalData.clrBarText);
        const int contrast = CKTDrawManager::ColorLuminance(back) - CKTDrawManager::ColorLuminance(text);
        EXPECT_GT(contrast < 0 ? -contrast : contrast, 100) << "text legible on its background";
    }
    Choose(Look::VS2012_Dark);
    themetest::UseHighContrast();
    Look look(TRUE);
    CKTVisualManager2003 gradient(TRUE);
    EXPECT_EQ(look.GetPlannerViewColor(kDefault), gradient.GetPlannerViewColor(kDefault));
}

// Colour answers: the theme code and level, hour lines, appointment text,
// and the default colour in every colour mode.
TEST_F(KTVisualManagerVS2012PlannerTest, ColourAnswersInAndOutOfNormalMode)
{
    {
        Look look(TRUE);
        EXPECT_EQ(look.GetPlannerDrawFlags(), 0xCE76EB5Cu);
        EXPECT_EQ(look.GetPlannerThemeLevel(), 3);
        EXPECT_EQ(look.GetPlannerHourLineColor(nullptr), look.m_clrAccent);
        EXPECT_EQ(look.GetPlannerHalfHourLineColor(nullptr), look.m_clrPlannerNonWork);
        EXPECT_EQ(look.GetPlannerAppointmentTextColor(kDefault), look.m_clrAccent);
        EXPECT_EQ(look.GetPlannerAppointmentTextColor(RGB(1, 2, 3)), RGB(1, 2, 3));
        EXPECT_EQ(look.GetPlannerDarkColor(nullptr, TRUE, 0, RGB(9, 9, 9)), kDefault);
    }
    themetest::UseHighContrast();
    Look look(TRUE);
    EXPECT_EQ(look.GetPlannerDrawFlags(), 0u);
    EXPECT_EQ(look.GetPlannerThemeLevel(), 0);
    EXPECT_EQ(look.GetPlannerDarkColor(nullptr, TRUE, 0, RGB(9, 9, 9)), kDefault) << "high contrast too";
    EXPECT_EQ(look.GetPlannerHourLineColor(nullptr), look.CKTVisualManagerVS2010::GetPlannerHourLineColor(nullptr));
}

// What the views reach for a day caption: today (the hot caption) in the
// today colours, framed unless the caller asks for no line, others in the
// bar face; the caller's rectangle comes back as it went.
TEST_F(KTVisualManagerVS2012PlannerTest, ViewsDayCaptionsGoThroughTheCaptionFill)
{
    Look look(TRUE);
    struct Case {
        BOOL selected, hot, noLine;
        COLORREF inside, edge, text;
    };
    const Case cases[] = {
        {FALSE, TRUE, FALSE, look.m_clrAccent, look.m_clrPlannerTodayBorder, RGB(255, 255, 255)},
        {FALSE, TRUE, TRUE, look.m_clrAccent, look.m_clrAccent, RGB(255, 255, 255)},
        {TRUE, FALSE, FALSE, globalData.clrBarFace, globalData.clrBarFace, globalData.clrBarText},
        {FALSE, FALSE, FALSE, globalData.clrBarFace, globalData.clrBarFace, globalData.clrBarText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selected << c.hot << c.noLine);
        CRect rect = kRect;
        COLORREF text = 0;
        const auto canvas = Painted([&](CDC* dc) {
            text = look.DrawPlannerAppointmentFrame(dc, Of(Planner::kWeek), rect, c.selected, c.hot, c.noLine, TRUE);
        });
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(rect, kRect);
        EXPECT_EQ(ColorAt(*canvas, 30, 10), c.inside);
        EXPECT_EQ(ColorAt(*canvas, 30, 0), c.edge);
    }
}

// Plain captions: month and week views' captions other than day captions are
// not filled at all, today's neither, and take the bar text; day views'
// captions are filled whatever the option.
TEST_F(KTVisualManagerVS2012PlannerTest, PlainCaptionsInMonthAndWeekViews)
{
    Look look(TRUE);
    struct Case {
        int type;
        BOOL dayCaption, today;
        bool filled;
    };
    const Case cases[] = {
        {Planner::kMonth, FALSE, FALSE, false}, {Planner::kMonth, FALSE, TRUE, false},
        {Planner::kWeek, FALSE, TRUE, false},   {Planner::kMonth, TRUE, FALSE, true},
        {Planner::kWeek, TRUE, TRUE, true},     {Planner::kDay, FALSE, FALSE, true},
        {Planner::kDay, FALSE, TRUE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << c.dayCaption << c.today);
        look.SetPlannerCaptionMode(c.dayCaption);
        COLORREF text = 0;
        const auto canvas = Painted(
            [&](CDC* dc) { text = look.FillPlannerCaption(dc, Of(c.type), kRect, c.today, FALSE, FALSE, FALSE); });
        EXPECT_EQ(ColorAt(*canvas, 30, 10) != kPaperColor, c.filled);
        if (!c.filled) EXPECT_EQ(text, globalData.clrBarText);
    }
}

// Caption text: in the caller's colour, two pixels in from either side, no
// highlight for a selected caption; the DC's text colour comes back.
TEST_F(KTVisualManagerVS2012PlannerTest, CaptionTextInsetInItsColour)
{
    Look look(TRUE);
    const COLORREF red = RGB(200, 0, 0);
    const CRect rect(0, 0, 30, 20);
    for (int alignment : {0, 2}) {
        SCOPED_TRACE(alignment);
        COLORREF after = 0;
        const auto canvas = Painted([&](CDC* dc) {
            dc->SetTextColor(RGB(1, 2, 3));
            dc->SetBkMode(TRANSPARENT);  // as the views paint their captions
            look.DrawPlannerCaption(dc, nullptr, rect, "MMMMMMMMMM", red, alignment, TRUE);
            after = dc->GetTextColor();
        });
        EXPECT_EQ(after, RGB(1, 2, 3));
        int inside = 0, outside = 0, other = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 80; ++x) {
                const COLORREF pixel = ColorAt(*canvas, x, y);
                const bool within = x >= rect.left + 2 && x < rect.right - 2 && y < rect.bottom;
                if (pixel == kPaperColor) continue;
                if (GetGValue(pixel) != 0) ++other;  // smoothed edges mix red and paper, both without green
                (within ? inside : outside)++;
            }
        EXPECT_GT(inside, 0);
        EXPECT_EQ(outside, 0) << "clipped two pixels in";
        EXPECT_EQ(other, 0) << "no highlight behind the text";
    }
}

// The time bar (a planner cell's background): a selected cell takes the
// accent, others the 2003 look's fill; today's cell gets a frame in the
// today border except in day views.
TEST_F(KTVisualManagerVS2012PlannerTest, TimeBarFillAndFrameOptions)
{
    Look look(TRUE);
    const auto older = Painted([&](CDC* dc) {
        look.CKTVisualManager2003::FillPlannerTimeBar(Of(Planner::kMonth), dc, kRect, TRUE, Planner::kMonth, kDefault);
    });
    const COLORREF plain = ColorAt(*older, 30, 10);
    ASSERT_NE(plain, look.m_clrAccent);
    ASSERT_NE(plain, look.m_clrPlannerTodayBorder);
    struct Case {
        int type;
        BOOL today, selected;
        bool framed;
    };
    const Case cases[] = {
        {Planner::kMonth, FALSE, FALSE, false}, {Planner::kMonth, FALSE, TRUE, false},
        {Planner::kMonth, TRUE, FALSE, true},   {Planner::kWeek, TRUE, TRUE, true},
        {Planner::kDay, TRUE, FALSE, false},    {Planner::kSchedule, TRUE, TRUE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << c.today << c.selected);
        look.SetPlannerCellState(c.today, c.selected);
        const auto canvas = Painted(
            [&](CDC* dc) { look.FillPlannerTimeBar(Of(c.type), dc, kRect, TRUE, c.type, kDefault); });
        const COLORREF fill = c.selected ? look.m_clrAccent : plain;
        EXPECT_EQ(ColorAt(*canvas, 30, 10), fill);
        EXPECT_EQ(ColorAt(*canvas, 0, 10), c.framed ? look.m_clrPlannerTodayBorder : fill);
        EXPECT_EQ(ColorAt(*canvas, 30, kRect.bottom - 1), c.framed ? look.m_clrPlannerTodayBorder : fill);
    }
}

// Week-day captions of day views: the first one, at the view's left edge,
// gets a bar-face column at its left (a pixel lower in multi-resource views);
// other captions and other views do not.
TEST_F(KTVisualManagerVS2012PlannerTest, WeekDayCaptionLeftColumnForDayViews)
{
    Look look(TRUE);
    for (int type : {Planner::kDay, Planner::kMulti, Planner::kWeek}) {
        SCOPED_TRACE(type);
        Planner* planner = Of(type);
        planner->AdjustLayout(FALSE);
        ASSERT_NE(planner->GetCurrentView(), nullptr);
        const int left = planner->GetCurrentView()->GetViewRect().left;
        ASSERT_LT(left, 300);
        const CRect first(left, 0, left + 40, 20), later(left + 50, 0, left + 90, 20);
        const bool dayKind = type != Planner::kWeek;
        const auto canvas = Painted(
            [&](CDC* dc) {
                look.FillPlannerWeekDayCaption(dc, planner, first);
                look.FillPlannerWeekDayCaption(dc, planner, later);
            },
            400);
        EXPECT_EQ(ColorAt(*canvas, left + 20, 10), look.m_clrPlannerNonWork);
        EXPECT_EQ(ColorAt(*canvas, left, 10) == globalData.clrBarFace, dayKind);
        EXPECT_EQ(ColorAt(*canvas, left, 0) == globalData.clrBarFace, type == Planner::kDay);
        EXPECT_EQ(ColorAt(*canvas, left + 50, 10), look.m_clrPlannerNonWork) << "not at the view's left";
    }
}

// Non-working areas: one pixel in from the left; filled in the hour-line
// colour, framed (a pixel wider up, left and down) in the today border.
TEST_F(KTVisualManagerVS2012PlannerTest, NonWorkingAreaFilledAndFramed)
{
    Look look(TRUE);
    const CRect area(0, 5, 60, 20);
    for (BOOL framed : {FALSE, TRUE})
        for (BOOL fill : {FALSE, TRUE}) {
            SCOPED_TRACE(testing::Message() << framed << fill);
            const auto canvas = Painted(
                [&](CDC* dc) { look.FillPlannerNonWorkingArea(dc, Of(Planner::kDay), area, framed, fill); });
            const COLORREF inside = fill ? look.m_clrAccent : kPaperColor;
            const COLORREF frame = framed ? look.m_clrPlannerTodayBorder : kPaperColor;
            EXPECT_EQ(ColorAt(*canvas, 30, 10), inside);
            EXPECT_EQ(ColorAt(*canvas, 0, 10), frame);
            EXPECT_EQ(ColorAt(*canvas, 30, 4), frame) << "a pixel up";
            EXPECT_EQ(ColorAt(*canvas, 30, 20), frame) << "a pixel down";
            EXPECT_EQ(ColorAt(*canvas, 59, 10), framed ? frame : inside);
        }
}

// Appointment colours: the 2010 look's, then both outlines in the today
// colour, a selected appointment's selection outline black; the answer is
// the selection outline. Out of normal colour mode the 2010 look's answers.
TEST_F(KTVisualManagerVS2012PlannerTest, AppointmentOutlinesInTheTodayColour)
{
    struct Colours {
        COLORREF back = RGB(250, 240, 10), outBack = 0, frame = 0, secondFrame = 0, text = kDefault;
    };
    for (bool highContrast : {false, true}) {
        if (highContrast) themetest::UseHighContrast();
        Look look(TRUE);
        for (BOOL selected : {FALSE, TRUE})
            for (BOOL dayView : {FALSE, TRUE}) {
                SCOPED_TRACE(testing::Message() << highContrast << selected << dayView);
                Colours mine, older;
                const COLORREF answer = look.GetPlannerAppointmentColors(nullptr, dayView, selected, TRUE, 1, mine.back,
                                                                         mine.outBack, mine.frame, mine.secondFrame,
                                                                         mine.text);
                const COLORREF olderAnswer = look.CKTVisualManagerVS2010::GetPlannerAppointmentColors(
                    nullptr, dayView, selected, TRUE, 1, older.back, older.outBack, older.frame, older.secondFrame,
                    older.text);
                EXPECT_EQ(mine.back, older.back);
                EXPECT_EQ(mine.outBack, older.outBack);
                EXPECT_EQ(mine.text, older.text);
                const COLORREF today = look.m_clrAccent;
                EXPECT_EQ(mine.frame, highContrast ? older.frame : today);
                EXPECT_EQ(mine.secondFrame, highContrast ? older.secondFrame : selected ? RGB(0, 0, 0) : today);
                EXPECT_EQ(answer, highContrast ? olderAnswer : mine.secondFrame);
            }
    }
}

}  // namespace kt_visual_manager_vs2012_planner_test
