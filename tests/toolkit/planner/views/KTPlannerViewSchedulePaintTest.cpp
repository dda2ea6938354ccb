// The schedule view's painting read back from a recording device context:
// the time scale's hour lines and labels, the grid's working hours per
// resource, the selection in the current resource's row, the timer's
// repaint of the band's upper half, and the bar painter's times, strip,
// images and subject.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../PlannerFixtures.h"
#include "ScheduleViewFixture.h"
#include "platform/afxgdi/Dc.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/testkit/RecordingCanvas.h"
#include "toolkit/planner/KTAppointmentDrawStruct.h"
#include "toolkit/planner/KTPlannerTimeIntervalInfo.h"
#include "toolkit/planner/KTRecurrenceRuleDaily.h"
#include "toolkit/themes/KTVisualManager.h"

namespace kt_planner_view_schedule_paint_test {

using marlevo::gdi::RecordedCall;
using marlevo::testkit::RecordingCanvas;
using schedule_view_test::Date;
using schedule_view_test::NoTime;
using schedule_view_test::ResourceSpec;
using schedule_view_test::ScheduleProbe;
using schedule_view_test::ScheduleStage;
using schedule_view_test::ThreeResources;

constexpr int kLine = 16;

// Places the times used below: slots are half hours counted from 8:00, so 9:00 is slot 2 at 96
// pixels and 10:00 is slot 4 at 192 when a slot is 48 wide.
void WorkingDayScale(CKTPlannerManagerCtrl& planner)
{
    planner.SetViewHourInterval(8, 17, FALSE);
    planner.SetTimeDelta(1, FALSE);
}

// Keeps the order in which the texts were drawn, so a comparison with a list checks the sequence
// too. Calls with empty text are skipped.
std::vector<std::string> Texts(const std::vector<RecordedCall>& calls)
{
    std::vector<std::string> texts;
    for (const RecordedCall& call : calls) {
        if (call.name == "DrawText" && !call.text.empty()) texts.push_back(call.text);
    }
    return texts;
}

// Returns the first call with exactly this text, or null. The pointer leads into the vector passed
// in, so that vector must outlive it.
const RecordedCall* TextCall(const std::vector<RecordedCall>& calls, const std::string& text)
{
    for (const RecordedCall& call : calls) {
        if (call.name == "DrawText" && call.text == text) return &call;
    }
    return nullptr;
}

// Rectangles filled in one colour (FillSolidRect paints with ExtTextOut).
std::vector<CRect> Fills(const std::vector<RecordedCall>& calls, COLORREF color)
{
    std::vector<CRect> rects;
    for (const RecordedCall& call : calls) {
        // A fill is recognised by having no text and by its background colour. Arguments 3 to 6
        // hold the rectangle, hence the check for at least seven.
        if (call.name == "ExtTextOut" && call.text.empty() && call.bkColor == color && call.args.size() >= 7) {
            rects.emplace_back(call.args[3], call.args[4], call.args[5], call.args[6]);
        }
    }
    return rects;
}

// Vertical lines from (x, top) down.
std::vector<int> VerticalLinesFrom(const std::vector<RecordedCall>& calls, int top)
{
    std::vector<int> xs;
    // A line is a move followed directly by a draw to the same x. Writing the bound as i + 1 keeps
    // the loop from running on an empty list, where size() - 1 would wrap around.
    for (size_t i = 0; i + 1 < calls.size(); ++i) {
        const RecordedCall& from = calls[i];
        const RecordedCall& to = calls[i + 1];
        if (from.name == "MoveToEx" && to.name == "LineTo" && from.args.size() >= 2 && to.args.size() >= 2 &&
            from.args[0] == to.args[0] && from.args[1] == top) {
            xs.push_back(from.args[0]);
        }
    }
    return xs;
}

bool Contains(const std::vector<int>& values, int value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// ---- the time scale ----

TEST(KTPlannerViewSchedulePaintTest, HourLinesSitAtTheirSlotsLessTheScrollPosition)
{
    ScheduleStage schedule(ThreeResources(), WorkingDayScale);
    ScheduleProbe& view = schedule.view();
    view.LayOut(CRect(0, 0, 700, 264), kLine);
    ASSERT_EQ(48, view.GetSlotWidth());
    const CRect band = view.GetTimeBarRect();
    // 40 is no multiple of the slot width, so it shows that lines follow the position to the
    // pixel: 9:00 moves from 96 to 56 and 10:00 from 192 to 152.
    for (int scroll : {0, 48, 40}) {
        SCOPED_TRACE(scroll);
        // Set directly, without a scroll message, so nothing snaps the position to a slot.
        view.m_nHScrollPos = scroll;
        RecordingCanvas canvas(700, 264);
        view.OnDrawTimeBar(CDC::FromHandle(canvas.dc()), band, FALSE);
        // The hour lines start 5 pixels below the band's top. Lines that start at another height
        // are not collected.
        const std::vector<int> hours = VerticalLinesFrom(canvas.calls(), band.top + 5);
        EXPECT_TRUE(Contains(hours, band.left + 96 - scroll)) << "9:00";
        EXPECT_TRUE(Contains(hours, band.left + 192 - scroll)) << "10:00";
        // 8:00 falls on the edge of the timeline itself, and there no line is drawn.
        EXPECT_FALSE(Contains(hours, band.left - scroll)) << "no hour line at the band's left edge";
    }
}

TEST(KTPlannerViewSchedulePaintTest, LabelsFollowTheClockAndCompactModeLabelsTheEndsOnly)
{
    struct Row {
        const char* why;
        bool twentyFour;
        bool compact;
        std::vector<std::string> labels;
    };
    const Row rows[] = {
        {"24 hours, an hour a slot", true, true, {" 8:00", "17:00"}},
        {"12 hours, compact", false, true, {"8 am", "5 pm"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        if (row.twentyFour) {
            planner_test::UseDayFirst24HourLocale();
        } else {
            // The locale is chosen before the stage is built and the labels are drawn, since it
            // decides between the 12-hour and the 24-hour form.
            planner_test::UseUnitedStatesLocale();
        }
        ScheduleStage schedule(ThreeResources(), [&row](CKTPlannerManagerCtrl& planner) {
            planner.SetViewHourInterval(8, 17, FALSE);
            // With an hour a slot, 8 to 17 gives ten slots, of which just the first and the last
            // are labelled.
            planner.SetScheduleHourly(row.compact, FALSE);
        });
        ScheduleProbe& view = schedule.view();
        view.LayOut(CRect(0, 0, 1400, 264), kLine);
        RecordingCanvas canvas(1400, 264);
        view.OnDrawTimeBar(CDC::FromHandle(canvas.dc()), view.GetTimeBarRect(), FALSE);
        EXPECT_EQ(row.labels, Texts(canvas.calls()));
        EXPECT_TRUE(VerticalLinesFrom(canvas.calls(), view.GetTimeBarRect().top + 5).empty()) << "no hour lines";
        const RecordedCall* last = TextCall(canvas.calls(), row.labels.back());
        ASSERT_NE(nullptr, last);
        // Argument 4 of a recorded DrawText holds the format flags, after the four sides of the
        // rectangle.
        EXPECT_NE(0, last->args[4] & DT_RIGHT) << "the last hour's label is right-aligned";
    }
    // The locale outlives the stage, so it is set back for the tests that run afterwards.
    planner_test::UseUnitedStatesLocale();
}

// ---- the grid ----

TEST(KTPlannerViewSchedulePaintTest, EveryRowWorksItsOwnHoursOrTheOwners)
{
    std::vector<ResourceSpec> resources = ThreeResources();
    // The date is the zero day of COleDateTime, so the values stand for times of day alone. An end
    // before the start is not used, and the row falls back on the owner's hours.
    resources.push_back({4, "Dora", Date(1899, 12, 30, 17, 0), Date(1899, 12, 30, 9, 0)});  // inverted
    constexpr COLORREF working = RGB(1, 2, 3);
    ScheduleStage schedule(resources, [](schedule_view_test::SchedulePlanner& planner) {
        planner.SetTimeDelta(1, FALSE);
        // Gives working time a colour of its own in every interval the view asks about, so that
        // its fills can be told from the others in the recording.
        planner.intervalAnswer = [](UINT, const COleDateTime&, const COleDateTime&, CKTPlannerTimeIntervalInfo& info) {
            info.m_clrWorking = working;
            return 0;
        };
    });
    ScheduleProbe& view = schedule.view();
    view.LayOut(CRect(0, 0, 3000, 64 + 4 * 64), kLine);
    // A selected slot is filled in the selection's colour. Left inside the working hours it would
    // be missing from the list of working slots.
    view.SetSelection(Date(2027, 3, 10, 23, 0), Date(2027, 3, 10, 23, 29, 59), FALSE);  // out of the working hours
    const int slot = view.GetSlotWidth();
    // Slots out of sight might not be painted, which would look like free time, so the 48 half
    // hours of the day have to fit.
    ASSERT_LE(48 * slot, view.GetViewRect().Width()) << "the whole day in sight";
    RecordingCanvas canvas(3000, 400);
    view.OnDrawClient(CDC::FromHandle(canvas.dc()), view.GetViewRect());
    struct Row {
        const char* name;
        int first, end;  // working slots, end excluded
    };
    // Slots are half hours from midnight: 8:00 is 16, and 16:30 is 33, the first slot no longer
    // worked. The owner's 9 to 18 gives 18 and 36.
    const Row rows[] = {{"Anna 8:00-16:30", 16, 33}, {"Boris: the owner's 9-18", 18, 36}, {"Clara 10-18", 20, 36},
                        {"Dora, inverted: the owner's", 18, 36}};
    for (size_t r = 0; r < 4; ++r) {
        SCOPED_TRACE(rows[r].name);
        const CRect& cell = view.GetResources()[r].m_Cells[0];
        std::vector<int> slots;
        for (const CRect& fill : Fills(canvas.calls(), working)) {
            // Rows are told apart by the fill's top. A fill starts one pixel right of its slot's
            // edge, so that pixel is taken off before dividing.
            if (fill.top == cell.top) slots.push_back((fill.left - 1 - view.GetViewRect().left) / slot);
        }
        std::vector<int> expected;
        for (int s = rows[r].first; s < rows[r].end; ++s) expected.push_back(s);
        // Compares whole lists, so a gap, a slot filled twice or a wrong order fails as well as a
        // wrong first or last slot.
        EXPECT_EQ(expected, slots);
    }
}

TEST(KTPlannerViewSchedulePaintTest, TheSelectionShowsInTheCurrentResourcesRowOnly)
{
    ScheduleStage schedule(ThreeResources(), WorkingDayScale);
    ScheduleProbe& view = schedule.view();
    view.SetCurrentResourceID(3, FALSE, FALSE);
    view.LayOut(CRect(0, 0, 700, 264), kLine);
    // The end is the last second of the 9:30 slot. An end at 10:00 would reach into the next slot.
    view.SetSelection(Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 9, 59, 59), FALSE);
    RecordingCanvas canvas(700, 264);
    view.OnDrawClient(CDC::FromHandle(canvas.dc()), view.GetViewRect());
    // The expected colour is asked from the current visual manager instead of being written down,
    // so the test follows the theme in use.
    const COLORREF selection = CKTVisualManager::Current()->GetPlannerHourLineColor(&schedule.planner());
    const std::vector<CRect> fills = Fills(canvas.calls(), selection);
    ASSERT_EQ(2u, fills.size()) << "9:00 and 9:30";
    const CRect& clara = view.GetResources()[2].m_Cells[0];
    for (const CRect& fill : fills) EXPECT_EQ(clara.top, fill.top);
    // 9:00 is the third slot, two slots of 48 from the left, plus the one pixel that a fill keeps
    // clear of the slot's edge.
    EXPECT_EQ(view.GetViewRect().left + 2 * 48 + 1, fills[0].left);
}

// The minute timer draws the time scale on the window itself, clipped to
// the band's upper half: the duration bars below are left alone.
TEST(KTPlannerViewSchedulePaintTest, TheTimerRepaintsOnlyTheBandsUpperHalf)
{
    ScheduleStage schedule(ThreeResources(), WorkingDayScale);
    ScheduleProbe& view = schedule.view();
    // Uses the planner's own layout because the timer paints on the real window and not on a
    // canvas handed in by the test.
    schedule.planner().AdjustLayout(FALSE);
    ASSERT_TRUE(view.IsCurrentTimeVisible()) << "12:00 on the shown day";
    // Forgets the clips recorded before this point, so that the single one expected below comes
    // from the timer.
    view.timeBarClips.clear();
    EXPECT_TRUE(view.OnTimer(CKTPlannerViewDay::kTimeLineTimerId));
    ASSERT_EQ(1u, view.timeBarClips.size());
    const CRect band = view.GetTimeBarRect();
    const CRect& clip = view.timeBarClips[0];
    // The right side is set to 0 in both rectangles to leave it out of the comparison; the next
    // line checks it on its own. For a band from 16 to 64 the clip would end at 40.
    EXPECT_EQ(CRect(band.left, band.top, 0, (band.top + band.bottom) / 2), CRect(clip.left, clip.top, 0, clip.bottom));
    EXPECT_LE(clip.right, band.right) << "(the owner window may cut the band short)";
    EXPECT_EQ(COleDateTime::GetCurrentTime(), view.m_dtTimeLine);
}

// ---- the bar painter ----

struct Drawn {
    std::vector<RecordedCall> calls;
    BOOL cut = FALSE;
    CRect text;
};

// Paints one appointment that need not belong to the planner, in a rectangle of the caller's
// choice. The time strings are brought up to date first, as the painter draws them, and the piece
// is marked as holding both the start and the finish. The painter writes the cut flag and the text
// rectangle back into the piece.
Drawn DrawBar(ScheduleProbe& view, CKTAppointment& appointment, const CRect& rect)
{
    appointment.UpdateTimeStrings();
    RecordingCanvas canvas(900, 300);
    CKTAppointmentDrawStructEx piece;
    piece.m_rect = rect;
    piece.m_nFlags = CKTAppointmentDrawStruct::kHoldsBoth;
    view.DrawAppointment(CDC::FromHandle(canvas.dc()), &appointment, &piece);
    return {canvas.calls(), piece.m_bToolTipNeeded, piece.m_rectText};
}

TEST(KTPlannerViewSchedulePainterTest, TimeTextsFollowTheBarsRoomAndOptions)
{
    ScheduleStage schedule(ThreeResources(), WorkingDayScale);
    ScheduleProbe& view = schedule.view();
    view.LayOut(CRect(0, 0, 900, 264), kLine);
    schedule.planner().SetDrawFlags(0x8, FALSE);  // long appointments' times as texts, not clocks
    struct Row {
        const char* why;
        COleDateTime start, finish;
        int width;
        DWORD times;
        BOOL finishTimes;
        bool startShown, finishShown;
        BOOL cut;
    };
    // The subject is drawn in each case, even at 60 pixels where the times give way. Cut is also
    // TRUE when the finish time is switched off on a roomy bar, since part of the text is then not
    // shown. The last two rows differ only in the 4 in the time mask: 7 hides a start at 00:00 and
    // 3 shows it.
    const Row rows[] = {
        {"a narrow bar: no times, cut, subject drawn", Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 10, 0), 60, 7, TRUE,
         false, false, TRUE},
        {"start and finish side by side", Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 10, 0), 500, 7, TRUE, true, true,
         FALSE},
        {"without finish times the text counts as cut", Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 10, 0), 500, 7,
         FALSE, true, false, TRUE},
        {"equal start and finish: the start only", Date(2027, 3, 10, 10, 0), Date(2027, 3, 10, 10, 0), 500, 7, TRUE,
         true, false, FALSE},
        {"a long bar: start at the left, finish at the right", Date(2027, 3, 9, 9, 0), Date(2027, 3, 12, 15, 0), 400, 7,
         FALSE, true, true, FALSE},
        {"0x4 leaves out a 00:00 start", Date(2027, 3, 10, 0, 0), Date(2027, 3, 12, 15, 0), 400, 7, FALSE, false, true,
         FALSE},
        {"without 0x4 the 00:00 start shows", Date(2027, 3, 10, 0, 0), Date(2027, 3, 12, 15, 0), 400, 3, FALSE, true,
         true, FALSE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        view.m_dwTimeFlags = row.times;
        view.m_bFinishTimes = row.finishTimes;
        CKTAppointment appointment(row.start, row.finish, "Sync");
        const CRect rect(view.GetViewRect().left, 100, view.GetViewRect().left + row.width, 100 + kLine);
        const Drawn drawn = DrawBar(view, appointment, rect);
        // The texts are read after DrawBar, which is what updates them for this new appointment.
        const RecordedCall* start = TextCall(drawn.calls, std::string(appointment.GetStartText()));
        const RecordedCall* finish = TextCall(drawn.calls, std::string(appointment.GetFinishText()));
        EXPECT_EQ(row.startShown, start != nullptr);
        // With equal start and finish both lookups find the same call. Comparing the pointers
        // keeps that one text from counting as a finish.
        EXPECT_EQ(row.finishShown, finish != nullptr && finish != start);
        EXPECT_NE(nullptr, TextCall(drawn.calls, "Sync")) << "the subject";
        EXPECT_EQ(row.cut, drawn.cut);
        if (CKTPlannerView::IsAllDayAppointment(appointment) && start != nullptr && finish != nullptr) {
            // Argument 0 is the left side of the text's rectangle and argument 2 the right side,
            // so the two checks look at opposite ends of the bar.
            EXPECT_LT(start->args[0], rect.left + 20) << "the start at the bar's left";
            EXPECT_GT(finish->args[2], rect.right - 20) << "the finish at the bar's right";
        }
    }
    view.m_dwTimeFlags = 7;
}

// The draw flags 0x2 (rounded corners), 0x20 (no
// strip), 0x40 (no own images) and 0x80 (no recurrence mark), and images
// that run out of room.
TEST(KTPlannerViewSchedulePainterTest, FlagsChooseTheStripAndTheImages)
{
    ScheduleStage schedule(ThreeResources(), WorkingDayScale);
    ScheduleProbe& view = schedule.view();
    view.LayOut(CRect(0, 0, 900, 264), kLine);
    const CRect wide(view.GetViewRect().left, 100, view.GetViewRect().left + 400, 100 + kLine);
    // Counts the calls that copy or blend a bitmap or draw an icon. The flags are judged by
    // whether such calls occur, not by which image they show.
    auto blits = [](const std::vector<RecordedCall>& calls) {
        return std::count_if(calls.begin(), calls.end(), [](const RecordedCall& call) {
            return call.name == "BitBlt" || call.name == "StretchBlt" || call.name == "AlphaBlend" ||
                   call.name == "DrawIconEx";
        });
    };
    const COLORREF duration = RGB(10, 200, 10);
    CKTAppointment plain(Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 10, 0), "Plain");
    // A colour used for nothing else here, so that each fill found in it is the strip.
    plain.SetDurationColor(duration);
    struct Row {
        DWORD flags;
        size_t strips;
    };
    for (const Row& row : {Row{0, 1}, Row{0x10, 1}, Row{0x10 | 0x2, 1}, Row{0x20, 0}, Row{0x20 | 0x10, 0}}) {
        SCOPED_TRACE(row.flags);
        schedule.planner().SetDrawFlags(row.flags, FALSE);
        EXPECT_EQ(row.strips, Fills(DrawBar(view, plain, wide).calls, duration).size()) << "0x20: no strip";
    }
    // 0x2 rounds the corners: the top-left pixel keeps the canvas' white.
    plain.SetBackgroundColor(RGB(0, 0, 160));
    for (DWORD flags : {DWORD(0), DWORD(0x2)}) {
        SCOPED_TRACE(flags);
        // The strip is left out, as it would be painted at the bar's left end, right where the
        // corner pixel is read.
        schedule.planner().SetDrawFlags(flags | 0x20, FALSE);
        marlevo::testkit::PixelCanvas canvas(900, -300);
        CDC* dc = CDC::FromHandle(canvas.dc());
        dc->FillSolidRect(CRect(0, 0, 900, 300), RGB(255, 255, 255));
        CKTAppointmentDrawStructEx piece;
        piece.m_rect = wide;
        piece.m_nFlags = CKTAppointmentDrawStruct::kHoldsBoth;
        view.DrawAppointment(dc, &plain, &piece);
        // Without rounding the bar covers its own corner, so the pixel there must differ from
        // white. White has equal channels, so the order of the colour bytes does not matter.
        EXPECT_EQ(flags == 0x2, canvas.rgb(wide.left, wide.top) == 0xFFFFFFu);
        EXPECT_NE(0xFFFFFFu, canvas.rgb(wide.left + 20, wide.top + 5)) << "the bar itself is painted";
    }

