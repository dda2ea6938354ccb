// The calendar bar as a control in a window: its notifications, style word,
// chosen days turned into commands, size, archive, command prompt and picture.
#include <gtest/gtest.h>

#include "../PlannerFixtures.h"
#include "CalendarFixture.h"
#include "platform/afxwin/AfxMsg.h"
#include "toolkit/planner/calendar/KTCalendarBar.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/toolbars/KTCalendarMenuButton.h"

namespace kt_calendar_bar_test {

using namespace calendartest;
using marlevo::testkit::PumpUntilIdle;

// Doubles as the child window's id and as the command, so a WM_COMMAND whose wParam equals it is
// known to come from the bar under test.
constexpr UINT kBarId = 33000;

// A spied window holding a bar made as a 300 x 250 control.
class BarStage {
public:
    // Builds the scene in a fixed order: clock, parent window, the parent's first paint, message
    // handler, then the bar. With asControl false the bar is made by Create with CBRS_TOP instead
    // of CreateControl with a 300 x 250 rectangle. The caller keeps ownership of the bar and must
    // declare it before the stage, so that the stage goes first and can still destroy its window.
    explicit BarStage(CKTCalendarBar* bar, bool asControl = true) : m_desktop(800, 600), bar(bar)
    {
        // Pins today to noon on 10 March 2027. The zone member is already UTC by now, so the local
        // day is the same as the UTC day.
        SetVirtualUtcTime(2027, 3, 10, 12, 0, 0);
        parent = m_spy.Create("dialog", WS_POPUP | WS_VISIBLE, 20, 20, 340, 290);
        // As a shown dialog: its own first paint is done before a control
        // joins it (it does not clip its children, so a paint still pending
        // would cover the calendar, which paints at once as it lays out).
        PumpUntilIdle();
        // Keeps commands and prompt requests in order of arrival. The lambda holds this, so the
        // stage has to stay at one address, which the deleted copy operations below ensure.
        m_spy.SetHandler([this](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
            if (message == WM_COMMAND || message == WM_SETMESSAGESTRING) received.push_back({message, wParam});
            result = 0;
            return false;
        });
        if (asControl) {
            EXPECT_TRUE(bar->CreateControl(CWnd::FromHandle(parent), CRect(10, 10, 310, 260), kBarId));
        } else {
            EXPECT_TRUE(bar->Create(CWnd::FromHandle(parent), WS_CHILD | WS_VISIBLE | CBRS_TOP, kBarId));
        }
        bar->GetCalendar().EnsureVisible(CalendarDay(2027, 3, 10));  // the bar was made before the clock was set
        PumpUntilIdle();
        // Creation and the first layout must not count towards SelChanged. The received vector is
        // separate and is not emptied here, so a test that creation could disturb clears it
        // itself.
        m_spy.Clear();
    }
    ~BarStage()
    {
        // The bar's window goes before its parent's, while the desktop and the spy, both members,
        // are still alive.
        bar->DestroyWindow();
        ::DestroyWindow(parent);
    }
    BarStage(const BarStage&) = delete;
    BarStage& operator=(const BarStage&) = delete;

    int SelChanged() const { return m_spy.Count("dialog", VIVI_CALENDAR_ON_SELCHANGED); }

