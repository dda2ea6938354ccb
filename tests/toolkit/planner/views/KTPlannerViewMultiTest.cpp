// The multi-resource day view: resource columns, the two-line header,
// all-day rows counted per resource, lanes of overlapping boxes, every
// resource's working slots, the selection in the current resource's
// columns, duration bars in their own resource's strip, the resource
// notification, caption tooltips, the accessible name and pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../PlannerFixtures.h"
#include "../PlannerGolden.h"
#include "ScheduleViewFixture.h"
#include "platform/afxgdi/Dc.h"
#include "platform/testkit/RecordingCanvas.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/themes/KTVisualManager2003.h"

namespace kt_planner_view_multi_test {

using marlevo::gdi::RecordedCall;
using marlevo::testkit::RecordingCanvas;
using schedule_view_test::Date;
using schedule_view_test::MultiProbe;
using schedule_view_test::NoTime;
using schedule_view_test::ResourceSpec;
using schedule_view_test::ScheduleStage;
using schedule_view_test::ThreeResources;

// The caller owns the returned stage, and the tests put it straight into a unique_ptr. With no
// arguments it holds the three standard resources in a 700 by 360 window at 96 dpi. A `prepare`
// callback is handed on to the stage, for settings that belong to building the planner rather than
// to a later change.
ScheduleStage* MakeMulti(const std::vector<ResourceSpec>& resources = ThreeResources(),
                         const std::function<void(schedule_view_test::SchedulePlanner&)>& prepare = {},
                         const CRect& rect = CRect(0, 0, 700, 360), int dpi = 96)
{
    return new ScheduleStage(resources, prepare, rect, dpi, false, CKTPlannerManagerCtrl::kMulti);
}

// The same day serves as start and end, and the all-day flag makes a bar of it. When the planner
// refuses the appointment it has not taken ownership, so the object is deleted here and null
// returned. After a success this function must not delete it.
CKTAppointment* AddAllDay(ScheduleStage& stage, const COleDateTime& day, UINT resource, const char* text)
{
    auto* appointment = new CKTAppointment(day, day, text);
    appointment->SetAllDay(TRUE);
    appointment->SetResourceID(resource);
    if (!stage.planner().AddAppointment(appointment, TRUE, FALSE)) {
        delete appointment;
        return nullptr;
    }
    return appointment;
}

// Filled rectangles of one colour: FillSolidRect (ExtTextOut) and brush fills.
std::vector<CRect> Fills(const std::vector<RecordedCall>& calls, COLORREF color)
{
    // A solid fill reaches the recorder as an ExtTextOut without text, whose rectangle sits in
    // arguments 3 to 6, after x, y and the options. Demanding empty text keeps real captions drawn
    // on the same background colour out of the result. Brush fills carry their rectangle in
    // arguments 0 to 3. The rectangles come back in painting order.
    std::vector<CRect> rects;
    for (const RecordedCall& call : calls) {
        if (call.name == "ExtTextOut" && call.text.empty() && call.bkColor == color && call.args.size() >= 7) {
            rects.emplace_back(call.args[3], call.args[4], call.args[5], call.args[6]);
        } else if (call.name == "FillRect" && call.brushColor == color && call.args.size() >= 4) {
            rects.emplace_back(call.args[0], call.args[1], call.args[2], call.args[3]);
        }
    }
    return rects;
}

// A width of 100 does not divide by three, so the leftover pixel has to go somewhere: the columns
// run 0 to 33, 33 to 66 and 66 to 100. The last one must end exactly at the view's right edge, or
// a gap would stay unpainted. The view rectangle is written by hand and followed by AdjustRects
// alone, so that the columns come from exactly these 100 pixels.
TEST(KTPlannerViewMultiTest, ThreeResourcesShareADayAsThirtyThreeThirtyThreeThirtyFour)
{
    std::unique_ptr<ScheduleStage> multi(MakeMulti());
    MultiProbe& view = multi->multi();
    ASSERT_EQ(CKTPlannerManagerCtrl::kMulti, multi->planner().GetType());
    ASSERT_EQ(&view, multi->planner().GetCurrentView());
    view.m_rectView = CRect(0, 50, 100, 300);
    view.AdjustRects();
    ASSERT_EQ(3u, view.GetResources().size());
    std::vector<int> widths;
    for (const auto& resource : view.GetResources()) widths.push_back(resource.m_Cells[0].Width());
    EXPECT_EQ((std::vector<int>{33, 33, 34}), widths);
    EXPECT_EQ(0, view.GetResources()[0].m_Cells[0].left);
    EXPECT_EQ(100, view.GetResources()[2].m_Cells[0].right);
}

// With h the height of both lines, h / 2 is the border between them, and the test probes two
// pixels above and two below it. Boris is column 1 but has resource ID 2; the ID is what
// GetResourceIDFromPoint returns, both in the resource line and further down in the column.
TEST(KTPlannerViewMultiTest, TheHeaderHasADateLineAndAResourceLine)
{
    std::unique_ptr<ScheduleStage> multi(MakeMulti());
    MultiProbe& view = multi->multi();
    multi->planner().AdjustLayout(FALSE);
    EXPECT_EQ(2 * view.GetRowHeight(), view.GetHeaderHeight());
    const int h = view.GetHeaderHeight();
    const CRect& boris = view.GetResources()[1].m_Cells[0];
    EXPECT_EQ(CKTPlannerViewDay::kHitDayCaptions, view.HitTestArea(CPoint(boris.left + 5, h / 2 - 2)));
    EXPECT_EQ(CKTPlannerViewMulti::kHitResourceCaption, view.HitTestArea(CPoint(boris.left + 5, h / 2 + 2)));
    EXPECT_EQ(2u, view.GetResourceIDFromPoint(CPoint(boris.left + 5, h / 2 + 2)));
    EXPECT_EQ(2u, view.GetResourceIDFromPoint(CPoint(boris.left + 5, boris.top + 40)));
    // A point in the date line gives the planner's current resource. The expected value is read
    // from the planner, so the check holds whichever resource is current at the start.
    EXPECT_EQ(multi->planner().GetCurrentResourceID(), view.GetResourceIDFromPoint(CPoint(boris.left + 5, 1)))
        << "the date line belongs to no resource";
}

// The height of the all-day area follows the fullest resource, not the day's total. With h = 20
// the accepted height is 44 to 63 pixels, which is two rows of h + 2 and some leftover; three rows
// would need 66. So bars of different resources share a line, and only bars of the same resource
// are stacked.
TEST(KTPlannerViewMultiTest, AllDayRowsAreCountedPerResourceAndPlacedInTheirColumns)
{
    std::unique_ptr<ScheduleStage> multi(MakeMulti());
    CKTAppointment* a1 = AddAllDay(*multi, Date(2027, 3, 10), 1, "Away");
    CKTAppointment* a2 = AddAllDay(*multi, Date(2027, 3, 10), 1, "Course");
    CKTAppointment* b1 = AddAllDay(*multi, Date(2027, 3, 10), 2, "Holiday");
    CKTAppointment* c1 = multi->Add(Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 11, 0), 3, "Early");
    CKTAppointment* c2 = multi->Add(Date(2027, 3, 10, 10, 0), Date(2027, 3, 10, 12, 0), 3, "Late");
    CKTAppointment* stranger = multi->Add(Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 10, 0), 3, "Stranger");
    // The resource is changed only after the appointment has been added. The query and the layout
    // below must therefore come after this line, since the rectangles checked later are the ones
    // that layout leaves behind.
    stranger->SetResourceID(42);
    multi->planner().QueryAppointments();
    multi->planner().AdjustLayout(FALSE);
    MultiProbe& view = multi->multi();
    const int h = view.GetRowHeight();
    EXPECT_EQ(3, view.CountAllDayRows()) << "the day's three bars";
    EXPECT_EQ(2, view.CountAllDayRows(TRUE, 1)) << "Anna's two";
    EXPECT_EQ(1, view.CountAllDayRows(TRUE, 2));
    EXPECT_GE(view.GetAllDayHeight(), 2 * (h + 2)) << "two rows (and the rows' leftover pixels)";
    EXPECT_LT(view.GetAllDayHeight(), 2 * (h + 2) + h);
    const COleDateTime day = Date(2027, 3, 10);
    const CRect& anna = view.GetResources()[0].m_Cells[0];
    const CRect& boris = view.GetResources()[1].m_Cells[0];
    const CRect& clara = view.GetResources()[2].m_Cells[0];
    // Which of Anna's two bars lies on top is left open: the checks use the absolute distance
    // between them and the smaller of the two tops.
    const CRect first = a1->GetDrawRectForDate(day), second = a2->GetDrawRectForDate(day);
    EXPECT_EQ(anna.left, first.left);
    EXPECT_EQ(anna.right, first.right);
    EXPECT_EQ(h + 2, std::abs(second.top - first.top)) << "stacked in Anna's column";
    EXPECT_EQ(boris.left, b1->GetDrawRectForDate(day).left);
    EXPECT_EQ(std::min(first.top, second.top), b1->GetDrawRectForDate(day).top) << "Boris's bar on the first line";

    // Lanes: two overlapping boxes split Clara's column (its strip left out).
    const CRect early = c1->GetDrawRectForDate(day), late = c2->GetDrawRectForDate(day);
    // Early and Late overlap from 10:00 to 11:00, so each gets half the column. In a column 200
    // pixels wide Late would start 100 pixels from its left edge, and Early may reach that point
    // but not pass it.
    EXPECT_EQ(clara.left, early.left);
    EXPECT_EQ(clara.left + clara.Width() / 2, late.left);
    EXPECT_LE(early.right, late.left);
    // No column carries ID 42, so the layout leaves this appointment an empty rectangle instead of
    // putting it into some other resource's column.
    EXPECT_TRUE(stranger->GetDrawRectForDate(day).IsRectEmpty()) << "a resource the view does not list";
}