    schedule.planner().SetDrawFlags(0, FALSE);
    CKTAppointment pictured(Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 10, 0), "Pictured");
    pictured.AddImage(1);
    pictured.AddImage(2);
    EXPECT_GT(blits(DrawBar(view, pictured, wide).calls), 0);
    schedule.planner().SetDrawFlags(0x40, FALSE);
    EXPECT_EQ(0, blits(DrawBar(view, pictured, wide).calls)) << "0x40 leaves the own images out";

    CKTRecurrenceRuleDaily rule;
    CKTAppointmentStorage storage;
    CKTAppointment* master = planner_test::MakeMaster(Date(2027, 3, 1, 9, 0), Date(2027, 3, 1, 10, 0), rule);
    ASSERT_TRUE(storage.Add(master));
    // Takes the occurrence of 10 March from a daily series that starts on 1 March. It is created
    // outside the storage, so the test deletes it itself at the end.
    CKTAppointment* occurrence = CKTAppointment::CreateOccurrence(master, Date(2027, 3, 10));
    ASSERT_NE(nullptr, occurrence);
    schedule.planner().SetDrawFlags(0, FALSE);
    EXPECT_GT(blits(DrawBar(view, *occurrence, wide).calls), 0) << "the recurrence mark";
    schedule.planner().SetDrawFlags(0x80, FALSE);
    // The occurrence has no images of its own, so the mark alone accounts for the calls counted,
    // and with the flag none remain.
    EXPECT_EQ(0, blits(DrawBar(view, *occurrence, wide).calls)) << "0x80 leaves the recurrence mark out";
    delete occurrence;

    schedule.planner().SetDrawFlags(0, FALSE);
    // Adds to the two images from above, so eight now compete for 70 pixels.
    for (int i = 0; i < 6; ++i) pictured.AddImage(i % 3);
    const CRect narrow(wide.left, wide.top, wide.left + 70, wide.bottom);
    const Drawn crowded = DrawBar(view, pictured, narrow);
    EXPECT_EQ(nullptr, TextCall(crowded.calls, "Pictured")) << "no room left for the subject";
    // A subject that found no room counts as cut, like a text that was shortened.
    EXPECT_TRUE(crowded.cut);
}

}  // namespace kt_planner_view_schedule_paint_test
