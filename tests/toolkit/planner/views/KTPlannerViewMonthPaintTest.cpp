// What the month view paints: the day captions with their month and year
// fallbacks, the week bar's texts of each type and where its upright text
// starts, the week-day captions, today's caption and the grid lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "WeekViewsFixture.h"
#include "platform/afxwin/WindowDc.h"
#include "platform/testkit/RecordingCanvas.h"
#include "toolkit/themes/KTVisualManager.h"

// A look whose week bar type is the test's and that keeps the caption
// rectangles it is given.
class CWeekBarTypeLook : public CKTVisualManager {
    // The manager is handed over as a runtime class and created from it, so the tests hold no
    // pointer to the instance. That is why the type and the recorded frames are static.
    DECLARE_DYNCREATE(CWeekBarTypeLook)
public:
    // Returns the number as set, even outside 1 to 3, so that a test can see the view hold it to
    // that range.
    int GetPlannerWeekBarType() override { return type; }
    COLORREF DrawPlannerAppointmentFrame(CDC* dc, CWnd* view, CRect& rect, BOOL selected, BOOL hot, BOOL noLine,
                                         BOOL monthView) override
    {
        // The copy is taken before the base class draws, because it gets the rectangle by
        // reference and could change it.
        frames.push_back(rect);
        return CKTVisualManager::DrawPlannerAppointmentFrame(dc, view, rect, selected, hot, noLine, monthView);
    }
    static int type;
    // Grows with each frame drawn under this look and is not emptied by painting; clear it just
    // before the paint to be examined.
    static std::vector<CRect> frames;
};
IMPLEMENT_DYNCREATE(CWeekBarTypeLook, CKTVisualManager)
int CWeekBarTypeLook::type = 1;
std::vector<CRect> CWeekBarTypeLook::frames;

