// The calendar bar behind the toolbars' calendar menu buttons: a day
// chosen in a button's pop-up becomes the date of every button of its
// command and runs the command once; a bar torn off the pop-up, and every
// calendar bar of the command, shows a date set in any button.
#include <gtest/gtest.h>

#include <memory>

#include "CalendarFixture.h"
#include "toolkit/planner/calendar/KTCalendarBar.h"
#include "toolkit/toolbars/KTCalendarMenuButton.h"
#include "toolkit/toolbars/KTCalendarPopup.h"
#include "toolkit/toolbars/KTToolBar.h"

namespace kt_calendar_menu_button_join_test {

using namespace calendartest;
using marlevo::testkit::PumpAppUntilIdle;

// Two commands, so that the tests can also show what must not change: the second one's button and
// bar keep their dates while the first one's move.
constexpr UINT kDateCommand = 0x8421, kOtherCommand = 0x8422;

// A frame that counts the commands it receives.
class CommandFrame : public CFrameWnd {
public:
    int Count(UINT command) const
    {
        int count = 0;
        for (const UINT received : commands) count += received == command ? 1 : 0;
        return count;
    }
    std::vector<UINT> commands;

protected:
    // A zero lParam marks a command that does not come from a child control. It is recorded and
    // answered here without going on to the base class, so no command routing takes place; all
    // else does reach the base class.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND && lParam == 0) {
            commands.push_back(LOWORD(wParam));
            return 0;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

// Two toolbars in a frame, each with a calendar button of one command; the
// second has one of another command too.
class ButtonsStage {
public:
    ButtonsStage() : m_desktop(800, 600)
    {
        SetVirtualUtcTime(2027, 3, 10, 12, 0, 0);
        // The dates are kept statically per command, so they are cleared before the buttons exist
        // and again in the destructor, to keep tests from seeing each other's choices.
        CKTCalendarMenuButton::ForgetDates();
        m_savedAnimation = CKTPopupMenu::GetAnimationType();
        // The setting is static as well, hence the saved value. Without animation a pop-up is
        // fully open or closed once the messages are pumped.
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
        // A CFrameWnd deletes itself when its window is destroyed, so the destructor calls
        // DestroyWindow and never delete.
        frame = new CommandFrame;
        frame->m_bAutoMenuEnable = FALSE;  // the buttons stay enabled without handlers
        EXPECT_TRUE(frame->Create(nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400)));
        for (CKTToolBar* bar : {&first, &second}) {
            EXPECT_TRUE(bar->CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, bar == &first ? 101 : 102));
            // The owner is the window a toolbar sends its commands to, which lets the frame count
            // them.
            bar->SetOwner(frame);
        }
        one = Add(first, new CKTCalendarMenuButton(kDateCommand, -1, "Date"));
        two = Add(second, new CKTCalendarMenuButton(kDateCommand, -1, "Date"));
        other = Add(second, new CKTCalendarMenuButton(kOtherCommand, -1, "Other"));
        // All three start on 10 March. FALSE sets each button alone without notifying, so every
        // button needs its own call.
        for (CKTCalendarMenuButton* button : {one, two, other}) button->SetDate(CalendarDay(2027, 3, 10), FALSE);
        // Placed by hand at 0 to 30 and 40 to 70, so the bars do not overlap and a click reaches
        // the intended one.
        first.MoveWindow(0, 0, 300, 30);
        second.MoveWindow(0, 40, 300, 30);
        PumpAppUntilIdle();
    }
    ~ButtonsStage()
    {
        // The desktop is declared after the toolbars and so destroyed before them. Their windows
        // must therefore be closed here, while it still exists, and before the frame that is their
        // parent.
        for (CKTToolBar* bar : {&first, &second}) bar->DestroyWindow();
        frame->DestroyWindow();
        CKTCalendarMenuButton::ForgetDates();
        CKTPopupMenu::SetAnimationType(m_savedAnimation);
    }
    ButtonsStage(const ButtonsStage&) = delete;
    ButtonsStage& operator=(const ButtonsStage&) = delete;

