// The date-time control on a private X server: a real click on its drop
// button opens the list popup on the time page, a real drag moves the
// minute column by whole rows, a real click on OK closes the popup, and the
// control shows the new value.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <afx.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/afxwin/CWinThread.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/x11/X11Display.h"
#include "tests/platform/x11/XClicks.h"
#include "tests/platform/x11/XvfbServer.h"
#include "toolkit/controls/datetime/KTDateTimeCtrl.h"
#include "toolkit/controls/datetime/KTDateTimeList.h"
#include "toolkit/controls/datetime/KTDateTimeListPopup.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace kt_datetime_list_x11_test {

using marlevo::testing::XvfbServer;

namespace {

// Two threads play the scene. The test's own thread pumps messages and flushes the X output, while
// a second thread plays the user and sends input to the server through XTest. They hand over
// through Shared, step by step: the pump loop publishes the drop button's place, the user clicks
// it, the parent window answers from inside the popup's loop with the places to drag and to press,
// and the WM_COMMAND that follows OK tells the user to stop. The places are screen coordinates,
// since XTest moves the pointer over the whole screen.
constexpr UINT kControlId = 42;
constexpr UINT kLookMessage = WM_APP + 7;
constexpr int kRounds = 1000;
constexpr int kAttempts = 5;
constexpr auto kStep = std::chrono::milliseconds(10);

// The points are plain data, so the atomic flags guard them: button is written before up is set,
// minute, ok and rowHeight before popupShown, and the user's thread reads each after it has seen
// the flag. Setting a flag earlier would let it read a half-written point.
struct Shared {
    std::atomic<bool> up{false}, popupShown{false}, chosen{false}, quit{false};
    std::atomic<int> rowHeight{0};
    POINT button{}, minute{}, ok{};
};

// Finds the open popup from inside its loop and tells the user's thread
// where its minute column and OK button are.
class LookingParent : public CWnd {
public:
    Shared* shared = nullptr;
    CKTDateTimeCtrl* control = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // A non-zero lParam means that the command came from a control and not from a menu or an
        // accelerator; the high word is the notification code, and 0 is taken as the sign that OK
        // took the value.
        if (message == WM_COMMAND && lParam != 0 && HIWORD(wParam) == 0) shared->chosen = true;
        if (message == kLookMessage) {
            auto* popup = dynamic_cast<CKTDateTimeListPopup*>(CWnd::FromHandlePermanent(control->GetOpenListPopup()));
            // The look message is posted before the popup exists, so it may be handled too early;
            // it then posts itself again until the control reports an open popup.
            if (popup == nullptr) {
                PostMessage(kLookMessage);
                return 0;
            }
            CKTDateTimeList& list = popup->GetList();
            const CRect rows = list.GetRowsRect();
            int left = 0;
            // Adds up the widths of the columns left of the minute column. With columns of 40 and
            // 30 before a minute column 30 wide, left is 70 and the drag starts at x = 85.
            for (int i = 0; i < list.GetColumnCount(); ++i) {
                if (list.GetColumnKind(i) == CKTDateTimeList::kMinute) break;
                left += list.GetColumnWidth(i);
            }
            for (int i = 0; i < list.GetColumnCount(); ++i) {
                if (list.GetColumnKind(i) != CKTDateTimeList::kMinute) continue;
                CPoint point(left + list.GetColumnWidth(i) / 2, rows.top + rows.Height() / 2);
                list.ClientToScreen(&point);
                shared->minute = point;
            }
            CPoint ok = list.GetButtonRect(CKTDateTimeList::kButtonOk).CenterPoint();
            list.ClientToScreen(&ok);
            shared->ok = ok;
            shared->rowHeight = list.GetRowHeightNow();
            // Set last, because this releases the user's thread to read the points and the row
            // height.
            shared->popupShown = true;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Asks its parent to look for the popup that is about to open.
class LookedAtControl : public CKTDateTimeCtrl {
public:
    BOOL CanDropDownList(int x, int y, CKTDateTimeListOptions& options) override
    {
        // Posted, not sent: the popup opens after this call returns, so the message has to wait in
        // the queue until a later loop takes it out.
        GetParent()->PostMessage(kLookMessage);
        return CKTDateTimeCtrl::CanDropDownList(x, y, options);
    }
};

// A real drag: press, move down in steps, release.
void DragX(Display* x, POINT from, int dy)
{
    XTestFakeMotionEvent(x, 0, from.x, from.y, CurrentTime);
    XTestFakeButtonEvent(x, 1, True, CurrentTime);
    XFlush(x);
    std::this_thread::sleep_for(kStep * 5);
    // Each position is worked out from the start, so rounding does not add up and step 10 lands
    // exactly on dy: for dy = 53 the pointer is at 5, 10, 15 and so on up to 53.
    for (int step = 1; step <= 10; ++step) {
        XTestFakeMotionEvent(x, 0, from.x, from.y + dy * step / 10, CurrentTime);
        XFlush(x);
        std::this_thread::sleep_for(kStep * 2);
    }
    XTestFakeButtonEvent(x, 1, False, CurrentTime);
    XFlush(x);
    std::this_thread::sleep_for(kStep * 10);
}

}  // namespace

TEST(KTDateTimeListOnX, ARealClickDragAndOkSetTheMinute)
{
    XvfbServer server(640, 480);
    if (!server.problem().empty()) GTEST_SKIP() << server.problem();
    marlevo::testkit::HeadlessDesktop desktop(640, 480);
    ASSERT_TRUE(marlevo::x11::StartX11Display(server.name().c_str()));
    {
        CWinThread thread;
        // The animation type is shared by all popup menus of the process, so it is put back at the
        // end for the tests that follow.
        const int savedAnimation = CKTPopupMenu::GetAnimationType();
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
        Shared shared;
        LookingParent parent;
        parent.shared = &shared;
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, nullptr, HBRUSH(COLOR_BTNFACE + 1)), "stage",
                                    WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(40, 40, 440, 340), nullptr, 0));
        LookedAtControl control;
        parent.control = &control;
        ASSERT_TRUE(control.Create("", WS_CHILD | WS_VISIBLE, CRect(20, 20, 260, 44), &parent, kControlId));
        control.SetState(CKTDateTimeCtrl::kShowDate | CKTDateTimeCtrl::kShowTime | CKTDateTimeCtrl::kDropDownList |
                             CKTDateTimeCtrl::kShowDropButton | CKTDateTimeCtrl::kShowSpin,
                         0x3FF & ~CKTDateTimeCtrl::kChecked);
        control.SetDate(COleDateTime(2024, 3, 15, 14, 30, 0));
        for (int i = 0; i < control.GetPartCount(); ++i)
            if (control.GetPartKind(i) == CKTDateTimeCtrl::kPartMinute) control.SelectPart(i);