namespace kt_planner_view_month_paint_test {

using marlevo::gdi::RecordedCall;
using marlevo::testkit::RecordingCanvas;
using week_views_test::Date;
using week_views_test::MonthProbe;
using week_views_test::ViewsStage;

// Sets the locale but not the first day of the week, so a test whose weeks matter must choose that
// itself.
class KTPlannerViewMonthPaintTest : public ::testing::Test {
protected:
    void SetUp() override { planner_test::UseUnitedStatesLocale(); }
    void TearDown() override
    {
        // A failed ASSERT leaves a test body before its own reset, so the look is also removed
        // here; otherwise it would stay the default for the tests that follow.
        CKTVisualManager::SetDefaultManager(nullptr);
        ResetLocaleOverrides();
    }
};

// Paints the whole client area into a recording canvas of the same size and returns the calls by
// value, since the canvas ends with the function.
std::vector<RecordedCall> Paint(CKTPlannerView& view, CWnd& window)
{
    CRect client;
    window.GetClientRect(client);
    RecordingCanvas canvas(client.Width(), client.Height());
    view.OnPaint(CDC::FromHandle(canvas.dc()), client);
    return canvas.calls();
}

// Keeps the drawing order and repeated texts; empty strings are dropped.
std::vector<std::string> Texts(const std::vector<RecordedCall>& calls)
{
    std::vector<std::string> texts;
    for (const RecordedCall& call : calls) {
        if ((call.name == "DrawText" || call.name == "ExtTextOut") && !call.text.empty()) texts.push_back(call.text);
    }
    return texts;
}

// Returns the first call whose name and whole text match, or null. The pointer refers into the
// given vector, so that vector must outlive it; don't pass a temporary.
const RecordedCall* FindText(const std::vector<RecordedCall>& calls, const std::string& text,
                             const char* name = "ExtTextOut")
{
    for (const RecordedCall& call : calls) {
        if (call.name == name && call.text == text) return &call;
    }
    return nullptr;
}

// Captions of the first shown cell, a first of the month and 1 January in
// both orders; the narrow fallbacks of long and short captions.
TEST_F(KTPlannerViewMonthPaintTest, DayCaptionsNameTheMonthAndTheYearWhereTheyFit)
{
    // `first` marks the date as the first shown cell, which gets a month name even when it is not
    // the first of a month.
    struct Row {
        const char* why;
        bool dayFirst;
        bool shortCaptions;
        COleDateTime date;
        bool first;
        const char* widthOf;  // the cell is this text's width + 4; null: wide
        const char* text;
    };
    // The fallbacks go step by step: a long "March 1" shrinks to "Mar 1", and a short "Mar 1" to
    // "1". On 1 January a short "1 Jan 28" first loses its year, giving "1 Jan", and then its
    // month, giving "1".
    const Row rows[] = {
        {"first shown cell, month first", false, false, Date(2027, 2, 22), true, nullptr, "February 22"},
        {"first shown cell, day first", true, false, Date(2027, 2, 22), true, nullptr, "22 February"},
        {"first of a month", false, false, Date(2027, 3, 1), false, nullptr, "March 1"},
        {"first of a month, day first", true, false, Date(2027, 3, 1), false, nullptr, "1 March"},
        {"1 January, month first", false, false, Date(2028, 1, 1), false, nullptr, "January 1, 2028"},
        {"1 January, day first", true, false, Date(2028, 1, 1), false, nullptr, "1 January 2028"},
        {"any other day", false, false, Date(2027, 3, 2), false, nullptr, "2"},
        {"long, too narrow: abbreviated", false, false, Date(2027, 3, 1), false, "Mar 1", "Mar 1"},
        {"long, too narrow on 1 January", true, false, Date(2028, 1, 1), false, "1 Jan 28", "1 Jan 28"},
        {"short", false, true, Date(2027, 3, 1), false, nullptr, "Mar 1"},
        {"short, 1 January", false, true, Date(2028, 1, 1), false, nullptr, "Jan 1, 28"},
        {"short, too narrow: the day", false, true, Date(2027, 3, 1), false, "Ma", "1"},
        {"short, 1 January too narrow: without the year", true, true, Date(2028, 1, 1), false, "1 Jan", "1 Jan"},
        {"short, 1 January narrower still: the day", true, true, Date(2028, 1, 1), false, "1 J", "1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // The previous row may have left the other locale in force, so both branches set one
        // before the stage is built.
        if (row.dayFirst) {
            planner_test::UseDayFirst24HourLocale();
        } else {
            planner_test::UseUnitedStatesLocale();
        }
        ViewsStage stage(CKTPlannerManagerCtrl::kMonth, [&row](week_views_test::ViewsPlanner& planner) {
            // Setting kFlagWideCaptions is what selects the short captions here; with no flags the
            // month name is written out where it fits.
            planner.SetDrawFlags(row.shortCaptions ? CKTPlannerView::kFlagWideCaptions : 0, FALSE);
        });
        MonthProbe& view = stage.planner().Month();
        CClientDC dc(&stage.planner());
        // The caption's font must be selected before the width is measured, or the row's width
        // would not match the text it is meant to hold. The earlier font goes back before the
        // device context is released.
        const HFONT before = view.SelectFont(&dc);
        // The text's width plus 4 is just enough for that text, so the next longer form has to
        // give way. 1000 pixels leave room for the longest caption.
        const int width = row.widthOf != nullptr ? dc.GetTextExtent(row.widthOf).cx + 4 : 1000;
        EXPECT_EQ(row.text, std::string(view.GetDayCaptionText(&dc, row.date, row.first, width).GetString()));
        ::SelectObject(dc.GetSafeHdc(), before);
    }
}

// Type 1 shows the week's dates, type 2 its week numbers (two where a
// Monday-to-Sunday week crosses a Sunday-first locale's weeks), type 3 the
// owner's text.
TEST_F(KTPlannerViewMonthPaintTest, WeekBarTexts)
{
    struct Row {
        const char* why;
        bool dayFirst;
        int localeFirst;
        int height;  // of the window
        int type;
        COleDateTime start;
        const char* text;
        int room = INT_MAX;  // along the week's cell
    };
    // 3 March 2025 is a Monday. With Sunday-first weeks, week 10 runs from 2 to 8 March, so Sunday
    // 9 March is already in week 11 and the row reads "10 - 11". With Monday-first weeks the seven
    // days share number 10. A room of 12 pixels leaves the first day or number alone.
    const Row rows[] = {
        {"dates in one month, day first", true, 0, 900, 1, Date(2025, 3, 3), "3 - 9 Mar"},
        {"dates over two months, day first", true, 0, 900, 1, Date(2025, 2, 28), "28 Feb - 6 Mar"},
        {"dates in one month, month first", false, 0, 900, 1, Date(2025, 3, 3), "Mar 3 - 9"},
        {"dates over two months, month first", false, 0, 900, 1, Date(2025, 2, 28), "Feb 28 - Mar 6"},
        {"short rows: month numbers", true, 0, 200, 1, Date(2025, 3, 3), "3 - 9.3"},
        {"no room for the range: the first day", true, 0, 200, 1, Date(2025, 3, 3), "3.3", 12},
        {"week numbers across a Sunday-first week boundary", false, 6, 900, 2, Date(2025, 3, 3), "10 - 11"},
        {"week numbers, Monday first", false, 0, 900, 2, Date(2025, 3, 3), "10"},
        {"two week numbers without room for both: the first", false, 6, 900, 2, Date(2025, 3, 3), "10", 12},
        {"the owner's text", false, 0, 900, 3, Date(2025, 3, 3), "W3"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        if (row.dayFirst) {
            planner_test::UseDayFirst24HourLocale();
        } else {
            planner_test::UseUnitedStatesLocale();
        }
        week_views_test::UseFirstDayOfWeek(row.localeFirst);
        ViewsStage stage(
            CKTPlannerManagerCtrl::kMonth,
            [](week_views_test::ViewsPlanner& planner) { planner.SetDrawFlags(CKTPlannerViewMonth::kFlagWeekBar, FALSE); },
            CRect(0, 0, 500, row.height));
        MonthProbe& view = stage.planner().Month();
        ASSERT_FALSE(view.GetWeekBarRects().IsEmpty());
        CClientDC dc(&stage.planner());
        // The dates are passed in directly, so the planner's own month plays no part; the last day
        // is six days after the first. The row's height still matters, as it decides between month
        // names and month numbers.
        const CString text =
            view.GetWeekBarText(&dc, row.type, row.start, row.start + COleDateTimeSpan(6, 0, 0, 0), row.room);
        EXPECT_EQ(row.text, std::string(text.GetString()));
    }
}

// Type 0 takes the look's type, held to 1..3; every week's text stands
// upright, centred in its row.
TEST_F(KTPlannerViewMonthPaintTest, TheWeekBarTakesTheLooksTypeAndCentresItsUprightTexts)
{
    struct Row {
        int lookType;
        const char* firstText;
    };
    // 0 is raised to 1 and gives dates, 7 is lowered to 3 and gives the owner's text, and 2 passes
    // unchanged. The first shown week starts on 1 March 2027, which is in week 10 with
    // Monday-first weeks.
    const Row rows[] = {{0, "Mar 1 - 7"}, {2, "10"}, {7, "W1"}};
    week_views_test::UseFirstDayOfWeek(0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lookType);
        CWeekBarTypeLook::type = row.lookType;
        // The look is made the default before the stage is built, so the view meets this type from
        // its first layout on.
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CWeekBarTypeLook));
        ViewsStage stage(
            CKTPlannerManagerCtrl::kMonth,
            [](week_views_test::ViewsPlanner& planner) { planner.SetDrawFlags(CKTPlannerViewMonth::kFlagWeekBar, FALSE); },
            CRect(0, 0, 500, 900));
        stage.planner().SetDate(Date(2027, 3, 10), FALSE);
        MonthProbe& view = stage.planner().Month();
        // The view's own type must be 0 here, as that is the value that hands the choice to the
        // look.
        ASSERT_EQ(0, view.GetWeekBarType());
        const std::vector<RecordedCall> calls = Paint(view, stage.planner());
        const RecordedCall* text = FindText(calls, row.firstText);
        ASSERT_NE(nullptr, text);
        ASSERT_EQ("ExtTextOut", text->name);
        CClientDC dc(&stage.planner());
        // Measured with the upright font the view draws with. The extent is that of the unrotated
        // text: cx is its length, which runs up the cell, and cy its height, which lies across it.
        const HFONT before = static_cast<HFONT>(::SelectObject(dc.GetSafeHdc(), view.GetVerticalFont()));
        const CSize size = dc.GetTextExtent(row.firstText);
        ::SelectObject(dc.GetSafeHdc(), before);
        CRect cell = view.GetWeekBarRects()[0];
        cell.DeflateRect(1, 1);
        // An odd remainder is rounded up: with 7 spare pixels across the cell the text starts (7 +
        // 1) / 2 = 4 pixels from its left edge.
        EXPECT_EQ(cell.left + (cell.Width() - size.cy + 1) / 2, text->args[0]);
        // Upright text runs from bottom to top, so its start is measured from the bottom of the
        // cell. With 40 spare pixels it begins 41 / 2 = 20 pixels above the bottom.
        EXPECT_EQ(cell.bottom - (cell.Height() - size.cx + 1) / 2, text->args[1]);
        LOGFONTA upright{};
        ASSERT_NE(0, ::GetObjectA(view.GetVerticalFont(), sizeof upright, &upright));
        // Escapement is in tenths of a degree, so 900 is a quarter turn anticlockwise and the text
        // reads upwards.
        EXPECT_EQ(900, upright.lfEscapement);
        CKTVisualManager::SetDefaultManager(nullptr);
    }
}