// Slots are half hours counted from midnight and endWorking is exclusive. Anna's 8:00 gives 8 * 2
// = 16, and her 16:30 gives 33, so slot 32 is the last she works. Hours that are inverted or lack
// an end are dropped as a pair, and the column takes the planner's own 9:00 to 18:00, slots 18 to
// 36.
TEST(KTPlannerViewMultiTest, EveryColumnWorksItsResourcesHours)
{
    std::vector<ResourceSpec> resources = ThreeResources();
    // 30 December 1899 is day zero of COleDateTime, so these values carry nothing but a time of
    // day.
    resources.push_back({4, "Dora", Date(1899, 12, 30, 17, 0), Date(1899, 12, 30, 9, 0)});  // inverted
    resources.push_back({5, "Emil", Date(1899, 12, 30, 8, 0), NoTime()});                   // no end
    std::unique_ptr<ScheduleStage> multi(
        MakeMulti(resources, [](schedule_view_test::SchedulePlanner& planner) { planner.SetTimeDelta(1, FALSE); }));
    MultiProbe& view = multi->multi();
    std::vector<MultiProbe::PaintColumn> columns;
    view.GetPaintColumns(columns);
    ASSERT_EQ(5u, columns.size());
    struct Row {
        const char* why;
        int first, end;
    };
    const Row rows[] = {{"Anna 8:00-16:30: slots 16 to 32", 16, 33},
                        {"Boris: the owner's 9-18", 18, 36},
                        {"Clara 10-18", 20, 36},
                        {"Dora, inverted: the owner's", 18, 36},
                        {"Emil, no end: the owner's", 18, 36}};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(rows[i].why);
        EXPECT_EQ(rows[i].first, columns[i].firstWorking);
        EXPECT_EQ(rows[i].end, columns[i].endWorking);
        // Only the current resource's column can show the selection, which the next test checks in
        // the painted output.
        EXPECT_EQ(columns[i].resource == multi->planner().GetCurrentResourceID(), columns[i].selectable != FALSE);
    }
}

