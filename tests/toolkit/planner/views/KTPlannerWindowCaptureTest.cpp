// The planner window's capture and its side messages with the day view: the
// drag distance, what ends a capture early, the square between the scroll
// bars, panning, the re-created tooltip and the compact scroll bars'
// background.
#include <gtest/gtest.h>

#include <vector>

#include "DayViewFixture.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/RecordingCanvas.h"
#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/core/KTGesture.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/KTDialogMessages.h"

namespace kt_planner_window_capture_test {

using day_view_test::Date;
using day_view_test::DayStage;
using marlevo::gdi::RecordedCall;
using marlevo::testkit::RecordingCanvas;
namespace testkit = marlevo::testkit;

// Turns a client point of the window into the screen coordinates that the injected mouse input
// takes. The point is passed by value, so the caller's own stays in client coordinates.
POINT ScreenPoint(CWnd& window, CPoint point)
{
    window.ClientToScreen(&point);
    return point;
}

// A day from 8:00 with a meeting of 9:00-10:00 on the 10th.
struct MeetingStage {
    // The meeting is added before the date is set and the view scrolled, and the queue is drained
    // last. A test so starts with the meeting laid out, the planner focused and no message
    // waiting.
    MeetingStage()
    {
        meeting = day.Add(Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 10, 0));
        day.planner().SetDate(Date(2027, 3, 10), FALSE);
        // The position is a row number. With 24 rows to the day, row 8 is the one of 8:00, so the
        // meeting at 9:00 is in sight and can be hit by the mouse.
        day.view().OnVScroll(SB_THUMBPOSITION, 8, nullptr);
        day.planner().SetFocus();
        testkit::PumpUntilIdle();
    }
    // Asks for the rectangle at each call, so the point follows the layout of the moment.
    CPoint Middle() const { return meeting->GetDrawRectForDate(Date(2027, 3, 10)).CenterPoint(); }
    // A point inside the row of the hour: the 3 pixels down keep it off the row's upper border.
    // The hours 12 and 13 used by the tests are clear of the meeting, so a press there meets an
    // empty slot.
    CPoint Slot(int hour)
    {
        return day.view().GetDayRect(Date(2027, 3, 10, hour, 0)).TopLeft() + CPoint(60, 3);
    }
    // Presses the left button at a client point and lets the window take it.
    void Press(CPoint point)
    {
        // The button event carries no point of its own, so the pointer has to be in place before
        // the button goes down.
        marlevo::user::InjectMouseMove(ScreenPoint(day.planner(), point));
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
        // The planner takes the press only when the queue is pumped; after this, callers may check
        // the capture and the selection at once.
        testkit::PumpUntilIdle();
    }
    DayStage day;
    // Kept to ask the appointment for its state and its rectangle; the stage never deletes it.
    CKTAppointment* meeting = nullptr;
};

TEST(KTPlannerWindowCaptureTest, ADragMayStartOnlyPastTheDragDistanceWithAppointmentsSelected)
{
    // The distance comes from the system, with a floor of 2 pixels, and the rows are built from
    // it. With a metric of 4, the test tries a move of 4 pixels, which is not enough, and one of
    // 5, which is.
    const int dx = std::max(2, ::GetSystemMetrics(SM_CXDRAG));
    const int dy = std::max(2, ::GetSystemMetrics(SM_CYDRAG));
    struct Row {
        const char* why;
        bool onMeeting;
        CSize moved;
        bool possible;
    };
    // Moving exactly the distance does not count yet; one pixel more on a single axis is enough,
    // and the sign does not matter. The last row goes past it on both axes but starts at the empty
    // 12:00 slot, so the missing selection alone has to refuse the drag.
    const Row rows[] = {
        {"not moved", true, CSize(0, 0), false},
        {"within the distance across", true, CSize(dx, 0), false},
        {"within the distance down", true, CSize(0, dy), false},
        {"past it across", true, CSize(dx + 1, 0), true},
        {"past it up", true, CSize(0, -dy - 1), true},
        {"past it, but nothing selected", false, CSize(dx + 1, dy + 1), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        MeetingStage stage;
        const CPoint start = row.onMeeting ? stage.Middle() : stage.Slot(12);
        stage.Press(start);
        // Pressing an empty slot captures the mouse as well, so the last row differs from the
        // others by its selection and not by its capture.
        ASSERT_TRUE(stage.day.planner().IsCaptured());
        EXPECT_EQ(row.onMeeting, stage.meeting->IsSelected() != FALSE);
        // The move told without the button, so that no drag begins here.
        const CPoint to = start + row.moved;
        // Sent straight to the window, so the point is in client coordinates and the move is
        // handled before the next line asks. The injected pointer stays where the press left it.
        stage.day.planner().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(to.x, to.y));
        EXPECT_EQ(row.possible, stage.day.planner().IsDragStartPossible() != FALSE);
        // Released in every row, whether a drag was possible or not, so that the next stage does
        // not start with the button held down.
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
        testkit::PumpUntilIdle();
        EXPECT_FALSE(stage.day.planner().IsCaptured());
    }
}

