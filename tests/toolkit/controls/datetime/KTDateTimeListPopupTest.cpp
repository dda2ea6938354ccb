// The list popup dropped down by the date-time control: the page it opens
// on, every way it ends (Escape, Enter, OK, Cancel, Today, the owner gone,
// WM_QUIT) and what the control then holds and tells, a right-to-left
// owner, and its pictures. Each case acts from inside the popup's loop.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "DateTimeFixture.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/InputScript.h"
#include "toolkit/controls/datetime/KTDateTimeList.h"
#include "toolkit/controls/datetime/KTDateTimeListPopup.h"

namespace kt_datetime_list_popup_test {

using namespace datetimetest;
using C = CKTDateTimeCtrl;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PumpAppUntilIdle;

// Keeps the seconds, so the tests can tell the current time 14:05:09 from a value rounded to the
// minute.
std::string Text(const COleDateTime& date) { return date.Format("%Y-%m-%d %H:%M:%S").GetString(); }

// Returns null while no popup is open. FromHandlePermanent finds only objects already attached to
// a handle and creates no temporary wrapper, so the cast meets the real popup object or null.
CKTDateTimeListPopup* OpenPopup(CKTDateTimeCtrl& control)
{
    return dynamic_cast<CKTDateTimeListPopup*>(CWnd::FromHandlePermanent(control.GetOpenListPopup()));
}

// Gives the middle of a button in screen coordinates, which is what the mouse script is fed with.
POINT ButtonPoint(CKTDateTimeList& list, int button)
{
    CPoint point = list.GetButtonRect(button).CenterPoint();
    list.ClientToScreen(&point);
    return point;
}

// Runs `inside` from the popup's loop (posted again while the popup is not
// open yet), then makes sure the popup is gone.
void WhileOpen(Stage& stage, const std::function<void(CKTDateTimeListPopup&)>& inside, int tries = 5)
{
    CKTDateTimeCtrl& control = stage.Control();
    // The callback runs after this function has returned, so `inside` and `tries` are captured by
    // copy. What `inside` refers to in the test stays alive, because the test is then blocked in
    // the call that opened the popup.
    stage.Parent().onApp = [&stage, &control, inside, tries] {
        CKTDateTimeListPopup* popup = OpenPopup(control);
        if (popup == nullptr) {
            // Each new attempt posts another message with one try less. Starting from 5 this looks
            // for the popup six times before it reports a failure.
            if (tries > 0) WhileOpen(stage, inside, tries - 1);
            else ADD_FAILURE() << "no popup open";
            return;
        }
        // The handle is kept because `inside` may end the popup, after which the popup object must
        // not be touched. The checks below use the handle alone.
        const HWND window = popup->GetSafeHwnd();
        inside(*popup);
        PumpAppUntilIdle();
        // The popup counts as still open only if its window exists, its owner exists and the owner
        // still names it. Closing it then ends the popup's loop, so the test fails instead of
        // hanging.
        if (::IsWindow(window) && ::IsWindow(control.GetSafeHwnd()) && control.GetOpenListPopup() == window) {
            ADD_FAILURE() << "the popup stayed open";
            ::SendMessage(window, WM_CLOSE, 0, 0);
        }
    };
    // Posted rather than sent, so that it waits in the queue until the popup's own loop dispatches
    // it. WhileOpen must therefore be called before the blocking call that opens the popup.
    stage.Parent().PostMessage(WM_APP);
}

// Creates a focused, checked control with a known value and the given parts.
CKTDateTimeCtrl& ListControl(Stage& stage, int state)
{
    CKTDateTimeCtrl& control = stage.Create();
    control.SetState(state | C::kDropDownList | C::kShowDropButton | C::kClockFromLocale | C::kShowCheckBox, 0x3FF);
    control.SetDate(Local(2024, 3, 15, 14, 30, 15));
    control.SetFocus();
    PumpAppUntilIdle();
    // Comes last, so the counts checked later hold only what the popup caused and not the setup's
    // own notifications.
    stage.ClearNotifications();
    return control;
}

TEST(KTDateTimeListPopupTest, EscapeReturnsNothingAndTheValueStays)
{
    Stage stage(96, Locale::kGerman);
    CKTDateTimeCtrl& control = ListControl(stage, C::kShowTime);
    // Stays -1 if the callback did not run, which the comparison below would show.
    int mode = -1;
    WhileOpen(stage, [&](CKTDateTimeListPopup& popup) {
        mode = popup.GetList().GetMode();
        marlevo::testkit::PressKey(VK_DOWN);
        marlevo::testkit::PressKey(VK_ESCAPE);
    });
    // Blocks until the popup has closed, so the lines after it see the final state. The result is
    // true although nothing was chosen: it tells that a popup was opened, not that a value was
    // taken.
    EXPECT_TRUE(control.OnDropDownButton(FALSE));
    EXPECT_EQ(1, mode) << "a time-only control opens the time list";
    EXPECT_EQ(nullptr, control.GetOpenListPopup());
    EXPECT_EQ("2024-03-15 14:30:15", Text(control.GetValue()));
    EXPECT_EQ(0, stage.Notifications());
}

TEST(KTDateTimeListPopupTest, AltDownOnTheMinuteOpensTheTimePageAndEnterTakesTheValue)
{
    Stage stage(96, Locale::kGerman);
    CKTDateTimeCtrl& control = ListControl(stage, C::kShowDate | C::kShowTime);
    // The minute is searched by kind because the position of a part depends on the locale and on
    // which parts are shown.
    for (int i = 0; i < control.GetPartCount(); ++i)
        if (control.GetPartKind(i) == C::kPartMinute) control.SelectPart(i);
    int page = -1;
    WhileOpen(stage, [&](CKTDateTimeListPopup& popup) {
        page = popup.GetList().GetPage();
        // Down moves the first column of the time page, the hour, by one row: 14:30:15 becomes
        // 15:30:15. The minutes and seconds stay, and Enter hands the value over with a single
        // notification.
        marlevo::testkit::PressKey(VK_DOWN);
        marlevo::testkit::PressKey(VK_RETURN);
    });
    // Alt+Down as the loop hands it to the control's pre-translation.
    MSG altDown{control.GetSafeHwnd(), WM_SYSKEYDOWN, VK_DOWN, LPARAM(1) << 29, 0, {0, 0}};
    // Bit 29 of the message's lParam is the flag by which Windows marks a key pressed with Alt.
    // The call opens the popup and returns only after Enter has closed it.
    EXPECT_TRUE(control.PreTranslateMessage(&altDown));
    EXPECT_EQ(1, page);
    EXPECT_EQ(nullptr, control.GetOpenListPopup());
    EXPECT_EQ("2024-03-15 15:30:15", Text(control.GetValue()));
    EXPECT_EQ(1, stage.Notifications());
}

TEST(KTDateTimeListPopupTest, TodayThenOkGivesNowTodayThenCancelNothing)
{
    struct Row {
        const char* zone;
        int button;
        const char* after;
    };
    // The expected times follow from a clock standing at 14:05:09 UTC. Berlin is one hour ahead in
    // mid March, before summer time starts, hence 15:05:09. Cancel leaves the 14:30:15 set by
    // ListControl.
    const Row rows[] = {
        {"UTC0", CKTDateTimeList::kButtonOk, "2024-03-15 14:05:09"},
        {"Europe/Berlin", CKTDateTimeList::kButtonOk, "2024-03-15 15:05:09"},
        {"Europe/Berlin", CKTDateTimeList::kButtonCancel, "2024-03-15 14:30:15"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.zone) + " " + row.after);
        Stage stage(96, Locale::kGerman, row.zone);
        CKTDateTimeCtrl& control = ListControl(stage, C::kShowDate | C::kShowTime);
        WhileOpen(stage, [&](CKTDateTimeListPopup& popup) {
            CKTDateTimeList& list = popup.GetList();
            // Today changes the value inside the list only. The control takes it when OK is
            // clicked, which is why the Cancel row ends with the old value and no notification.
            marlevo::testkit::ClickAt(ButtonPoint(list, CKTDateTimeList::kButtonToday));
            PumpAppUntilIdle();
            EXPECT_TRUE(::IsWindow(popup.GetSafeHwnd())) << "Today leaves the popup open";
            marlevo::testkit::ClickAt(ButtonPoint(list, row.button));
        });
        control.OnDropDownButton(TRUE);
        EXPECT_EQ(row.after, Text(control.GetValue()));
        EXPECT_EQ(row.button == CKTDateTimeList::kButtonOk ? 1 : 0, stage.Notifications());
    }
}

