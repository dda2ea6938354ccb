// The default frame for style sets the basic tables leave out: client
// rectangles and hit codes together, and mouse-leave tracking of the frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;
using marlevo::user::InjectMouseMove;

namespace {

// A point of the window and the WM_NCHITTEST answer expected there.
struct Hit {
    POINT point;  // window coordinates
    LRESULT code;
};

// One style set with its expected geometry. The window is created at the screen's origin, so
// window and screen coordinates are the same numbers.
struct StyleCase {
    const char* why;
    DWORD style;
    DWORD exStyle;
    RECT client;  // window coordinates, for a 200 x 160 window
    std::vector<Hit> hits;
};

int Metric(int index)
{
    return GetSystemMetrics(index);
}

}  // namespace

// Creates a window for each style set and checks three things against each other: the client
// rectangle, the hit codes around it, and, where no scroll bar is involved, the way back from
// client to window rectangle.
TEST(FrameStyles, EachStyleSetGivesItsClientRectangleAndHitMap)
{
    HeadlessDesktop desktop;
    MessageSpy spy;
    const int fixed = Metric(SM_CXFIXEDFRAME);
    // A sizing border is the frame and the padding together.
    const int sizing = Metric(SM_CXSIZEFRAME) + Metric(SM_CXPADDEDBORDER);
    const int caption = Metric(SM_CYCAPTION);
    const int smallCaption = Metric(SM_CYSMCAPTION);
    const int smallButton = Metric(SM_CXSMSIZE);
    // The widths measured here also serve as heights: fixed, sizing and edge for the top and
    // bottom borders, scroll for the horizontal bar. The table relies on both directions being
    // equal.
    const int scroll = Metric(SM_CXVSCROLL);
    const int edge = Metric(SM_CXEDGE);
    // The expected values are built from the metrics, so they follow a change of them. In the
    // static edge row, 1 pixel of border and 1 of edge make the client start at 2 and end at 198.
    // The tool window has the minimize and maximize styles, yet the point just left of its close
    // button is caption. With the scroll bar on the left, a point near the right edge is client
    // area.
    const StyleCase cases[] = {
        {"modal dialog frame: fixed border, caption, no sizing",
         WS_POPUP | WS_CAPTION | WS_SYSMENU,
         WS_EX_DLGMODALFRAME,
         {fixed, fixed + caption, 200 - fixed, 160 - fixed},
         {{{1, 80}, HTBORDER}, {{100, fixed + 5}, HTCAPTION}, {{200 - fixed - 2, fixed + 5}, HTCLOSE},
          {{100, 80}, HTCLIENT}}},
        {"tool window: small caption and close button, no system menu, sizing border",
         WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
         WS_EX_TOOLWINDOW,
         {sizing, sizing + smallCaption, 200 - sizing, 160 - sizing},
         {{{200 - sizing - 2, sizing + 3}, HTCLOSE},
          {{200 - sizing - smallButton - 2, sizing + 3}, HTCAPTION},
          {{sizing + 2, sizing + 3}, HTCAPTION},
          {{2, 80}, HTLEFT},
          {{100, 158}, HTBOTTOM}}},
        {"left scroll bar with a horizontal one and a client edge",
         WS_POPUP | WS_VSCROLL | WS_HSCROLL,
         WS_EX_LEFTSCROLLBAR | WS_EX_CLIENTEDGE,
         {edge + scroll, edge, 200 - edge, 160 - edge - scroll},
         {{{0, 80}, HTBORDER},
          {{edge + 3, 80}, HTVSCROLL},
          {{100, 160 - edge - 3}, HTHSCROLL},
          {{200 - edge - 3, 80}, HTCLIENT}}},
        {"static edge inside a thin border",
         WS_POPUP | WS_BORDER,
         WS_EX_STATICEDGE,
         {2, 2, 198, 158},
         {{{0, 80}, HTBORDER}, {{1, 80}, HTBORDER}, {{2, 80}, HTCLIENT}}},
        {"right scroll bar of a sizing frame",
         WS_POPUP | WS_THICKFRAME | WS_VSCROLL,
         0,
         {sizing, sizing, 200 - sizing - scroll, 160 - sizing},
         {{{200 - sizing - 3, 80}, HTVSCROLL}, {{199, 80}, HTRIGHT}, {{199, 159}, HTBOTTOMRIGHT}}},
    };
    for (const auto& c : cases) {
        HWND window = spy.Create("w", c.style, 0, 0, 200, 160, nullptr, c.exStyle);
        POINT origin{0, 0};
        // As the window stands at (0, 0), the client origin on the screen equals the client's left
        // and top within the window.
        ClientToScreen(window, &origin);
        RECT client;
        GetClientRect(window, &client);
        EXPECT_EQ(origin.x, c.client.left) << c.why;
        EXPECT_EQ(origin.y, c.client.top) << c.why;
        // GetClientRect starts at (0, 0), so its right and bottom are the width and the height.
        EXPECT_EQ(client.right, c.client.right - c.client.left) << c.why;
        EXPECT_EQ(client.bottom, c.client.bottom - c.client.top) << c.why;
        // The window is never shown; the hit test is sent to it directly and needs no pointer.
        for (const auto& hit : c.hits)
            EXPECT_EQ(SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(hit.point.x, hit.point.y)), hit.code)
                << c.why << " at " << hit.point.x << "," << hit.point.y;
        // The reverse check: growing the client rectangle must give the window back, as {2, 2,
        // 198, 158} becomes {0, 0, 200, 160}. Styles with scroll bars are left out because
        // AdjustWindowRectEx does not add room for them.
        RECT adjusted = c.client;
        if (!(c.style & (WS_VSCROLL | WS_HSCROLL))) {
            AdjustWindowRectEx(&adjusted, c.style, FALSE, c.exStyle);
            EXPECT_EQ(adjusted.left, 0) << c.why;
            EXPECT_EQ(adjusted.top, 0) << c.why;
            EXPECT_EQ(adjusted.right, 200) << c.why;
            EXPECT_EQ(adjusted.bottom, 160) << c.why;
        }
        DestroyWindow(window);
    }
}