        Display* x = server.display();
        std::thread user([&] {
            using marlevo::testing::WaitForFlag;
            if (WaitForFlag(shared.up, kRounds) &&
                marlevo::testing::ClickXUntil(x, shared.button, shared.popupShown, kRounds, kAttempts)) {
                std::this_thread::sleep_for(kStep * 10);  // the popup reaches the server
                // A row height of 21 gives (105 + 1) / 2 = 53 pixels, one of 20 gives 50. Half a
                // row is enough to settle on the third row, so minute 30 becomes 27.
                DragX(x, shared.minute, (shared.rowHeight * 5 + 1) / 2);  // two and a half rows, rounded up
                marlevo::testing::ClickXUntil(x, shared.ok, shared.chosen, kRounds, kAttempts);
            }
            // Set on failure too, so that the pump loop ends without using up its rounds.
            shared.quit = true;
        });
        for (int round = 0; round < 4 * kRounds && !shared.quit; ++round) {
            marlevo::testkit::PumpAppUntilIdle();
            marlevo::x11::FlushX11Display();
            // The button's place is published once, when the parent has its X window; a click
            // before that would find nothing on the server.
            if (!shared.up && marlevo::x11::X11WindowOf(parent.GetSafeHwnd()) != 0) {
                CPoint button = control.GetDropButtonRect().CenterPoint();
                control.ClientToScreen(&button);
                shared.button = button;
                shared.up = true;
            }
            std::this_thread::sleep_for(kStep);
        }
        // Joined before the checks, so the flags are final and nobody uses the display connection
        // or Shared any more.
        user.join();
        EXPECT_TRUE(shared.popupShown) << "the click opened the list";
        EXPECT_TRUE(shared.chosen) << "OK took the value";
        EXPECT_EQ(nullptr, control.GetOpenListPopup());
        EXPECT_EQ(27, control.GetValue().GetMinute()) << "two and a half rows down bring the value three rows up";
        EXPECT_EQ(14, control.GetValue().GetHour());
        control.DestroyWindow();
        parent.DestroyWindow();
        CKTPopupMenu::SetAnimationType(savedAnimation);
    }
    // Handles what destroying the windows left in the queue while the X display is still there.
    marlevo::testkit::PumpAppUntilIdle();
    marlevo::x11::StopX11Display();
}

}  // namespace kt_datetime_list_x11_test
