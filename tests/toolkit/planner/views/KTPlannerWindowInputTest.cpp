// The planner window's input with the day view: keys between appointments
// (Tab, Shift+Tab, F2), the day view's own keys, clicks on captions, the
// mouse selection of a time span, Escape during a resize, the wheel, the
// tooltip tools and the accessibility answers.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "DayViewFixture.h"
#include "platform/testkit/InputScript.h"
#include "toolkit/planner/KTAppointmentDrawStruct.h"
#include "toolkit/planner/KTAppointmentMultiStorage.h"
#include "toolkit/planner/KTAppointmentStorage.h"

namespace kt_planner_window_input_test {

using day_view_test::Date;
using day_view_test::DayStage;
namespace testkit = marlevo::testkit;

// Maps a client point to the screen, where the injected moves, clicks and wheel turns take place.
// The caller's point is not changed.
POINT ScreenPoint(CWnd& window, CPoint point)
{
    window.ClientToScreen(&point);
    return point;
}

// Three appointments at 9, 11 and 13 o'clock in sight.
struct ThreeStage {
    // Added in the order of their start times, so the indices 0, 1 and 2 in the tests stand for 9,
    // 11 and 13 o'clock. The planner has the focus at the end, so keys can be pressed right away.
    ThreeStage()
    {
        apps.push_back(day.Add(Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 10, 0), "Nine"));
        apps.push_back(day.Add(Date(2027, 3, 10, 11, 0), Date(2027, 3, 10, 12, 0), "Eleven"));
        apps.push_back(day.Add(Date(2027, 3, 10, 13, 0), Date(2027, 3, 10, 14, 0), "One"));
        day.planner().SetDate(Date(2027, 3, 10), FALSE);
        day.view().OnVScroll(SB_THUMBPOSITION, 8, nullptr);
        day.planner().SetFocus();
        testkit::PumpUntilIdle();
    }
    // Asks the appointments themselves and answers with indices into `apps`; an empty set means
    // that none is selected.
    std::set<int> Selected() const
    {
        std::set<int> selected;
        for (size_t i = 0; i < apps.size(); ++i) {
            if (apps[i]->IsSelected()) selected.insert(static_cast<int>(i));
        }
        return selected;
    }
    DayStage day;
    // Indexed by the tests and by Selected(), so the order must stay that of the constructor. The
    // stage does not delete them.
    std::vector<CKTAppointment*> apps;
};

