/*
 * Checks when hover and leave messages arrive, using injected pointer moves and a clock that the
 * tests mostly advance by hand. The fixture makes one captioned frame, and its handler saves the
 * arguments of the latest hover while the spy records the names. The usual order is MoveTo, Track,
 * Advance, then Take. The pointer must be over the frame before Track is called, because a request
 * made while it is elsewhere tracks nothing. The last test switches to the real clock to show that
 * a blocked GetMessageA wakes up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "platform/base/VirtualClock.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"
#include "platform/user/SystemProfile.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;
using marlevo::user::InjectMouseMove;
using Sequence = std::vector<std::string>;

namespace {

const std::vector<UINT> kTracking = {WM_MOUSEHOVER, WM_MOUSELEAVE, WM_NCMOUSEHOVER, WM_NCMOUSELEAVE};

class MouseTracking : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The spy's record has only names, so the arguments are kept here. WM_MOUSEHOVER carries
        // key state and a client point, WM_NCMOUSEHOVER a hit code and a screen point.
        spy.SetHandler([this](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
            if (message == WM_MOUSEHOVER || message == WM_NCMOUSEHOVER) {
                hoverWParam = wParam;
                hoverPoint = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            }
            return false;
        });
        frame = spy.Create("frame", WS_POPUP | WS_VISIBLE | WS_CAPTION, 20, 20, 200, 150);
        PumpUntilIdle();
    }
    void TearDown() override { DestroyWindow(frame); }

    // Moves, pumps, then drops what the move itself recorded.
    void MoveTo(int x, int y)
    {
        // What the move caused stays in the spy, so a test can Take the leave message right after
        // it.
        InjectMouseMove(POINT{x, y});
        PumpUntilIdle();
    }
    void Advance(DWORD milliseconds)
    {
        // The time has to move before the pump, which then delivers whatever has become due.
        HeadlessDesktop::AdvanceTime(milliseconds);
        PumpUntilIdle();
    }
    bool Track(DWORD flags, DWORD hoverTime = HOVER_DEFAULT)
    {
        TRACKMOUSEEVENT track{sizeof track, flags, frame, hoverTime};
        return TrackMouseEvent(&track) != FALSE;
    }

    HeadlessDesktop desktop;
    MessageSpy spy;
    HWND frame = nullptr;
    WPARAM hoverWParam = 0;
    POINT hoverPoint{};
};

TEST_F(MouseTracking, HoverComesOnceAfterTheDefaultHoverTime)
{
    MoveTo(100, 100);
    ASSERT_TRUE(Track(TME_HOVER | TME_LEAVE));
    spy.Clear();
    // Tests both sides of the limit: silent at 399 ms, told at 400.
    Advance(399);
    EXPECT_EQ(spy.Take(kTracking), Sequence{});
    Advance(1);
    EXPECT_EQ(spy.Take(kTracking), Sequence{"frame:WM_MOUSEHOVER"});
    POINT client{100, 100};
    ScreenToClient(frame, &client);
    EXPECT_EQ(hoverPoint.x, client.x);
    EXPECT_EQ(hoverPoint.y, client.y);
    // TME_QUERY fills the structure with the current tracking and starts nothing.
    TRACKMOUSEEVENT query{sizeof query, TME_QUERY, nullptr, 0};
    ASSERT_TRUE(TrackMouseEvent(&query));
    EXPECT_EQ(query.dwFlags, TME_LEAVE) << "hover is told once, leave tracking stays";
    EXPECT_EQ(query.hwndTrack, frame);
    Advance(1000);
    EXPECT_EQ(spy.Take(kTracking), Sequence{});
    // The frame covers 20 to 219 across and 20 to 169 down, so this point is outside it.
    MoveTo(300, 220);
    EXPECT_EQ(spy.Take(kTracking), Sequence{"frame:WM_MOUSELEAVE"});
}

TEST_F(MouseTracking, MovingOutOfTheHoverRectangleStartsTheTimeAgain)
{
    marlevo::user::UserProfile profile = marlevo::user::GetUserProfile();
    profile.mouseHoverTime = 250;
    marlevo::user::SetUserProfile(profile);
    UINT hoverTime = 0;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETMOUSEHOVERTIME, 0, &hoverTime, 0));
    EXPECT_EQ(hoverTime, 250u);
    MoveTo(100, 100);
    ASSERT_TRUE(Track(TME_HOVER));
    spy.Clear();
    Advance(200);
    MoveTo(102, 98);  // inside the 4 x 4 rectangle: the time runs on
    // 200 + 50 reaches the 250 set in the profile, although the pointer moved in between.
    Advance(50);
    EXPECT_EQ(spy.Take(kTracking), Sequence{"frame:WM_MOUSEHOVER"});
    // The delivered hover ended the tracking, so it must be requested again.
    ASSERT_TRUE(Track(TME_HOVER, 100));
    Advance(90);
    MoveTo(110, 100);  // out of the rectangle: starts again from here
    Advance(90);
    EXPECT_EQ(spy.Take(kTracking), Sequence{});
    // 180 ms have passed since the request, but only 90 since the move that restarted the time;
    // these 10 complete the 100.
    Advance(10);
    EXPECT_EQ(spy.Take(kTracking), Sequence{"frame:WM_MOUSEHOVER"});
    MoveTo(300, 220);
    EXPECT_EQ(spy.Take(kTracking), Sequence{}) << "no leave message without TME_LEAVE";
}

TEST_F(MouseTracking, CancelAndLeavingStopHover)
{
    MoveTo(100, 100);
    ASSERT_TRUE(Track(TME_HOVER | TME_LEAVE, 100));
    // Cancels the hover part alone, as the query below confirms.
    ASSERT_TRUE(Track(TME_CANCEL | TME_HOVER));
    Advance(200);
    EXPECT_EQ(spy.Take(kTracking), Sequence{});
    TRACKMOUSEEVENT query{sizeof query, TME_QUERY, nullptr, 0};
    TrackMouseEvent(&query);
    EXPECT_EQ(query.dwFlags, TME_LEAVE);
    // Adds hover to the leave tracking that is still running, hence the single leave message after
    // the move.
    ASSERT_TRUE(Track(TME_HOVER, 100));
    MoveTo(300, 220);
    Advance(200);
    EXPECT_EQ(spy.Take(kTracking), Sequence{"frame:WM_MOUSELEAVE"}) << "leaving ends hover tracking too";
    ASSERT_TRUE(Track(TME_HOVER, 100)) << "asked while the pointer is elsewhere: nothing to track";
    Advance(200);
    EXPECT_EQ(spy.Take(kTracking), Sequence{});
}

TEST_F(MouseTracking, NonClientHoverAndLeaveUseHitCodesAndScreenPoints)
{
    RECT window;
    GetWindowRect(frame, &window);
    const POINT caption{window.left + 60, window.top + 10};
    MoveTo(caption.x, caption.y);
    ASSERT_TRUE(Track(TME_HOVER | TME_LEAVE | TME_NONCLIENT, 100));
    spy.Clear();
    Advance(100);
    EXPECT_EQ(spy.Take(kTracking), Sequence{"frame:WM_NCMOUSEHOVER"});
    EXPECT_EQ(hoverWParam, WPARAM(HTCAPTION));
    EXPECT_EQ(hoverPoint.x, caption.x);
    EXPECT_EQ(hoverPoint.y, caption.y);
    // The pointer is still over the window, but leaving the non-client area is enough for
    // WM_NCMOUSELEAVE.
    MoveTo(window.left + 60, window.top + 80);  // into the client area
    EXPECT_EQ(spy.Take(kTracking), Sequence{"frame:WM_NCMOUSELEAVE"});
}

TEST_F(MouseTracking, GetMessageWakesForHoverOnTheRealClock)
{
    MoveTo(100, 100);
    marlevo::base::UseRealClock();
    ASSERT_TRUE(Track(TME_HOVER, 30));
    const ULONGLONG start = GetTickCount64();
    MSG message{};
    bool hovered = false;
    // GetMessageA returns 0 for WM_QUIT and -1 on an error; both end the loop.
    while (!hovered && GetTickCount64() - start < 5000 && GetMessageA(&message, nullptr, 0, 0) > 0) {
        hovered = message.message == WM_MOUSEHOVER;
        DispatchMessageA(&message);
    }
    EXPECT_TRUE(hovered);
    // One millisecond less than asked for, because the start is read after tracking has begun.
    EXPECT_GE(GetTickCount64() - start, 29u);
}

}  // namespace