TEST(FrameStyles, NonClientLeaveComesWhenThePointerLeavesTheFrameAndNotBefore)
{
    HeadlessDesktop desktop;
    MessageSpy spy;
    HWND frame = spy.Create("frame", WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, 0, 120, 100);
    InjectMouseMove(POINT{60, 10});  // on the caption
    PumpUntilIdle();
    // TME_NONCLIENT asks for the leave message of the frame instead of the client area. The
    // pointer has to be on the caption already, because tracking an area the pointer is not in
    // reports the leave at once.
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE | TME_NONCLIENT, frame, 0};
    ASSERT_TRUE(TrackMouseEvent(&track));
    // The counts below start from the moment tracking was requested.
    spy.Clear();
    InjectMouseMove(POINT{70, 12});
    PumpUntilIdle();
    EXPECT_EQ(spy.Count("frame", WM_NCMOUSELEAVE), 0) << "still on the frame";
    InjectMouseMove(POINT{60, 60});  // into the client area
    PumpUntilIdle();
    EXPECT_EQ(spy.Count("frame", WM_NCMOUSELEAVE), 1) << "the client area is not the frame";
    EXPECT_EQ(spy.Count("frame", WM_MOUSELEAVE), 0);
    // This leaves the window altogether, but the request was used up by the first leave, so the
    // count stays at 1.
    InjectMouseMove(POINT{300, 200});
    PumpUntilIdle();
    EXPECT_EQ(spy.Count("frame", WM_NCMOUSELEAVE), 1) << "once per TrackMouseEvent";

    // Tracking the client area is not ended by a move inside it.
    track.dwFlags = TME_LEAVE;
    // The pointer goes back into the client area before its tracking is requested, for the same
    // reason as on the caption above.
    InjectMouseMove(POINT{60, 60});
    PumpUntilIdle();
    ASSERT_TRUE(TrackMouseEvent(&track));
    spy.Clear();
    // Still inside the window, but on the caption, which is enough to end the tracking of the
    // client area.
    InjectMouseMove(POINT{60, 10});
    PumpUntilIdle();
    EXPECT_EQ(spy.Count("frame", WM_MOUSELEAVE), 1) << "the caption is outside the client area";
    EXPECT_EQ(spy.Count("frame", WM_NCMOUSELEAVE), 0);
    DestroyWindow(frame);
}