TEST(KTDateTimeListPopupTest, OkReleasedOutsideClosesNothing)
{
    Stage stage(96, Locale::kGerman);
    CKTDateTimeCtrl& control = ListControl(stage, C::kShowDate | C::kShowTime);
    bool stayed = false;
    WhileOpen(stage, [&](CKTDateTimeListPopup& popup) {
        CKTDateTimeList& list = popup.GetList();
        const POINT ok = ButtonPoint(list, CKTDateTimeList::kButtonOk);
        CRect client;
        list.GetClientRect(client);
        // The centre of the list lies outside the OK button but still inside the popup, so the
        // release is neither a click on the button nor a click elsewhere on the screen.
        CPoint outside = client.CenterPoint();
        list.ClientToScreen(&outside);
        marlevo::testkit::Drag(ok, {outside});
        PumpAppUntilIdle();
        // Read before Escape is pressed; afterwards the window is gone in the good case too.
        // Escape is needed to end the loop.
        stayed = ::IsWindow(popup.GetSafeHwnd()) != FALSE;
        marlevo::testkit::PressKey(VK_ESCAPE);
    });
    control.OnDropDownButton(TRUE);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(0, stage.Notifications());
}

TEST(KTDateTimeListPopupTest, OwnerDestroyedOrQuitEndsTheLoopWithNothing)
{
    {
        Stage stage(96, Locale::kGerman);
        CKTDateTimeCtrl& control = ListControl(stage, C::kShowDate | C::kShowTime);
        HWND popupWindow = nullptr;
        WhileOpen(stage, [&](CKTDateTimeListPopup& popup) {
            // Copied before the owner is destroyed, so the test can later ask Windows whether the
            // popup's window went with it.
            popupWindow = popup.GetSafeHwnd();
            control.DestroyWindow();
        });
        control.OnDropDownButton(TRUE);
        EXPECT_FALSE(::IsWindow(popupWindow));
        EXPECT_EQ(0, stage.Notifications());
    }
    {
        Stage stage(96, Locale::kGerman);
        CKTDateTimeCtrl& control = ListControl(stage, C::kShowDate | C::kShowTime);
        HWND popupWindow = nullptr;
        // Sets the callback directly instead of using WhileOpen, whose pumping and check for a
        // closed popup do not fit here: the quit message has to stay in the queue and the popup
        // window outlives the loop.
        stage.Parent().onApp = [&] {
            popupWindow = control.GetOpenListPopup();
            ::PostQuitMessage(7);
        };
        stage.Parent().PostMessage(WM_APP);
        // The popup is opened without the drop button, at a fixed point and with no options. A
        // return of 0.0 means that no date was chosen.
        EXPECT_EQ(0.0, ShowDateTimeListPopup(&control, control.GetValue(), 10, 10, nullptr));
        MSG quit;
        // The popup's loop must leave WM_QUIT, with its exit code, for the loop outside it.
        // PM_REMOVE takes it out here so that it does not end the pumping that follows.
        ASSERT_TRUE(::PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "WM_QUIT stays queued";
        EXPECT_EQ(7u, quit.wParam);
        EXPECT_EQ(nullptr, control.GetOpenListPopup());
        // After a quit the control no longer names the popup, yet its window still exists, so the
        // test closes it and pumps before the stage goes away.
        ASSERT_TRUE(::IsWindow(popupWindow));
        ::SendMessage(popupWindow, WM_CLOSE, 0, 0);
        PumpAppUntilIdle();
    }
}

TEST(KTDateTimeListPopupTest, UncheckedOpensNothingAndRightToLeftOwnerMirrors)
{
    Stage stage(96, Locale::kGerman);
    CKTDateTimeCtrl& control = ListControl(stage, C::kShowDate | C::kShowTime);
    // A date of 0.0 means no date. The drop-down then returns false at once without entering a
    // loop, so this part needs no WhileOpen.
    control.SetDate(COleDateTime(0.0));
    EXPECT_FALSE(control.OnDropDownButton(TRUE));
    EXPECT_EQ(nullptr, control.GetOpenListPopup());

    control.SetDate(Local(2024, 3, 15, 14, 30, 15));
    // The style is changed on a control that already exists; the popup created afterwards must
    // still take the direction over from its owner.
    control.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    bool mirrored = false;
    WhileOpen(stage, [&](CKTDateTimeListPopup& popup) {
        mirrored = (popup.GetExStyle() & WS_EX_LAYOUTRTL) != 0;
        marlevo::testkit::PressKey(VK_ESCAPE);
    });
    control.OnDropDownButton(TRUE);
    EXPECT_TRUE(mirrored);
}

TEST(KTDateTimeListPopupTest, PicturesOfBothPagesAndModeTwo)
{
    struct Shot {
        const char* name;
        int mode;
        bool timePage;
    };
    const Shot shots[] = {
        {"list_mode3_date", 3, false},
        {"list_mode3_time", 3, true},
        {"list_mode2", 2, false},
    };
    // Without this the picture could catch the popup partly unrolled. The setting is static and
    // applies to popups opened later as well.
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        Stage stage(96, Locale::kEnglish);
        CKTDateTimeCtrl& control = ListControl(stage, C::kShowDate | C::kShowTime);
        WhileOpen(stage, [&](CKTDateTimeListPopup& popup) {
            popup.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE);
            PumpAppUntilIdle();
            CRect rect;
            popup.GetWindowRect(rect);
            PixelCanvas canvas(rect.Width(), -rect.Height());
            ::PrintWindow(popup.GetSafeHwnd(), canvas.dc(), PW_RENDERFULLCONTENT);
            EXPECT_TRUE(MatchesGolden(canvas, shot.name));
            marlevo::testkit::PressKey(VK_ESCAPE);
        });
        // Mode and page are given explicitly here, so one and the same control can show the
        // different popups.
        CKTDateTimeListOptions options;
        options.m_nMode = shot.mode;
        options.m_bTimePage = shot.timePage;
        options.m_bTodayButton = TRUE;
        CRect window;
        control.GetWindowRect(window);
        // The popup is placed at the lower left corner of the control. The result is 0.0 because
        // each case ends with Escape.
        EXPECT_EQ(0.0, ShowDateTimeListPopup(&control, control.GetValue(), window.left, window.bottom, &options));
    }
}

}  // namespace kt_datetime_list_popup_test