TEST(KTPlannerWindowInputTest, TabAndShiftTabWalkTheShownAppointments)
{
    struct Row {
        const char* why;
        std::set<int> before;
        bool shift;
        std::set<int> after;
    };
    // Tab does not wrap: from index 2 it clears the selection, and with nothing selected it starts
    // at 0 again. With several selected it does not move on either, but narrows the selection to
    // one end: {0, 1} becomes {1} forwards and {0} backwards.
    const Row rows[] = {
        {"none selected: the first", {}, false, {0}},
        {"none selected, backwards: the last", {}, true, {2}},
        {"the next one", {0}, false, {1}},
        {"past the last: none", {2}, false, {}},
        {"before the first: none", {0}, true, {}},
        {"several: the last of them", {0, 1}, false, {1}},
        {"several, backwards: the first of them", {0, 1}, true, {0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // A new stage for each row, so that no selection is left over from the row before.
        ThreeStage three;
        // These calls add to the selection and do not replace it, as the rows that start with {0,
        // 1} need both.
        for (const int index : row.before) three.day.planner().SelectAppointment(three.apps[index], TRUE, FALSE);
        if (row.shift) {
            testkit::PressChord(testkit::kChordShift, VK_TAB);
        } else {
            testkit::PressKey(VK_TAB);
        }
        // The injected key reaches the window only when the queue is pumped, so the selection must
        // not be read earlier.
        testkit::PumpUntilIdle();
        EXPECT_EQ(row.after, three.Selected());
    }
}

TEST(KTPlannerWindowInputTest, TabKeepsTheOnlyAppointmentAndF2EditsTheFirstSelected)
{
    DayStage day;
    CKTAppointment* only = day.Add(Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 10, 0), "Only");
    day.planner().SetDate(Date(2027, 3, 10), FALSE);
    day.view().OnVScroll(SB_THUMBPOSITION, 8, nullptr);
    day.planner().SetFocus();
    day.planner().SelectAppointment(only, TRUE, FALSE);
    // With a single appointment there is nowhere to go. The selection stays, while with three of
    // them Tab past the last one clears it.
    testkit::PressKey(VK_TAB);
    testkit::PumpUntilIdle();
    EXPECT_TRUE(only->IsSelected());

    ThreeStage three;
    for (CKTAppointment* appointment : three.apps) three.day.planner().SelectAppointment(appointment, TRUE, FALSE);
    // The window of the first stage still exists here, and keys go to the window with the focus,
    // so the second planner must have it before F2 is pressed.
    three.day.planner().SetFocus();
    testkit::PressKey(VK_F2);
    testkit::PumpUntilIdle();
    // All three were selected; F2 reduces the selection to the one it opens for editing.
    EXPECT_EQ(std::set<int>{0}, three.Selected());
    EXPECT_NE(nullptr, three.apps[0]->GetEdit());
    // Pressed so that the edit is not left open when the stages are destroyed.
    testkit::PressKey(VK_ESCAPE);
    testkit::PumpUntilIdle();
}

// An owner that shows two resources' appointments together: Tab onto one
// of the other resource makes that resource the current one first, and
// the window shows its appointments.
TEST(KTPlannerWindowInputTest, TabOntoAnotherResourcesAppointmentSwitchesTheResourceFirst)
{
    DayStage day(
        [](CKTPlannerManagerCtrl& planner) {
            // The cast holds because the stage is given RUNTIME_CLASS(CKTAppointmentMultiStorage)
            // as its storage class below.
            auto* storage = static_cast<CKTAppointmentMultiStorage*>(planner.GetStorage());
            storage->AddResource(1, new CKTAppointmentStorage, nullptr);
            storage->AddResource(2, new CKTAppointmentStorage, nullptr);
        },
        CRect(10, 10, 430, 310), false, RUNTIME_CLASS(CKTAppointmentMultiStorage));
    CKTPlannerManagerCtrl& planner = day.planner();
    // Resource 1 is current before anything is added, so the switch to 2 at the end can only come
    // from the key.
    planner.SetCurrentResourceID(1, FALSE, FALSE);
    // Adds an appointment of one hour. The resource is set before the appointment is handed over,
    // so the planner never gets it without one.
    auto add = [&planner](UINT resource, int hour, const char* text) {
        auto* appointment = new CKTAppointment(Date(2027, 3, 10, hour, 0), Date(2027, 3, 10, hour + 1, 0), text);
        appointment->SetResourceID(resource);
        EXPECT_TRUE(planner.AddAppointment(appointment, TRUE, TRUE));
        return appointment;
    };
    CKTAppointment* mine = add(1, 9, "Mine");
    CKTAppointment* theirs = add(2, 11, "Theirs");
    planner.SetDate(Date(2027, 3, 10), FALSE);
    // Both are put into the view's list by hand, although just one belongs to the current
    // resource, and are then laid out. `mine` comes first, so Tab from it leads to `theirs`.
    day.view().ReorderShown({mine, theirs});
    day.view().AdjustAppointments();
    day.view().OnVScroll(SB_THUMBPOSITION, 8, nullptr);
    planner.SelectAppointment(mine, TRUE, FALSE);
    planner.SetFocus();
    day.stage.Told();
    testkit::PressKey(VK_TAB);
    testkit::PumpUntilIdle();
    EXPECT_EQ(2u, planner.GetCurrentResourceID());
    // The list was filled again for resource 2, so `mine` is gone from it. The index of
    // GetQueryAppointment starts at 1, which makes `theirs` number 1.
    ASSERT_EQ(1, planner.GetQueryAppointmentsCount()) << "the appointments of the new resource";
    EXPECT_EQ(theirs, planner.GetQueryAppointment(1));
    EXPECT_TRUE(theirs->IsSelected());
    EXPECT_FALSE(mine->IsSelected());
}

TEST(KTPlannerWindowInputTest, TheDayViewsKeysMoveTheSelectionByRows)
{
    struct Row {
        const char* why;
        COleDateTime from;
        UINT modifiers;
        BYTE key;
        COleDateTime start, end;
    };
    const COleDateTime at10 = Date(2027, 3, 10, 10, 0);
    // The ends are the last second of a slot. End goes to 17:30-17:59:59, the last slot before
    // 18:00. Up at midnight and Down at 23:30 stay where they are and do not go over to the
    // neighbouring day. Shift+Down leaves the start at 10:00 and moves just the end, from 10:29:59
    // to 10:59:59.
    const Row rows[] = {
        {"End: the last slot before the working day ends", at10, 0, VK_END, Date(2027, 3, 10, 17, 30),
         Date(2027, 3, 10, 17, 59, 59)},
        {"Home: the working day's start", at10, 0, VK_HOME, Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 9, 29, 59)},
        {"Down one row", at10, 0, VK_DOWN, Date(2027, 3, 10, 10, 30), Date(2027, 3, 10, 10, 59, 59)},
        {"Up stops at the first row", Date(2027, 3, 10, 0, 0), 0, VK_UP, Date(2027, 3, 10, 0, 0),
         Date(2027, 3, 10, 0, 29, 59)},
        {"Down stops at the last row", Date(2027, 3, 10, 23, 30), 0, VK_DOWN, Date(2027, 3, 10, 23, 30),
         Date(2027, 3, 10, 23, 59, 59)},
        {"Shift+Down extends the end", at10, testkit::kChordShift, VK_DOWN, Date(2027, 3, 10, 10, 0),
         Date(2027, 3, 10, 10, 59, 59)},
        {"Right moves both by a day", at10, 0, VK_RIGHT, Date(2027, 3, 11, 10, 0), Date(2027, 3, 11, 10, 29, 59)},
        {"Left moves both by a day", at10, 0, VK_LEFT, Date(2027, 3, 9, 10, 0), Date(2027, 3, 9, 10, 29, 59)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // Makes the rows half an hour long, so a single row is 30 minutes less a second.
        DayStage day([](CKTPlannerManagerCtrl& planner) { planner.SetTimeDelta(1, FALSE); });
        // Three days are shown, so Left and Right from the 10th land on a day in sight and the
        // range need not move; what happens past its ends has a test of its own.
        day.Show(Date(2027, 3, 9), Date(2027, 3, 11));
        day.planner().SetDate(Date(2027, 3, 10), FALSE);
        // The same moment is given for both ends, yet the selection covers the whole slot that
        // begins there.
        day.view().SetSelection(row.from, row.from, FALSE);
        day.planner().SetFocus();
        if (row.modifiers != 0) {
            testkit::PressChord(row.modifiers, row.key);
        } else {
            testkit::PressKey(row.key);
        }
        testkit::PumpUntilIdle();
        EXPECT_EQ(row.start, day.view().GetSelectionStart());
        EXPECT_EQ(row.end, day.view().GetSelectionEnd());
    }
}

// Shift+Up and Shift+Down scroll by the selection's top and bottom: an
// anchor out of view brings its line in even while the moving end is shown.
TEST(KTPlannerWindowInputTest, ShiftUpAndDownScrollByTheSelectionsEdgeNotTheMovingEnd)
{
    const COleDateTime day10 = Date(2027, 3, 10);
    // The moment at which a half-hour row begins: row 18 is 18 * 30 = 540 minutes after midnight,
    // so 9:00.
    const auto rowAt = [&](int row) { return day10 + COleDateTimeSpan(0, 0, 30 * row, 0); };
    for (const BYTE key : {BYTE(VK_UP), BYTE(VK_DOWN)}) {
        SCOPED_TRACE(key == VK_UP ? "Shift+Up" : "Shift+Down");
        DayStage day([](CKTPlannerManagerCtrl& planner) { planner.SetTimeDelta(1, FALSE); });
        day.planner().SetDate(day10, FALSE);
        day.view().OnVScroll(SB_THUMBPOSITION, 18u, nullptr);
        const int top = day.view().m_nScrollPos, page = day.view().m_nScrollPage;
        ASSERT_EQ(18, top);
        // The moving end is at most two rows below the top, so a page of more than three rows
        // keeps it in sight before and after the key.
        ASSERT_GT(page, 3);
        // Traced from the top row 18: for Shift+Up the selection goes from row 17, which is
        // hidden, to row 20, and the key moves the end to row 19. For Shift+Down it runs backwards
        // to row 19, and the key moves the end to row 20. In both cases the end alone would give
        // no reason to scroll.
        if (key == VK_UP) {
            // From a row above the view down to a shown one; the end moves up, still shown.
            day.view().SetSelection(rowAt(top - 1), rowAt(top + 2) + COleDateTimeSpan(0, 0, 29, 59), FALSE);
        } else {
            // Backward from a row below the view up to a shown one; the end moves down, still shown.
            day.view().SetSelection(rowAt(top + page + 1), rowAt(top + 1), FALSE);
        }
        day.planner().SetFocus();
        testkit::PressChord(testkit::kChordShift, key);
        testkit::PumpUntilIdle();
        // Row 18 becomes 17 for Shift+Up and 19 for Shift+Down: a single line, however far away
        // the hidden edge is.
        EXPECT_EQ(key == VK_UP ? top - 1 : top + 1, day.view().m_nScrollPos) << "one line toward the hidden edge";
    }
}

TEST(KTPlannerWindowInputTest, PageUpAndDownScrollAPageOrStopAtTheDaysEnds)
{
    struct Row {
        const char* why;
        int firstRow;  // scrolled to before the key
        COleDateTime from;
        BYTE key;
        int pages;                 // the end moves by this many pages of rows
        COleDateTime start, end;   // when it does not scroll
    };
    const COleDateTime at10 = Date(2027, 3, 10, 10, 0);
    // How far a page goes is known only once the window stands, so the scrolling rows leave their
    // times empty and the test works them out. At either end of the day the key does not keep the
    // time but goes to the first or the last slot.
    const Row rows[] = {
        {"Page Down: a page of rows later", 18, at10, VK_NEXT, 1, COleDateTime(), COleDateTime()},
        {"Page Up: a page of rows earlier", 18, at10, VK_PRIOR, -1, COleDateTime(), COleDateTime()},
        {"Page Up at the top: midnight", 0, at10, VK_PRIOR, 0, Date(2027, 3, 10), Date(2027, 3, 10, 0, 29, 59)},
        {"Page Down at the bottom: the day's last slot", 48, at10, VK_NEXT, 0, Date(2027, 3, 10, 23, 30),
         Date(2027, 3, 10, 23, 59, 59)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        DayStage day([](CKTPlannerManagerCtrl& planner) { planner.SetTimeDelta(1, FALSE); });
        day.planner().SetDate(Date(2027, 3, 10), FALSE);
        // Row 18 is 9:00 with rows of half an hour. Row 48 is one past the last, 47, and is used
        // to bring the view to its bottom.
        day.view().OnVScroll(SB_THUMBPOSITION, static_cast<UINT>(row.firstRow), nullptr);
        day.view().SetSelection(row.from, row.from, FALSE);
        day.planner().SetFocus();
        // Read after the layout and before the key, since the expected time is computed from it.
        const int page = day.view().m_nScrollPage;
        ASSERT_GT(page, 1);
        testkit::PressKey(row.key);
        testkit::PumpUntilIdle();
        if (row.pages != 0) {
            // With a page of 8 rows, 8 * 30 minutes are four hours: Page Down moves 10:00 to
            // 14:00, and Page Up moves it to 6:00.
            const COleDateTime moved = row.from + COleDateTimeSpan(0, 0, 30 * page * row.pages, 0);
            EXPECT_EQ(moved, day.view().GetSelectionStart());
            EXPECT_EQ(moved + COleDateTimeSpan(0, 0, 29, 59), day.view().GetSelectionEnd());
        } else {
            EXPECT_EQ(row.start, day.view().GetSelectionStart());
            EXPECT_EQ(row.end, day.view().GetSelectionEnd());
        }
    }
}

TEST(KTPlannerWindowInputTest, LeftAndRightPastTheShownDaysMoveTheRangeKeepingItsLength)
{
    struct Row {
        const char* why;
        COleDateTime first, last, from;
        BYTE key;
        COleDateTime selected, rangeStart, rangeEnd;
    };
    // The range follows the selection by one day and keeps its length: Right from the 11th turns
    // the 9th-11th into the 10th-12th. The time of day is kept, and the range ends at the last
    // second of its last day. While the new day is already shown, the range does not move.
    const Row rows[] = {
        {"Right from the last of three days", Date(2027, 3, 9), Date(2027, 3, 11), Date(2027, 3, 11, 10, 0), VK_RIGHT,
         Date(2027, 3, 12, 10, 0), Date(2027, 3, 10), Date(2027, 3, 12, 23, 59, 59)},
        {"Left from the first of three days", Date(2027, 3, 9), Date(2027, 3, 11), Date(2027, 3, 9, 10, 0), VK_LEFT,
         Date(2027, 3, 8, 10, 0), Date(2027, 3, 8), Date(2027, 3, 10, 23, 59, 59)},
        {"Right inside the range: it stays", Date(2027, 3, 9), Date(2027, 3, 11), Date(2027, 3, 10, 10, 0), VK_RIGHT,
         Date(2027, 3, 11, 10, 0), Date(2027, 3, 9), Date(2027, 3, 11, 23, 59, 59)},
        {"Right from a single day", Date(2027, 3, 10), Date(2027, 3, 10), Date(2027, 3, 10, 10, 0), VK_RIGHT,
         Date(2027, 3, 11, 10, 0), Date(2027, 3, 11), Date(2027, 3, 11, 23, 59, 59)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        DayStage day([](CKTPlannerManagerCtrl& planner) { planner.SetTimeDelta(1, FALSE); });
        day.Show(row.first, row.last);
        // Built from year, month and day, so that SetDate gets a plain date; the time of day comes
        // in with SetSelection. The date lies in the shown range, which therefore stays as Show
        // set it.
        day.planner().SetDate(day_view_test::Date(row.from.GetYear(), row.from.GetMonth(), row.from.GetDay()), FALSE);
        day.view().SetSelection(row.from, row.from, FALSE);
        day.planner().SetFocus();
        testkit::PressKey(row.key);
        testkit::PumpUntilIdle();
        EXPECT_EQ(row.selected, day.view().GetSelectionStart());
        EXPECT_EQ(row.rangeStart, day.view().GetDateStart());
        EXPECT_EQ(row.rangeEnd, day.view().GetDateEnd());
    }
}

TEST(KTPlannerWindowInputTest, TheWheelScrollsTheAllDayAreaUnderItOrElseTheRows)
{
    struct Row {
        const char* why;
        int allDay;
        bool overAllDay;
        int rowsMoved, allDayMoved;
    };
    // The last two rows have the same appointments and differ just in the place of the pointer, so
    // it is the place that decides which part scrolls.
    const Row rows[] = {
        {"over the rows", 0, false, 1, 0},
        {"over a scrollable all-day area", 12, true, 0, 1},
        {"over the rows, the all-day area scrollable", 12, false, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // A low window, so that twelve all-day appointments do not fit and their area can scroll.
        DayStage day({}, CRect(10, 10, 430, 200));
        for (int i = 0; i < row.allDay; ++i) day.Add(Date(2027, 3, 10), Date(2027, 3, 10), "All day")->SetAllDay(TRUE);
        day.planner().SetDate(Date(2027, 3, 10), FALSE);
        day.view().OnVScroll(SB_THUMBPOSITION, 8, nullptr);
        day.planner().SetFocus();
        testkit::PumpUntilIdle();
        const int rowsBefore = day.view().m_nScrollPos, allDayBefore = day.view().m_nHeaderScrollPos;
        const CRect& view = day.view().m_rectView;
        // The rectangle of the rows begins right below the all-day area, so 3 pixels above it the
        // pointer is over that area.
        const CPoint at = row.overAllDay ? CPoint(view.CenterPoint().x, view.top - 3) : view.CenterPoint();
        // One notch towards the user. It raises the position under the pointer by 1 and must leave
        // the other one alone, which is why both are compared.
        testkit::WheelAt(ScreenPoint(day.planner(), at), -WHEEL_DELTA);
        testkit::PumpUntilIdle();
        EXPECT_EQ(row.rowsMoved, day.view().m_nScrollPos - rowsBefore);
        EXPECT_EQ(row.allDayMoved, day.view().m_nHeaderScrollPos - allDayBefore);
    }
}

TEST(KTPlannerWindowInputTest, CaptionClicksSelectWholeDaysUnlessTheOwnerTakesThem)
{
    struct Row {
        const char* why;
        // What the owner returns for the click; any other value than 0 in the rows means that the
        // view must leave its selection as it was.
        LRESULT ownerAnswer;
        int day;  // caption clicked, 0..2
        bool shift;
        COleDateTime start, end;
    };
    // In the second row the slot of 9:00 set before the click is still selected afterwards. With
    // Shift the anchor stays on the 11th and the end goes to the 9th. To cover all three days the
    // anchor is moved to the last second of its day, so the start is later than the end.
    const Row rows[] = {
        {"a caption selects its day", 0, 1, false, Date(2027, 3, 10), Date(2027, 3, 10, 23, 59, 59)},
        {"the owner took the click", 1, 1, false, Date(2027, 3, 11, 9, 0), Date(2027, 3, 11, 9, 59, 59)},
        {"Shift on an earlier day: backwards", 0, 0, true, Date(2027, 3, 11, 23, 59, 59), Date(2027, 3, 9)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        DayStage day;
        day.Show(Date(2027, 3, 9), Date(2027, 3, 11));
        day.planner().SetDate(Date(2027, 3, 11), FALSE);
        // A known selection to begin with: it is what the refused click must leave, and the anchor
        // for the click with Shift.
        day.view().SetSelection(Date(2027, 3, 11, 9, 0), Date(2027, 3, 11, 9, 0), FALSE);
        day.stage.owner->answers["DAYCAPTION_CLICK"] = row.ownerAnswer;
        const CRect column = day.view().GetViewRects()[row.day];
        // Across, the point is in the middle of the day's column; down, it is halfway into the
        // header above it.
        const CPoint caption(column.CenterPoint().x, day.view().GetHeaderHeight() / 2);
        if (row.shift) {
            // Shift is pumped before the click, so that it counts as held when the click is
            // handled, and is let go only after that.
            marlevo::user::InjectKey(VK_SHIFT, true);
            testkit::PumpUntilIdle();
        }
        testkit::ClickAt(ScreenPoint(day.planner(), caption));
        testkit::PumpUntilIdle();
        if (row.shift) marlevo::user::InjectKey(VK_SHIFT, false);
        testkit::PumpUntilIdle();
        EXPECT_EQ(row.start, day.view().GetSelectionStart());
        EXPECT_EQ(row.end, day.view().GetSelectionEnd());
        const std::vector<planner_test::Heard> heard = day.stage.Told({"DAYCAPTION_CLICK"});
        // The owner is told exactly once in each row, also when it leaves the click to the view.
        EXPECT_EQ(1u, heard.size());
    }
}

TEST(KTPlannerWindowInputTest, AMouseSelectionIsReportedWithItsLastSlot)
{
    DayStage day([](CKTPlannerManagerCtrl& planner) { planner.SetTimeDelta(1, FALSE); });
    day.planner().SetDate(Date(2027, 3, 10), FALSE);
    // Rows of half an hour, so row 18 brings 9:00 to the top and both points of the drag are in
    // sight.
    day.view().OnVScroll(SB_THUMBPOSITION, 18, nullptr);
    const CPoint nine = day.view().GetDayRect(Date(2027, 3, 10, 9, 0)).TopLeft() + CPoint(20, 3);
    const CPoint ten = day.view().GetDayRect(Date(2027, 3, 10, 10, 0)).TopLeft() + CPoint(20, 3);
    // Step by step: the capture starts where the button went down.
    marlevo::user::InjectMouseMove(ScreenPoint(day.planner(), nine));
    // Pumped before the pointer moves on; otherwise the press and the move would be waiting
    // together.
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    testkit::PumpUntilIdle();
    marlevo::user::InjectMouseMove(ScreenPoint(day.planner(), ten));
    testkit::PumpUntilIdle();
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    testkit::PumpUntilIdle();
    ASSERT_EQ(1u, day.planner().selectedIntervals.size());
    EXPECT_EQ(Date(2027, 3, 10, 9, 0), day.planner().selectedIntervals[0].first);
    // The reported end is the end of the slot under the pointer, 10:00 + 30 minutes. It is the
    // full 10:30, not the last second before it that GetSelectionEnd gives.
    EXPECT_EQ(Date(2027, 3, 10, 10, 30), day.planner().selectedIntervals[0].second);
    EXPECT_EQ(nullptr, ::GetCapture()) << "the capture ended with the button";

    // Pressed and released in one place. The list still holds the span from before, so the count
    // must stay at 1.
    testkit::ClickAt(ScreenPoint(day.planner(), nine));
    testkit::PumpUntilIdle();
    EXPECT_EQ(1u, day.planner().selectedIntervals.size()) << "a click selects no span";
}

TEST(KTPlannerWindowInputTest, EscapeDuringAResizeRestoresTheAppointment)
{
    DayStage day;
    CKTAppointment* meeting = day.Add(Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 10, 0));
    day.planner().SetDate(Date(2027, 3, 10), FALSE);
    day.view().OnVScroll(SB_THUMBPOSITION, 8, nullptr);
    const CRect box = meeting->GetDrawRectForDate(Date(2027, 3, 10));
    // The bottom of a CRect lies just outside it, so the last row of pixels of the box is at
    // bottom - 1; that is the edge by which the appointment is resized.
    const CPoint edge(box.CenterPoint().x, box.bottom - 1);
    marlevo::user::InjectMouseMove(ScreenPoint(day.planner(), edge));
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    testkit::PumpUntilIdle();
    // Two rows of an hour each, which would take the finish from 10:00 to 12:00 if the resize were
    // completed.
    marlevo::user::InjectMouseMove(ScreenPoint(day.planner(), edge + CPoint(0, 2 * day.view().GetRowHeight())));
    testkit::PumpUntilIdle();
    // Shows that a resize is really under way, so that Escape has something to cancel.
    EXPECT_EQ(day.planner().GetSafeHwnd(), ::GetCapture());
    testkit::PressKey(VK_ESCAPE);
    testkit::PumpUntilIdle();
    // The capture must go with the key, while the left button is still down.
    EXPECT_EQ(nullptr, ::GetCapture());
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    testkit::PumpUntilIdle();
    // Read after the button went up, because neither the move nor the late release may leave a new
    // finish behind.
    EXPECT_EQ(Date(2027, 3, 10, 10, 0), meeting->GetFinish());
}

TEST(KTPlannerWindowInputTest, TooltipToolsForCutTextsOrForEveryAppointment)
{
    struct Row {
        const char* why;
        BOOL always;
        int tools;
    };
    // Two appointments are shown: \"Tea\" fits into its box and the long subject does not. Without
    // `always` the cut one alone gets a tool, with it both do.
    const Row rows[] = {{"only the cut one", FALSE, 1}, {"every appointment", TRUE, 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        DayStage day;
        day.Add(Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 10, 0), "Tea");
        day.Add(Date(2027, 3, 10, 11, 0), Date(2027, 3, 10, 12, 0),
                "A subject much too long to be shown whole in a box of one column");
        day.planner().SetToolTips(TRUE, row.always, FALSE);
        day.planner().SetDate(Date(2027, 3, 10), FALSE);
        day.view().OnVScroll(SB_THUMBPOSITION, 8, nullptr);
        // RDW_UPDATENOW paints before the call returns, so the tools are counted after the boxes
        // have been drawn.
        day.planner().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        testkit::PumpUntilIdle();
        ASSERT_NE(nullptr, day.planner().GetToolTip());
        EXPECT_EQ(row.tools, day.planner().GetToolTipCount());
    }
}

TEST(KTPlannerWindowInputTest, AccessibilityAnswersForTheWindowAndItsAppointments)
{
    ThreeStage three;
    CKTPlannerManagerCtrl& planner = three.day.planner();
    three.day.planner().SelectAppointment(three.apps[1], TRUE, FALSE);
    VARIANT self{};
    self.vt = VT_I4;
    // CHILDID_SELF is 0 and means the window itself. The appointments are numbered from 1, so
    // child 2 is apps[1], the selected one.
    self.lVal = CHILDID_SELF;
    VARIANT second = self;
    second.lVal = 2;
    VARIANT wrong{};
    // A child has to be given as VT_I4, so this one is refused with E_INVALIDARG before any
    // appointment is looked up.
    wrong.vt = VT_BSTR;
    long count = 0;
    EXPECT_EQ(S_OK, planner.get_accChildCount(&count));
    EXPECT_EQ(3, count);
    // A null pointer for the answer is reported as an error and not written to.
    EXPECT_EQ(E_INVALIDARG, planner.get_accChildCount(nullptr));
    VARIANT value{};
    EXPECT_EQ(S_OK, planner.get_accRole(self, &value));
    EXPECT_EQ(33, value.lVal);
    EXPECT_EQ(S_OK, planner.get_accRole(second, &value));
    EXPECT_EQ(34, value.lVal);
    EXPECT_EQ(E_INVALIDARG, planner.get_accRole(wrong, &value));
    EXPECT_EQ(S_OK, planner.get_accState(self, &value));
    EXPECT_EQ(0x00300044, value.lVal);
    EXPECT_EQ(S_OK, planner.get_accState(second, &value));
    EXPECT_EQ(0x03300006, value.lVal) << "selected";
    VARIANT first = self;
    first.lVal = 1;
    EXPECT_EQ(S_OK, planner.get_accState(first, &value));
    // Compared with the selected child, just the bits 0x6 are missing, so the selection is all
    // that tells the two states apart.
    EXPECT_EQ(0x03300000, value.lVal);
    BSTR text = nullptr;
    // The caller owns the returned string and has to free it before `text` is used again. The cast
    // is there because the expected text is a string of char16_t.
    EXPECT_EQ(S_OK, planner.get_accName(self, &text));
    EXPECT_EQ(std::u16string(u"Calendar - Day View"), std::u16string(reinterpret_cast<const char16_t*>(text)));
    ::SysFreeString(text);
    EXPECT_EQ(S_OK, planner.get_accDefaultAction(second, &text));
    EXPECT_EQ(std::u16string(u"Double Click"), std::u16string(reinterpret_cast<const char16_t*>(text)));
    ::SysFreeString(text);
    // The window itself has no default action: asking for its name gives S_FALSE, and trying to
    // carry it out is an invalid argument.
    EXPECT_EQ(S_FALSE, planner.get_accDefaultAction(self, &text));
    EXPECT_EQ(E_INVALIDARG, planner.accDoDefaultAction(self));
    VARIANT missing = self;
    // Well formed, but there are just three children. A child that does not exist gives S_FALSE,
    // unlike one of the wrong type.
    missing.lVal = 9;
    EXPECT_EQ(S_FALSE, planner.get_accName(missing, &text));
    long left = 0, top = 0, width = 0, height = 0;
    EXPECT_EQ(S_OK, planner.accLocation(&left, &top, &width, &height, second));
    VARIANT hit{};
    // The way back from the location: accLocation gives a width and a height, not a right and a
    // bottom edge, so the middle is left + width / 2. Asked about that point, the window must name
    // child 2 again.
    EXPECT_EQ(S_OK, planner.accHitTest(left + width / 2, top + height / 2, &hit));
    EXPECT_EQ(2, hit.lVal);
    three.day.stage.Told();
    EXPECT_EQ(S_OK, planner.accDoDefaultAction(second));
    testkit::PumpUntilIdle();
    const std::vector<planner_test::Heard> heard = three.day.stage.Told({"LBUTTONDBLCLK"});
    // The default action reaches the owner as the message of a double click, the same way as one
    // made with the mouse.
    ASSERT_EQ(1u, heard.size());
    const CPoint at(GET_X_LPARAM(heard[0].lParam), GET_Y_LPARAM(heard[0].lParam));
    // The point in lParam is in client coordinates, like the drawn rectangle, and must lie on the
    // appointment that was asked for and not merely somewhere in the window.
    EXPECT_TRUE(three.apps[1]->GetDrawRectForDate(Date(2027, 3, 10)).PtInRect(at));
}

}  // namespace kt_planner_window_input_test