// A mouse selection from 9:00 to 11:00 that something ends before the
// button goes up is not reported.
TEST(KTPlannerWindowCaptureTest, AnotherButtonTheWheelOrCancelModeEndTheCapture)
{
    struct Row {
        const char* why;
        // Runs after the move and before the left button goes up, while the selection is still
        // under way.
        std::function<void(CKTPlannerManagerCtrl&)> interrupt;
        // The spans expected in selectedIntervals at the end. Zero also tells the test that the
        // capture must be gone right after the interruption.
        size_t reported;
    };
    const Row rows[] = {
        {"nothing: the span is reported", [](CKTPlannerManagerCtrl&) {}, 1},
        {"the right button",
         [](CKTPlannerManagerCtrl&) { marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Right, true); }, 0},
        {"the middle button",
         [](CKTPlannerManagerCtrl&) { marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Middle, true); },
         0},
        {"the wheel", [](CKTPlannerManagerCtrl&) { marlevo::user::InjectMouseWheel(-WHEEL_DELTA); }, 0},
        {"cancel mode", [](CKTPlannerManagerCtrl& planner) { planner.SendMessage(WM_CANCELMODE); }, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        MeetingStage stage;
        // The button goes down in the 12:00 row and the pointer moves on to the 13:00 row, so
        // there is a span to report if nothing interferes.
        stage.Press(stage.Slot(12));
        marlevo::user::InjectMouseMove(ScreenPoint(stage.day.planner(), stage.Slot(13)));
        testkit::PumpUntilIdle();
        row.interrupt(stage.day.planner());
        testkit::PumpUntilIdle();
        // Checked while the left button is still down. The row without an interruption must hold
        // the capture here, and the others must have lost it already, not just at the release.
        EXPECT_EQ(row.reported == 0, ::GetCapture() == nullptr) << "the capture ended at once";
        // All three buttons go up whichever row ran, so that a right or middle press does not stay
        // down for the next stage.
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Right, false);
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Middle, false);
        testkit::PumpUntilIdle();
        EXPECT_EQ(nullptr, ::GetCapture());
        EXPECT_FALSE(stage.day.planner().IsCaptured());
        // Counted after the release, so that a late report would show too: a selection that was
        // broken off must not come back when the button finally goes up.
        EXPECT_EQ(row.reported, stage.day.planner().selectedIntervals.size());
    }
}

// The window painted on a recording canvas: the calls that paint exactly
// the square right of the view and below it (FillRect with a brush, or
// ExtTextOut filling a solid colour), and of them the brush fills.
std::vector<RecordedCall> CornerCalls(CKTPlannerManagerCtrl& planner, const CRect& corner)
{
    CRect client;
    planner.GetClientRect(client);
    // As large as the client area, so that canvas and client coordinates are the same and the
    // recorded rectangles can be compared with the corner directly.
    RecordingCanvas canvas(client.Width(), client.Height());
    // Called directly with the canvas's device context, so the painting is complete when it
    // returns and does not depend on a paint message or an invalid region.
    planner.OnDraw(CDC::FromHandle(canvas.dc()));
    std::vector<RecordedCall> calls;
    for (const RecordedCall& call : canvas.calls()) {
        // The rectangle is the first four arguments; the size is tested before they are read.
        const bool brush = call.name == "FillRect" && call.args.size() >= 4 &&
                           CRect(call.args[0], call.args[1], call.args[2], call.args[3]) == corner;
        // Here the rectangle follows x, y and the options, so it is in the arguments 3 to 6. With
        // an empty text the call draws no letters and just fills the rectangle with the background
        // colour.
        const bool solid = call.name == "ExtTextOut" && call.text.empty() && call.args.size() >= 7 &&
                           CRect(call.args[3], call.args[4], call.args[5], call.args[6]) == corner;
        if (brush || solid) calls.push_back(call);
    }
    return calls;
}