TEST(KTPlannerViewMultiTest, TheSelectionShowsInTheCurrentResourcesColumnOnlyAndNeverForWholeDays)
{
    std::unique_ptr<ScheduleStage> multi(MakeMulti());
    MultiProbe& view = multi->multi();
    multi->planner().SetCurrentResourceID(2, FALSE, FALSE);
    multi->planner().AdjustLayout(FALSE);
    // The selection is filled in the colour of the hour lines, so the fills are looked up by that
    // colour.
    const COLORREF selection = CKTVisualManager::Current()->GetPlannerHourLineColor(&multi->planner());
    struct Row {
        const char* why;
        COleDateTime start, end;
        size_t fills;
    };
    // Ends are inclusive to the second: 10:59:59 selects up to 11:00 without touching the next
    // slot. The selected hour has to come out as a single fill, not as one for each slot. A
    // selection from 0:00:00 to 23:59:59 counts as whole days and paints nothing among the slots.
    const Row rows[] = {
        {"10:00 to 11:00", Date(2027, 3, 10, 10, 0), Date(2027, 3, 10, 10, 59, 59), 1},
        {"the whole day", Date(2027, 3, 10, 0, 0), Date(2027, 3, 10, 23, 59, 59), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        view.SetSelection(row.start, row.end, FALSE);
        // Both rows are painted from the same fixed scroll position, so the number of fills
        // depends on the selection alone.
        view.OnVScroll(SB_THUMBPOSITION, 8, nullptr);
        RecordingCanvas canvas(700, 360);
        view.OnDrawClient(CDC::FromHandle(canvas.dc()), view.GetViewRect());
        const std::vector<CRect> fills = Fills(canvas.calls(), selection);
        EXPECT_EQ(row.fills, fills.size());
        const CRect& boris = view.GetResources()[1].m_Cells[0];
        for (const CRect& fill : fills) {
            EXPECT_GE(fill.left, boris.left);
            EXPECT_LE(fill.right, boris.right);
        }
    }
}

TEST(KTPlannerViewMultiTest, DurationBarsNeedAColourAListedResourceAndNoFlag0x100)
{
    const COLORREF duration = RGB(200, 40, 40);
    struct Row {
        const char* why;
        DWORD flags;
        UINT resource;
        COLORREF color;
        size_t bars;
    };
    // The first row meets every condition for a bar, and each later row breaks exactly one of
    // them. 0xFF000000 stands for no colour; RGB() can never produce it, because it leaves the top
    // byte zero.
    const Row rows[] = {
        {"in Boris's strip", 0, 2, duration, 1},
        {"no duration colour, no bar", 0, 2, 0xFF000000u, 0},
        {"a resource not listed", 0, 42, duration, 0},
        {"0x100: no strips", 0x100, 2, duration, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        std::unique_ptr<ScheduleStage> multi(MakeMulti());
        CKTAppointment* away = AddAllDay(*multi, Date(2027, 3, 10), 2, "Away");
        away->SetDurationColor(row.color);
        // The appointment is added under a listed resource and moved afterwards. Colour, resource
        // and drawing flags must all be set before the query and the layout, as the painting below
        // works from their result.
        away->SetResourceID(row.resource);
        multi->planner().SetDrawFlags(row.flags, FALSE);
        multi->planner().QueryAppointments();
        multi->planner().AdjustLayout(FALSE);
        MultiProbe& view = multi->multi();
        RecordingCanvas canvas(700, 360);
        // The bars are painted alone on a fresh canvas, so a fill in the duration colour can come
        // from nothing else.
        view.OnDrawDurationBars(CDC::FromHandle(canvas.dc()));
        const std::vector<CRect> bars = Fills(canvas.calls(), duration);
        ASSERT_EQ(row.bars, bars.size());
        if (!bars.empty()) {
            const CRect& boris = view.GetResources()[1].m_Cells[0];
            EXPECT_EQ(boris.left, bars[0].left);
            EXPECT_LT(bars[0].right, boris.left + 12) << "the strip at the column's left";
        }
        // The strips of the columns: none with 0x100.
        RecordingCanvas grid(700, 360);
        view.OnDrawClient(CDC::FromHandle(grid.dc()), view.GetViewRect());
        size_t strips = 0;
        for (const RecordedCall& call : grid.calls()) {
            // A strip is recognised by its width alone, exactly 6 pixels at 96 dpi. Changing the
            // strip's width means changing this number too. Each of the three columns has a strip
            // even when no bar lies in it, so the rows without a bar still expect three.
            if (call.name == "FillRect" && call.args.size() >= 4 && call.args[2] - call.args[0] == 6) ++strips;
        }
        EXPECT_EQ(row.flags == 0x100 ? 0u : 3u, strips);
    }
}

TEST(KTPlannerViewMultiTest, ResourceChangesNotifyOnceAndNameTheView)
{
    std::unique_ptr<ScheduleStage> multi(MakeMulti());
    MultiProbe& view = multi->multi();
    // The result is dropped on purpose: the call clears what the stage has heard so far, so the
    // count below covers only the two calls that follow.
    multi->stage.Told();
    EXPECT_TRUE(view.SetCurrentResourceID(3, FALSE, TRUE));
    // Choosing the resource that is already current succeeds as well, but it must not send a
    // second notification.
    EXPECT_TRUE(view.SetCurrentResourceID(3, FALSE, TRUE));
    EXPECT_EQ(1u, multi->stage.Told({"RESOURCEID_CHANGED"}).size());
    EXPECT_EQ("Clara. Day View", std::string(view.GetAccessibleName()));
}

// The layout compares each caption with its column and sets m_bToolTip where the name does not
// fit. The long name is put into the list before the stage is built; Anna's short one shows the
// opposite case.
TEST(KTPlannerViewMultiTest, OnlyCutCaptionsOfferTooltips)
{
    std::vector<ResourceSpec> resources = ThreeResources();
    resources[1].name = "Bartholomew Maximilian von Hohenstein";
    std::unique_ptr<ScheduleStage> multi(MakeMulti(resources));
    MultiProbe& view = multi->multi();
    multi->planner().AdjustLayout(FALSE);
    EXPECT_FALSE(view.GetResources()[0].m_bToolTip);
    EXPECT_TRUE(view.GetResources()[1].m_bToolTip);
    const CRect& boris = view.GetResources()[1].m_Cells[0];
    // Three pixels above the header's lower edge lies in the resource line, the lower of the two.
    // The tooltip must give the full name, not the cut one.
    const CPoint caption(boris.left + 5, view.GetHeaderHeight() - 3);
    EXPECT_EQ("Bartholomew Maximilian von Hohenstein", std::string(view.GetToolTipText(caption)));
    multi->planner().UpdateToolTips();
    EXPECT_GE(multi->planner().GetToolTipCount(), 1);
}

// One scene holds most of what the view paints: two overlapping boxes for Anna, an all-day bar
// with a duration colour for Boris, and a box for Clara, whose column also shows the selection
// because she is current.
TEST(KTPlannerViewMultiPictureTest, ThreeResourcesUnderBothLooksAtTwoResolutions)
{
    struct Shot {
        const char* name;
        CRuntimeClass* look;
        int dpi;
    };
    const Shot shots[] = {
        {"multi_base", RUNTIME_CLASS(CKTVisualManager), 96},
        {"multi_2003", RUNTIME_CLASS(CKTVisualManager2003), 96},
        {"multi_base_144", RUNTIME_CLASS(CKTVisualManager), 144},
        {"multi_2003_144", RUNTIME_CLASS(CKTVisualManager2003), 144},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        // The look is chosen before the stage is built and, being declared first, outlives it, so
        // the planner never exists under another look.
        const planner_golden::LookScope look(shot.look);
        planner_test::UseDayFirst24HourLocale();
        std::unique_ptr<ScheduleStage> multi(MakeMulti(
            ThreeResources(), [](CKTPlannerManagerCtrl& planner) { planner.SetViewHourInterval(7, 18, FALSE); },
            CRect(0, 0, ::MulDiv(455, shot.dpi, 96), ::MulDiv(330, shot.dpi, 96)), shot.dpi));
        CKTAppointment* away = AddAllDay(*multi, Date(2027, 3, 10), 2, "Away");
        away->SetDurationColor(RGB(40, 160, 60));
        multi->Add(Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 11, 0), 1, "Planning");
        multi->Add(Date(2027, 3, 10, 10, 0), Date(2027, 3, 10, 12, 0), 1, "Review");
        multi->Add(Date(2027, 3, 10, 13, 0), Date(2027, 3, 10, 14, 0), 3, "Call");
        multi->planner().QueryAppointments();
        multi->planner().SetCurrentResourceID(3, FALSE, FALSE);
        multi->planner().AdjustLayout(FALSE);
        multi->multi().OnVScroll(SB_THUMBPOSITION, 8, nullptr);
        multi->multi().SetSelection(Date(2027, 3, 10, 15, 0), Date(2027, 3, 10, 15, 59, 59), FALSE);
        const std::string path =
            std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/planner/views/golden/" + shot.name + ".png";
        EXPECT_TRUE(planner_golden::MatchesGoldenAt(*planner_golden::WindowPicture(multi->planner()), path, shot.name));
        // Date and time texts depend on the locale, so each round sets it before building the
        // planner and puts it back here. The picture check is an EXPECT, so a mismatch still
        // reaches this line.
        planner_test::UseUnitedStatesLocale();
    }
}

}  // namespace kt_planner_view_multi_test