TEST_F(KTPlannerViewMonthPaintTest, WeekDayCaptionsShareSaturdayAndSundayAndMayBeUpperCase)
{
    for (const bool upper : {false, true}) {
        SCOPED_TRACE(upper ? "upper case" : "as the locale writes them");
        // Sunday is the locale's first day here, yet the columns run from Monday, because the
        // compressed weekend puts Saturday and Sunday together under the last caption.
        week_views_test::UseFirstDayOfWeek(6);
        ViewsStage stage(CKTPlannerManagerCtrl::kMonth, [upper](week_views_test::ViewsPlanner& planner) {
            planner.SetDrawFlags(upper ? CKTPlannerViewMonth::kFlagUpperWeekDays : 0, FALSE);
        }, CRect(0, 0, 900, 400));
        stage.planner().SetDate(Date(2027, 3, 10), FALSE);
        const std::vector<std::string> texts = Texts(Paint(stage.planner().Month(), stage.planner()));
        const std::vector<std::string> expected = upper ? std::vector<std::string>{"MONDAY", "FRIDAY", "SAT/SUN"}
                                                        : std::vector<std::string>{"Monday", "Friday", "Sat/Sun"};
        // Looks for the first, fifth and last column's caption anywhere among the painted texts;
        // their order is not checked.
        for (const std::string& one : expected) {
            EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), one)) << one;
        }
        EXPECT_EQ(texts.end(), std::find(texts.begin(), texts.end(), upper ? "Sunday" : "SUNDAY"));
    }
}