    static CKTCalendarMenuButton* Add(CKTToolBar& bar, CKTCalendarMenuButton* button)
    {
        // The stage keeps only the bare pointer and does not delete the button. The layout has to
        // follow the insertion, because Open relies on the button's rectangle.
        bar.InsertButtonObject(button);
        bar.RecalcLayout();
        return button;
    }
    // Clicks the button on its bar and answers its open pop-up.
    CCalendarPopup* Open(CKTToolBar& bar, CKTCalendarMenuButton& button)
    {
        // The button's rectangle is in the bar's client coordinates and the mouse works in screen
        // coordinates. Move, press and release are each pumped before the next, so the bar handles
        // them one at a time.
        CPoint centre = button.Rect().CenterPoint();
        bar.ClientToScreen(&centre);
        marlevo::user::InjectMouseMove(centre);
        PumpAppUntilIdle();
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
        PumpAppUntilIdle();
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
        PumpAppUntilIdle();
        // Null when the button has no pop-up after the click. Calling Open on a button whose
        // pop-up is already open therefore closes it and answers null, which the tests use on
        // purpose.
        return dynamic_cast<CCalendarPopup*>(button.GetPopupMenu());
    }

    CommandFrame* frame = nullptr;
    CKTToolBar first, second;
    CKTCalendarMenuButton* one = nullptr;
    CKTCalendarMenuButton* two = nullptr;
    CKTCalendarMenuButton* other = nullptr;

private:
    marlevo::testkit::ScopedTimeZone m_zone{"UTC"};
    HeadlessDesktop m_desktop;
    int m_savedAnimation = 0;
};

TEST(KTCalendarMenuButtonJoinTest, ADayChosenInAButtonsPopupReachesEveryButtonOfItsCommandOnce)
{
    ButtonsStage stage;
    CCalendarPopup* popup = stage.Open(stage.first, *stage.one);
    ASSERT_NE(nullptr, popup) << "a click anywhere on the button opens its calendar";
    CKTCalendar& calendar = popup->GetCalendarBar().GetCalendar();
    EXPECT_EQ(3, calendar.GetFirstMonth()) << "the pop-up shows the button's month";
    EXPECT_EQ(2027, calendar.GetFirstYear());
    EXPECT_EQ(kDateCommand, popup->GetCalendarBar().GetCommand());
    // The handle is saved because choosing a day closes the pop-up, after which the popup pointer
    // and the calendar reference must not be used.
    const HWND popupWindow = popup->GetSafeHwnd();
    CRect cell;
    // Fails unless 18 March is on show, which holds because the pop-up opened at the button's
    // month.
    ASSERT_TRUE(calendar.GetDayRect(2027, 3, 18, cell));
    CPoint day = cell.CenterPoint();
    calendar.ClientToScreen(&day);
    marlevo::testkit::ClickAt(day);
    PumpAppUntilIdle();
    EXPECT_FALSE(::IsWindow(popupWindow)) << "the menu chain closes";
    EXPECT_EQ(nullptr, stage.one->GetPopupMenu());
    EXPECT_EQ(CalendarDay(2027, 3, 18), stage.one->GetDate());
    EXPECT_EQ(CalendarDay(2027, 3, 18), stage.two->GetDate()) << "the other button of the command";
    EXPECT_EQ(CalendarDay(2027, 3, 10), stage.other->GetDate()) << "a button of another command keeps its own";
    COleDateTime recorded;
    ASSERT_TRUE(CKTCalendarMenuButton::GetDateByCmdID(kDateCommand, recorded));
    EXPECT_EQ(CalendarDay(2027, 3, 18), recorded);
    // Two buttons share the command and both take the new date, yet the frame must receive it only
    // once.
    EXPECT_EQ(1, stage.frame->Count(kDateCommand)) << "the command runs once";
    EXPECT_EQ(0, stage.frame->Count(kOtherCommand));
}