// Paints the window anew and keeps the calls whose brushColor can be compared. Solid fills carry
// their colour in bkColor, so a test that looks for one has to use CornerCalls.
std::vector<RecordedCall> CornerFills(CKTPlannerManagerCtrl& planner, const CRect& corner)
{
    std::vector<RecordedCall> fills;
    for (const RecordedCall& call : CornerCalls(planner, corner)) {
        if (call.name == "FillRect") fills.push_back(call);
    }
    return fills;
}

// One window goes through all the cases, so their order matters: the visibility of the bars and
// the style set in one step still hold in the next. Each check paints again, so a change needs no
// redraw in between.
TEST(KTPlannerWindowCaptureTest, TheCornerBetweenTheScrollBarsIsPaintedOnlyWithBoth)
{
    MeetingStage stage;
    CKTPlannerManagerCtrl& planner = stage.day.planner();
    CScrollBar* vertical = planner.GetScrollBarCtrl(SB_VERT);
    CScrollBar* horizontal = planner.GetScrollBarCtrl(SB_HORZ);
    ASSERT_NE(nullptr, vertical);
    ASSERT_NE(nullptr, horizontal);
    ASSERT_TRUE(vertical->IsWindowVisible()) << "24 rows do not fit";
    CRect bar;
    vertical->GetWindowRect(bar);
    // GetWindowRect answers in screen coordinates, while the painting is recorded in client
    // coordinates.
    planner.ScreenToClient(bar);
    // The horizontal bar along the bottom, left of the vertical one, as a
    // view with columns to scroll would place it.
    const int height = ::GetSystemMetrics(SM_CYHSCROLL);
    // Placed but kept hidden, so that the first check still sees the vertical bar alone.
    horizontal->SetWindowPos(nullptr, 0, bar.bottom - height, bar.left, height,
                             SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    // As wide as the vertical bar and as high as the horizontal one. With a vertical bar from 400
    // to 417 across that ends at 300, and a height of 17, the square is (400, 283, 417, 300).
    const CRect corner(bar.left, bar.bottom - height, bar.right, bar.bottom);
    EXPECT_TRUE(CornerFills(planner, corner).empty()) << "only the vertical bar";

    // Shows the bar without activating it.
    horizontal->ShowWindow(SW_SHOWNA);
    std::vector<RecordedCall> fills = CornerFills(planner, corner);
    ASSERT_EQ(1u, fills.size()) << "both bars";
    EXPECT_EQ(globalData.clrBtnFace, fills[0].brushColor);

    // Custom colours: the vertical bar's background, or the button face
    // when it has none.
    auto& themed = static_cast<CKTScrollBar&>(*vertical);
    themed.m_nStyle = CKTScrollBar::kStyleCustomColors;
    themed.m_clrTrack = RGB(20, 140, 60);
    bool custom = false;
    // The bar's own colour is painted by ExtTextOut and not with a brush, so CornerFills would
    // miss it.
    for (const RecordedCall& call : CornerCalls(planner, corner)) {
        custom = custom || (call.name == "ExtTextOut" && call.bkColor == RGB(20, 140, 60));
    }
    EXPECT_TRUE(custom) << "the bar's own background";
    // The style stays custom; it is the missing colour alone that brings the button face back,
    // again painted with a brush.
    themed.m_clrTrack = COLORREF(-1);
    fills = CornerFills(planner, corner);
    ASSERT_EQ(1u, fills.size());
    EXPECT_EQ(globalData.clrBtnFace, fills[0].brushColor);
    // Set back so that the custom style plays no part in the last check.
    themed.m_nStyle = CKTScrollBar::kStyleLook;

    vertical->ShowWindow(SW_HIDE);
    EXPECT_TRUE(CornerFills(planner, corner).empty()) << "only the horizontal bar";
}

TEST(KTPlannerWindowCaptureTest, APanScrollsTheRowsOrTheAllDayArea)
{
    struct Row {
        const char* why;
        int allDay;  // all-day appointments
        bool overAllDay;
        int rowsMoved, allDayMoved;
    };
    // A pan of 12 pixels up is three pan steps of 4.
    const Row rows[] = {
        {"over the rows", 0, false, 3, 0},
        {"over a scrollable all-day area", 12, true, 0, 3},
        {"over the rows while the all-day area scrolls", 12, false, 3, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // Only 190 pixels high, so that twelve all-day appointments do not fit into their area and
        // it has something to scroll.
        DayStage day({}, CRect(10, 10, 430, 200));
        for (int i = 0; i < row.allDay; ++i) {
            CKTAppointment* all = day.Add(Date(2027, 3, 10), Date(2027, 3, 10), "All day");
            all->SetAllDay(TRUE);
        }
        day.planner().SetDate(Date(2027, 3, 10), FALSE);
        day.view().OnVScroll(SB_THUMBPOSITION, 8, nullptr);
        // Compared as differences below, so the expected numbers do not depend on where the layout
        // put the two positions.
        const int rowsBefore = day.view().m_nScrollPos, allDayBefore = day.view().m_nHeaderScrollPos;
        const CRect& view = day.view().m_rectView;
        // The all-day area ends where the rectangle of the rows begins, so 3 pixels above its top
        // is still inside that area.
        const CPoint from = row.overAllDay ? CPoint(view.CenterPoint().x, view.top - 3) : view.CenterPoint();
        SIZE overPan{0, 0};
        // The content follows the finger: moving up by 12 raises the position by 12 / 4 = 3,
        // either of the rows or of the all-day area, never of both.
        EXPECT_TRUE(day.planner().OnGesturePan(from, CPoint(from.x, from.y - 12), overPan));
        EXPECT_EQ(row.rowsMoved, day.view().m_nScrollPos - rowsBefore);
        EXPECT_EQ(row.allDayMoved, day.view().m_nHeaderScrollPos - allDayBefore);
    }
}

TEST(KTPlannerWindowCaptureTest, APanStartingOnTheScrollBarIsTheBarsOwn)
{
    MeetingStage stage;
    CKTPlannerManagerCtrl& planner = stage.day.planner();
    CRect bar;
    planner.GetScrollBarCtrl(SB_VERT)->GetWindowRect(bar);
    planner.ScreenToClient(bar);
    const int before = stage.day.view().m_nScrollPos;
    const CPoint from = bar.CenterPoint();
    SIZE overPan{0, 0};
    // The answer is FALSE although the view scrolls, because the pan is passed on to the bar. The
    // direction is reversed too: over the rows moving up raises the position, on the bar moving
    // down does.
    EXPECT_FALSE(planner.OnGesturePan(from, CPoint(from.x, from.y + 40), overPan)) << "the bar took it";
    // Just the direction is checked, since the rows moved by 40 pixels depend on the length of the
    // bar.
    EXPECT_LT(before, stage.day.view().m_nScrollPos) << "dragging the thumb down scrolls down";
}

TEST(KTPlannerWindowCaptureTest, TheGestureConfigurationIsTakenAsItComes)
{
    MeetingStage stage;
    CKTGestureConfig config;
    // Gives the entries a choice of the caller's that the planner has to leave alone.
    config.EnableZoom(FALSE);
    // A copy, because the message gets the address of the configuration itself and a change made
    // there would otherwise be compared with itself.
    std::vector<GESTURECONFIG> before(config.GetEntries(), config.GetEntries() + CKTGestureConfig::kEntries);
    EXPECT_EQ(TRUE, stage.day.planner().SendMessage(VIVI_ONGETGESTURECONFIG, 0, reinterpret_cast<LPARAM>(&config)));
    for (int i = 0; i < CKTGestureConfig::kEntries; ++i) {
        EXPECT_EQ(before[i].dwID, config.GetEntries()[i].dwID);
        EXPECT_EQ(before[i].dwWant, config.GetEntries()[i].dwWant);
        EXPECT_EQ(before[i].dwBlock, config.GetEntries()[i].dwBlock);
    }
}

TEST(KTPlannerWindowCaptureTest, TheTooltipIsMadeAnewForThePlannersType)
{
    struct Row {
        const char* why;
        WPARAM types;
        bool anew;
    };
    // The types are a bit mask, with 0x100 as the planner's bit: 0x1 lacks it, while 0x1FF has it
    // together with the eight bits below.
    const Row rows[] = {{"another type", 0x1, false}, {"the planner's type", 0x100, true}, {"among others", 0x1FF, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        MeetingStage stage;
        CKTPlannerManagerCtrl& planner = stage.day.planner();
        // The second TRUE asks for a tool for every appointment, cut or not, so the single meeting
        // gives exactly one.
        planner.SetToolTips(TRUE, TRUE, FALSE);
        planner.UpdateToolTips();
        ASSERT_NE(nullptr, planner.GetToolTip());
        // The handle is kept and not the object, since the message may destroy the control.
        const HWND before = planner.GetToolTip()->GetSafeHwnd();
        ASSERT_NE(nullptr, before);
        EXPECT_EQ(1, planner.GetToolTipCount());
        EXPECT_EQ(0, planner.SendMessage(VIVI_UPDATETOOLTIPS, row.types, 0));
        ASSERT_NE(nullptr, planner.GetToolTip());
        const HWND after = planner.GetToolTip()->GetSafeHwnd();
        ASSERT_NE(nullptr, after);
        // Either sign counts as a new tooltip: the old handle is no window any more, or the
        // planner now answers with another one. For a foreign type both must be absent.
        EXPECT_EQ(row.anew, !::IsWindow(before) || after != before);
        EXPECT_EQ(1, planner.GetToolTipCount()) << "the tools again";
        // The planner's count alone could stay at 1 while a new control had no tools, so the
        // control is asked as well.
        EXPECT_EQ(1, static_cast<int>(planner.GetToolTip()->GetToolCount()));
    }
}

TEST(KTPlannerWindowCaptureTest, ACollapsedCompactBarShowsTheScrollBarBackground)
{
    struct Row {
        const char* why;
        COLORREF own;
        COLORREF filled;
    };
    // kDefaultColor means that the planner has no colour of its own for the bars, so the button
    // face has to be used instead.
    const Row rows[] = {{"the window's own colour", RGB(10, 120, 200), RGB(10, 120, 200)},
                        {"none: the button face", CKTPlannerManagerCtrl::kDefaultColor, globalData.clrBtnFace}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        MeetingStage stage;
        CKTPlannerManagerCtrl& planner = stage.day.planner();
        planner.SetScrollBarBackgroundColor(row.own, FALSE);
        // Larger than the bar's rectangle, so that a fill of the whole canvas would not pass for
        // one of the bar.
        RecordingCanvas canvas(40, 200);
        DAVI_SCROLLBAR_DRAW_INFO info;
        info.pDC = CDC::FromHandle(canvas.dc());
        info.pScrollBar = static_cast<CKTScrollBar*>(planner.GetScrollBarCtrl(SB_VERT));
        info.rect = CRect(2, 20, 14, 180);
        info.bCompact = 1;
        // Sent and not posted: the information and the canvas are locals, and the painting has to
        // be finished before the calls are read.
        EXPECT_EQ(TRUE, planner.SendMessage(VIVI_ON_ERASE_COMPACT_SCROLLBAR, 1, reinterpret_cast<LPARAM>(&info)));
        bool filled = false;
        for (const RecordedCall& call : canvas.calls()) {
            if (call.name == "ExtTextOut" && call.args.size() >= 7 && call.bkColor == row.filled &&
                CRect(call.args[3], call.args[4], call.args[5], call.args[6]) == CRect(2, 20, 14, 180)) {
                filled = true;
            }
        }
        EXPECT_TRUE(filled);
    }
}

}  // namespace kt_planner_window_capture_test