// Today (10 March 2027) is one pixel shorter than its neighbour; with no
// week bar nothing is drawn left of the first column, with one a line is.
TEST_F(KTPlannerViewMonthPaintTest, TodaysCaptionIsOnePixelShorterAndTheFirstColumnHasALineOnlyWithAWeekBar)
{
    week_views_test::UseFirstDayOfWeek(0);
    for (const bool weekBar : {false, true}) {
        SCOPED_TRACE(weekBar ? "week bar" : "no week bar");
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CWeekBarTypeLook));
        ViewsStage stage(CKTPlannerManagerCtrl::kMonth, [weekBar](week_views_test::ViewsPlanner& planner) {
            planner.SetDrawFlags(weekBar ? CKTPlannerViewMonth::kFlagWeekBar : 0, FALSE);
        });
        stage.planner().SetDate(Date(2027, 3, 10), FALSE);
        MonthProbe& view = stage.planner().Month();
        // Drops frames recorded by any painting while the stage was being set up, so the count
        // below belongs to the one paint that follows.
        CWeekBarTypeLook::frames.clear();
        const std::vector<RecordedCall> calls = Paint(view, stage.planner());
        // Five weeks give 35 day captions, and the compressed weekend leaves six week-day
        // captions, 41 in total. The indexes below need this count, with the day captions recorded
        // first.
        ASSERT_EQ(35u + 6u, CWeekBarTypeLook::frames.size()) << "a frame per day caption and week-day caption";
        // Counted from 1 March, index 9 is 10 March and index 10 is 11 March, in the same week
        // row.
        const CRect today = CWeekBarTypeLook::frames[9];
        const CRect tomorrow = CWeekBarTypeLook::frames[10];
        // Today's frame ends at the cell's top plus the caption height; the neighbour's ends one
        // pixel lower. Comparing each with its own cell keeps the check independent of the
        // window's size.
        EXPECT_EQ(view.GetViewRects()[9].top + view.GetCaptionHeight(), today.bottom);
        EXPECT_EQ(view.GetViewRects()[10].top + view.GetCaptionHeight() + 1, tomorrow.bottom);
        // The line would stand one pixel left of the cells. This is taken from the view's
        // rectangle, as the week bar shifts the first column to the right.
        const int firstLine = view.GetViewRect().left - 1;
        bool lineLeftOfFirstColumn = false;
        for (const RecordedCall& call : calls) {
            // A line is recognised by where its pen starts, at the top of the cells; its length is
            // not looked at.
            if (call.name == "MoveToEx" && call.args[0] == firstLine && call.args[1] == view.GetViewRect().top) {
                lineLeftOfFirstColumn = true;
            }
        }
        EXPECT_EQ(weekBar, lineLeftOfFirstColumn);
        CKTVisualManager::SetDefaultManager(nullptr);
    }
}

}  // namespace kt_planner_view_month_paint_test