TEST(KTCalendarMenuButtonJoinTest, ASecondClickClosesTheOpenPopup)
{
    ButtonsStage stage;
    CCalendarPopup* popup = stage.Open(stage.second, *stage.two);
    ASSERT_NE(nullptr, popup);
    const HWND window = popup->GetSafeHwnd();
    // The same click that opened the pop-up now closes it, so there is nothing left to answer.
    EXPECT_EQ(nullptr, stage.Open(stage.second, *stage.two));
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(0, stage.frame->Count(kDateCommand)) << "closing chooses nothing";
}

TEST(KTCalendarMenuButtonJoinTest, TornOffAndOtherCalendarBarsOfTheCommandShowADateSetInAButton)
{
    ButtonsStage stage;
    CCalendarPopup* popup = stage.Open(stage.first, *stage.one);
    ASSERT_NE(nullptr, popup);
    // The smart pointer owns the bar object only; its window is closed explicitly at the end of
    // the test. The bar remains usable after the pop-up it came from has closed.
    std::unique_ptr<CKTToolBar> tornOff(popup->CreateTearOffBar(stage.frame, 0xE900, "Dates"));
    auto* tornBar = dynamic_cast<CKTCalendarBar*>(tornOff.get());
    ASSERT_NE(nullptr, tornBar) << "a calendar pop-up tears off as a calendar bar";
    EXPECT_EQ(kDateCommand, tornBar->GetCommand());
    CString title;
    tornBar->GetWindowText(title);
    EXPECT_STREQ("Dates", title.GetString());
    stage.Open(stage.first, *stage.one);  // closes the pop-up
    // The counter-example: a live calendar bar in the same frame whose command differs, so it has
    // to stay on 1 March throughout.
    CKTCalendarBar otherBar(CalendarDay(2027, 3, 1), kOtherCommand);
    ASSERT_TRUE(otherBar.Create(stage.frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE901));

    // TRUE notifies: the date travels from the second button to the first and to the torn-off bar,
    // though neither was touched directly.
    stage.two->SetDate(CalendarDay(2027, 4, 2), TRUE);
    EXPECT_EQ(CalendarDay(2027, 4, 2), tornBar->GetCalendar().GetDate());
    EXPECT_EQ(CalendarDay(2027, 4, 2), stage.one->GetDate());
    EXPECT_EQ(CalendarDay(2027, 3, 1), otherBar.GetCalendar().GetDate()) << "another command's bar";
    // Sets the first button to 5 May while the bar stays on 2 April, so the buttons disagree until
    // the click below brings them together.
    stage.one->SetDate(CalendarDay(2027, 5, 5), FALSE);
    EXPECT_EQ(CalendarDay(2027, 4, 2), tornBar->GetCalendar().GetDate()) << "without notifying, only that button";

    // A day picked in the torn-off bar reaches the buttons and runs the command.
    const CSize size = tornBar->CalcSize();
    // Gives the bar its calculated size and shows it before a day is looked up and clicked. The
    // top of 80 keeps it clear of the second toolbar, which ends at 70.
    tornBar->SetWindowPos(nullptr, 0, 80, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    PumpAppUntilIdle();
    CRect cell;
    // April is on show because the notified date, 2 April, moved the bar's calendar there.
    ASSERT_TRUE(tornBar->GetCalendar().GetDayRect(2027, 4, 20, cell));
    CPoint day = cell.CenterPoint();
    tornBar->GetCalendar().ClientToScreen(&day);
    marlevo::testkit::ClickAt(day);
    PumpAppUntilIdle();
    EXPECT_EQ(CalendarDay(2027, 4, 20), stage.one->GetDate());
    EXPECT_EQ(CalendarDay(2027, 4, 20), stage.two->GetDate());
    // Counted over the whole test, so the one command is the click's: neither SetDate call, with
    // or without notifying, ran it.
    EXPECT_EQ(1, stage.frame->Count(kDateCommand));
    // Both windows are closed while their bar objects still exist and before the stage takes down
    // the frame.
    otherBar.DestroyWindow();
    tornOff->DestroyWindow();
}

}  // namespace kt_calendar_menu_button_join_test