    struct Received {
        UINT message;
        WPARAM wParam;
    };
    // Declared ahead of m_spy and therefore destroyed after it, so the spy's handler cannot
    // outlive the vector it appends to.
    std::vector<Received> received;
    HWND parent = nullptr;

private:
    // First of the three environment members: the zone is in force before the desktop exists and
    // is restored after the desktop has gone.
    marlevo::testkit::ScopedTimeZone m_zone{"UTC"};
    HeadlessDesktop m_desktop;
    MessageSpy m_spy;

public:
    CKTCalendarBar* bar;
};

TEST(KTCalendarBarTest, OnlyADefaultBarReportsSelectionChanges)
{
    struct Row {
        const char* why;
        bool fromDate;
        int notifications;
    };
    for (const Row& row : {Row{"a default bar", false, 1}, Row{"a bar made from a date", true, 0}}) {
        SCOPED_TRACE(row.why);
        // Both bars then get the same SetDate call, so the constructor used is the only difference
        // behind one notification or none.
        std::unique_ptr<CKTCalendarBar> bar(row.fromDate ? new CKTCalendarBar(CalendarDay(2027, 3, 1), kBarId)
                                                         : new CKTCalendarBar());
        BarStage stage(bar.get());
        bar->GetCalendar().SetDate(CalendarDay(2027, 3, 12));
        PumpUntilIdle();
        EXPECT_EQ(row.notifications, stage.SelChanged());
    }
}

TEST(KTCalendarBarTest, StyleWithoutMultipleSelectionEmptiesEvenOneDay)
{
    CKTCalendarBar bar;
    BarStage stage(&bar);
    bar.GetCalendar().SetDate(CalendarDay(2027, 3, 12));
    ASSERT_EQ(1u, bar.GetCalendar().GetSelectedCount());
    // The second argument is the mask of bits to replace: both are covered, and only week numbers
    // is handed back. The expected word below has week numbers set only because the default style
    // already holds it.
    bar.SetStyle(CKTCalendarBar::kWeekNumbers, CKTCalendarBar::kMultipleSelection | CKTCalendarBar::kWeekNumbers);
    EXPECT_EQ(0u, bar.GetCalendar().GetSelectedCount());
    EXPECT_EQ(CKTCalendarBar::kDefaultStyle & ~CKTCalendarBar::kMultipleSelection, bar.GetCalendarStyle());
}

TEST(KTCalendarBarTest, AChosenDayBecomesTheCommandAndTheCommandsDate)
{
    CKTCalendarBar bar;
    BarStage stage(&bar);
    // Recorded dates are static and shared by all buttons, so one left by an earlier test under
    // this command could satisfy the lookup below without the click having worked.
    CKTCalendarMenuButton::ForgetDates();
    CRect cell;
    ASSERT_TRUE(bar.GetCalendar().GetDayRect(2027, 3, 18, cell));
    CPoint point = cell.CenterPoint();
    // GetDayRect answers in the calendar's client coordinates, while the injected click needs
    // screen coordinates.
    bar.GetCalendar().ClientToScreen(&point);
    marlevo::testkit::ClickAt(point);
    PumpUntilIdle();
    COleDateTime recorded;
    ASSERT_TRUE(CKTCalendarMenuButton::GetDateByCmdID(kBarId, recorded));
    EXPECT_EQ(CalendarDay(2027, 3, 18), recorded);
    // One message in total means that the click sent a single command and no prompt request.
    // Comparing the whole wParam also requires a zero notification code in its high word.
    ASSERT_EQ(1u, stage.received.size());
    EXPECT_EQ(static_cast<UINT>(WM_COMMAND), stage.received[0].message);
    EXPECT_EQ(kBarId, stage.received[0].wParam);
}

TEST(KTCalendarBarTest, SizeIncludesTheTodayRow)
{
    CKTCalendarBar bar;
    BarStage stage(&bar);
    const CSize plain = bar.CalcSize();
    // The bar adds 4 pixels to the month's height. The today row then adds the button's height and
    // 10 more: a month of 134 with a button of 20 would give 138, then 168.
    EXPECT_EQ(bar.GetCalendar().GetMonthSize().cy + 4, plain.cy);
    bar.GetCalendar().ShowTodayButton(TRUE);
    CRect button;
    bar.GetCalendar().GetTodayButton().GetClientRect(button);
    EXPECT_EQ(bar.GetCalendar().GetMonthSize().cy + 4 + button.Height() + 10, bar.CalcSize().cy);
}

TEST(KTCalendarBarTest, ArchiveRoundTripAndATruncatedArchive)
{
    // Command 5 differs from the 33000 given to the torn-off copy, so the loaded bar shows that
    // the copy's own command was archived and not the one of the bar it was copied from.
    CKTCalendarBar popupBar(CalendarDay(2027, 3, 1), 5);
    const std::string bytes = planner_test::Archived([&](CArchive& archive) {
        CKTCalendarBar tornOff(popupBar, kBarId, FALSE);  // notify 1, command 33000
        tornOff.Serialize(archive);
    });
    CKTCalendarBar loaded;
    planner_test::LoadFrom(bytes, [&](CArchive& archive) { loaded.Serialize(archive); });
    EXPECT_EQ(kBarId, loaded.GetCommand());
    EXPECT_TRUE(loaded.IsNotifySelection());
    // Starts with values opposite to the archived ones, so a load that stored even one field
    // before failing would show up below.
    CKTCalendarBar unchanged(CalendarDay(2027, 3, 1), 5);  // notify 0, command 5
    // Dropping the last two bytes leaves the start of the archive readable. The load has to fail,
    // here any answer but -1, and still leave both the command and the notify flag as they were.
    const std::string cut = bytes.substr(0, bytes.size() - 2);
    EXPECT_NE(-1, planner_test::ArchiveError(cut, [&](CArchive& archive) { unchanged.Serialize(archive); }));
    EXPECT_EQ(5u, unchanged.GetCommand());
    EXPECT_FALSE(unchanged.IsNotifySelection());
}

TEST(KTCalendarBarTest, CommandPromptOfNoCommandIsTheIdleText)
{
    // The value -1 wraps to the largest UINT and stands for having no command, so the prompt has
    // to fall back to the idle text's id instead of sending the command.
    CKTCalendarBar bar(CalendarDay(2027, 3, 1), static_cast<UINT>(-1));
    BarStage stage(&bar, false);
    // Drops whatever creating the bar sent to the parent, so that the count of one belongs to
    // ShowCommandPrompt alone.
    stage.received.clear();
    bar.ShowCommandPrompt();
    ASSERT_EQ(1u, stage.received.size());
    EXPECT_EQ(static_cast<UINT>(WM_SETMESSAGESTRING), stage.received[0].message);
    EXPECT_EQ(57345u, stage.received[0].wParam);
}

TEST(KTCalendarBarTest, ControlShowsOneStretchedMonthWithABorder)
{
    CKTCalendarBar bar(CalendarDay(2027, 3, 18), 0);
    BarStage stage(&bar);
    EXPECT_TRUE(KTIsWindowOfClass(&bar, "CKTCalendarBar"));
    EXPECT_TRUE(bar.IsWindowVisible());
    EXPECT_EQ(1, bar.GetCalendar().GetShownMonths());
    // The border belongs to the calendar inside the bar, not to the bar's own window.
    EXPECT_NE(0u, bar.GetCalendar().GetStyle() & WS_BORDER);
    // The calendar fills the bar, its border included, as it painted itself.
    EXPECT_TRUE(MatchesCalendarGolden(*Stage::PictureOf(bar.GetCalendar().GetSafeHwnd()), "bar_control_300x250"));
}

}  // namespace kt_calendar_bar_test
