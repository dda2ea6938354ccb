/*
 * Plays mouse and keyboard input into a frame window and checks what the default handling makes of
 * it: move and size loops, caption buttons, the system menu and maximising. A test injects input,
 * pumps until idle, then compares the frame's rectangle, its state and the messages the spy
 * logged. A spy handler can watch or change a message on its way; it returns false to let normal
 * handling go on and true when it has answered itself. Modal loops take their input from the
 * queue, so keys and clicks are queued beforehand or from a handler inside the loop. The virtual
 * clock is moved on where two clicks must not pair up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <windows.h>

#include "platform/display/Screen.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"
#include "platform/user/SystemProfile.h"

using marlevo::testkit::ClickAt;
using marlevo::testkit::Drag;
using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PressKey;
using marlevo::testkit::PumpUntilIdle;
using marlevo::user::InjectKey;
using marlevo::user::InjectMouseButton;
using marlevo::user::InjectMouseMove;
using marlevo::user::MouseButton;
using Sequence = std::vector<std::string>;

namespace {

// A 200 x 140 frame at (20, 20): 8-pixel sizing border, 23-pixel caption, the
// caption buttons 36 pixels wide at the right end.
constexpr RECT kFrame{20, 20, 220, 160};
// 60 pixels in from the left and 15 down: inside the caption, which spans y 28 to 51, and clear of
// the system-menu box and the buttons.
constexpr POINT kCaption{80, 35};
constexpr int kButton = 36;
constexpr int kCaptionRight = 220 - 8;
// The caption ends at 212, which puts the button centres at x = 194 for close, 158 for maximise
// and 122 for minimise.
constexpr POINT kClose{kCaptionRight - kButton / 2, 35};
constexpr POINT kMaximize{kCaptionRight - kButton - kButton / 2, 35};
constexpr POINT kMinimize{kCaptionRight - 2 * kButton - kButton / 2, 35};

class SystemCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = spy.Create("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, kFrame.left, kFrame.top, 200, 140);
        PumpUntilIdle();
        // Drops the messages of creating and showing the window, so a test counts only what it
        // causes itself.
        spy.Clear();
    }
    void TearDown() override
    {
        spy.SetHandler(nullptr);  // handlers may hold the test body's locals
        if (IsWindow(frame))
            DestroyWindow(frame);
    }

    RECT Rect() const
    {
        RECT r;
        GetWindowRect(frame, &r);
        return r;
    }

    // Declared first so that it is built before the spy and the window and destroyed after them.
    HeadlessDesktop desktop{640, 480};
    MessageSpy spy;
    HWND frame = nullptr;
};

::testing::AssertionResult IsRect(const RECT& actual, const RECT& expected)
{
    // Compares the edges one by one so that a failure can print both rectangles.
    if (actual.left == expected.left && actual.top == expected.top && actual.right == expected.right &&
        actual.bottom == expected.bottom)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.left << ", " << actual.top << ", " << actual.right << ", "
                                         << actual.bottom << ") instead of (" << expected.left << ", " << expected.top
                                         << ", " << expected.right << ", " << expected.bottom << ")";
}

// Holds the sizing messages as well, so a move that also sized the window would show up in the
// sequence.
const std::vector<UINT> kLoop = {WM_NCLBUTTONDOWN, WM_SYSCOMMAND,    WM_ENTERSIZEMOVE, WM_MOVING,
                                 WM_SIZING,        WM_MOVE,          WM_SIZE,          WM_CAPTURECHANGED,
                                 WM_EXITSIZEMOVE};

}  // namespace

TEST_F(SystemCommands, DraggingTheCaptionMovesTheWindowWithTheLoopMessages)
{
    WPARAM command = 0;
    spy.SetHandler([&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT&) {
        if (message == WM_SYSCOMMAND)
            command = wParam;
        return false;
    });
    Drag(kCaption, {{90, 40}, {100, 50}});
    PumpUntilIdle();
    // The low four bits of the command carry the hit-test code of the place that was pressed.
    EXPECT_EQ(command, WPARAM(SC_MOVE + HTCAPTION));
    // Two steps give two WM_MOVING and WM_MOVE pairs. The release adds a last WM_MOVING at an
    // unchanged place, so no WM_MOVE follows it.
    EXPECT_EQ(spy.Take(kLoop),
              (Sequence{"frame:WM_NCLBUTTONDOWN", "frame:WM_SYSCOMMAND", "frame:WM_ENTERSIZEMOVE", "frame:WM_MOVING",
                        "frame:WM_MOVE", "frame:WM_MOVING", "frame:WM_MOVE", "frame:WM_MOVING",
                        "frame:WM_CAPTURECHANGED", "frame:WM_EXITSIZEMOVE"}));
    // From (80, 35) to (100, 50) is +20, +15, applied to all four edges.
    EXPECT_TRUE(IsRect(Rect(), RECT{40, 35, 240, 175}));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(SystemCommands, DraggedOntoAMonitorOfAnotherDpiTheWindowHearsOfItInTheLoop)
{
    marlevo::display::ScreenConfig config;
    config.monitors = {{RECT{0, 0, 640, 480}, RECT{0, 0, 640, 460}, 96, true},
                       {RECT{640, 0, 1280, 480}, RECT{640, 0, 1280, 460}, 144, false}};
    marlevo::display::Screen::instance().configure(config);
    ASSERT_TRUE(SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2));
    // After the first step the frame spans x 320 to 520, still on the 96 DPI monitor. After the
    // second it spans 620 to 820, with 180 of its 200 pixels beyond 640, so exactly one DPI change
    // is expected.
    Drag(kCaption, {{kCaption.x + 300, kCaption.y}, {kCaption.x + 600, kCaption.y}});
    PumpUntilIdle();
    EXPECT_EQ(spy.Take({WM_ENTERSIZEMOVE, WM_DPICHANGED, WM_EXITSIZEMOVE}),
              (Sequence{"frame:WM_ENTERSIZEMOVE", "frame:WM_DPICHANGED", "frame:WM_EXITSIZEMOVE"}));
    EXPECT_EQ(GetDpiForWindow(frame), 144u);
}

TEST_F(SystemCommands, WithoutFullWindowDragAnOutlineFollowsAndTheWindowMovesOnce)
{
    auto profile = marlevo::user::GetUserProfile();
    profile.uiEffects = false;
    marlevo::user::SetUserProfile(profile);
    // Dragged far (+300, +250), then back near (+100, 0) and released there.
    const POINT onFarOutline{kFrame.left + 300 + 1, kFrame.top + 250 + 60};
    // Read before the drag, as the reference both for the inverted outline and for the restored
    // screen.
    const COLORREF desktopColour = HeadlessDesktop::Pixel(onFarOutline.x, onFarOutline.y);
    std::vector<RECT> windowWhileMoving;
    std::vector<COLORREF> farOutline;
    spy.SetHandler([&](HWND window, UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message == WM_MOVING) {
            RECT r;
            GetWindowRect(window, &r);
            windowWhileMoving.push_back(r);
            farOutline.push_back(HeadlessDesktop::Pixel(onFarOutline.x, onFarOutline.y));
        }
        return false;
    });
    Drag(kCaption, {{kCaption.x + 300, kCaption.y + 250}, {kCaption.x + 100, kCaption.y}});
    PumpUntilIdle();
    // One WM_MOVING for each of the two steps and one for the release. The ASSERT also protects
    // the index used below.
    ASSERT_EQ(windowWhileMoving.size(), 3u);
    for (const RECT& r : windowWhileMoving)
        EXPECT_TRUE(IsRect(r, kFrame)) << "the window stays while the outline moves";
    // WM_MOVING arrives before the outline is redrawn, so the second record still sees the outline
    // at the far place. Inverting the same pixels again brings the old colours back.
    EXPECT_EQ(farOutline[1], desktopColour ^ 0x00FFFFFFu) << "the outline inverts the screen";
    EXPECT_EQ(HeadlessDesktop::Pixel(onFarOutline.x, onFarOutline.y), desktopColour) << "and is gone after";
    EXPECT_EQ(spy.Count("frame", WM_MOVE), 1) << "one move, at the release";
    EXPECT_TRUE(IsRect(Rect(), RECT{120, 20, 320, 160}));
}

TEST_F(SystemCommands, EscapePutsTheWindowBackWhereTheLoopFoundIt)
{
    InjectMouseMove(kCaption);
    InjectMouseButton(MouseButton::Left, true);
    InjectMouseMove(POINT{150, 150});
    // Sent while the button is still down, so it ends the loop with the release yet to come.
    PressKey(VK_ESCAPE);
    PumpUntilIdle();
    EXPECT_TRUE(IsRect(Rect(), kFrame));
    EXPECT_EQ(spy.Count("frame", WM_EXITSIZEMOVE), 1);
    // This release arrives with no loop running and must not be taken as the end of a drag.
    InjectMouseButton(MouseButton::Left, false);
    PumpUntilIdle();
    EXPECT_TRUE(IsRect(Rect(), kFrame)) << "the release after the loop moves nothing";
}

TEST_F(SystemCommands, DraggingABorderSizesFromThatEdgeWithinTheTrackingLimits)
{
    struct Case {
        const char* why;
        POINT from;  // window coordinates
        POINT by;
        WPARAM edge;
        RECT expected;
    };
    // Only the dragged edge follows: the left-edge case moves left from 20 to 10 and ignores the 5
    // pixels down. In the last case a drag by 150 would leave 50 pixels of width, so the 100 x 80
    // minimum applies, and with right and bottom fixed at 220 and 160 the corner stops at (120,
    // 80).
    const Case cases[] = {
        {"left edge", {2, 70}, {-10, 5}, WMSZ_LEFT, {10, 20, 220, 160}},
        {"top edge", {100, 2}, {7, 10}, WMSZ_TOP, {20, 30, 220, 160}},
        {"bottom-right corner", {198, 138}, {20, 10}, WMSZ_BOTTOMRIGHT, {20, 20, 240, 170}},
        {"top-left corner, stopped by the minimum size", {2, 2}, {150, 150}, WMSZ_TOPLEFT, {120, 80, 220, 160}},
    };
    for (const Case& c : cases) {
        HeadlessDesktop::AdvanceTime(1000);  // no double clicks between the cases
        // Each case starts from the same rectangle, whatever the one before left behind.
        SetWindowPos(frame, nullptr, kFrame.left, kFrame.top, 200, 140, SWP_NOZORDER);
        PumpUntilIdle();
        WPARAM edge = 0;
        spy.SetHandler([&](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
            if (message == WM_GETMINMAXINFO)
                reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = POINT{100, 80};
            if (message == WM_SIZING)
                edge = wParam;
            return false;
        });
        // Clears the log after the repositioning, so the counts below cover this case's loop
        // alone.
        spy.Clear();
        const POINT from{kFrame.left + c.from.x, kFrame.top + c.from.y};
        Drag(from, {{from.x + c.by.x, from.y + c.by.y}});
        PumpUntilIdle();
        EXPECT_EQ(edge, c.edge) << c.why;
        EXPECT_TRUE(IsRect(Rect(), c.expected)) << c.why;
        EXPECT_EQ(spy.Count("frame", WM_ENTERSIZEMOVE), 1) << c.why;
        EXPECT_EQ(spy.Count("frame", WM_EXITSIZEMOVE), 1) << c.why;
    }
}

TEST_F(SystemCommands, TheWindowsLimitsShapeMaximisingAndSizing)
{
    spy.SetHandler([](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT&) {
        if (message == WM_GETMINMAXINFO) {
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            // ptMaxSize and ptMaxPosition shape the maximised window, while ptMaxTrackSize limits
            // sizing by hand. The maximised width of 300 is expected although the tracking limit
            // is 250.
            info->ptMaxSize = POINT{300, 200};
            info->ptMaxPosition = POINT{10, 5};
            info->ptMaxTrackSize = POINT{250, 180};
        }
        return false;
    });
    SendMessageA(frame, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_TRUE(IsRect(Rect(), RECT{10, 5, 310, 205})) << "maximised to the window's own size and place";
    SendMessageA(frame, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(IsRect(Rect(), kFrame));
    const POINT corner{kFrame.right - 2, kFrame.bottom - 2};
    // Would give 400 x 340; the tracking limit of 250 x 180 stops the corner at (270, 200).
    Drag(corner, {{corner.x + 200, corner.y + 200}});
    PumpUntilIdle();
    EXPECT_TRUE(IsRect(Rect(), RECT{20, 20, 270, 200})) << "sized no further than the largest tracking size";
}

TEST_F(SystemCommands, TheWindowMayAdjustTheRectangleWhileItIsSized)
{
    // A window that sizes in steps of 50 pixels.
    spy.SetHandler([](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT&) {
        if (message == WM_SIZING) {
            auto* r = reinterpret_cast<RECT*>(lParam);
            // Integer division rounds the width down: the first step's 223 becomes 200, the
            // second's 257 becomes 250. The height is left alone and grows by 4 to end at 164.
            r->right = r->left + (r->right - r->left) / 50 * 50;
        }
        return false;
    });
    const POINT corner{kFrame.right - 2, kFrame.bottom - 2};
    Drag(corner, {{corner.x + 23, corner.y + 4}, {corner.x + 57, corner.y + 4}});
    PumpUntilIdle();
    EXPECT_TRUE(IsRect(Rect(), RECT{20, 20, 270, 164}));
}

TEST_F(SystemCommands, TheKeyboardMovesAndSizesInSteps)
{
    // The keys are queued first because the SC_MOVE send returns only when its loop ends; the
    // queued Return is what ends it.
    PressKey(VK_RIGHT);
    PressKey(VK_RIGHT);
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    SendMessageA(frame, WM_SYSCOMMAND, SC_MOVE, 0);
    // Each arrow key moves by 8 pixels: two to the right make 20 into 36, one down makes 20 into
    // 28.
    EXPECT_TRUE(IsRect(Rect(), RECT{36, 28, 236, 168}));
    PressKey(VK_RIGHT);  // picks the right edge
    PressKey(VK_RIGHT);
    PressKey(VK_RIGHT);
    PressKey(VK_RETURN);
    SendMessageA(frame, WM_SYSCOMMAND, SC_SIZE, 0);
    // The first arrow only chooses the edge; the other two add 16 to the right edge, from 236 to
    // 252.
    EXPECT_TRUE(IsRect(Rect(), RECT{36, 28, 252, 168}));
    PumpUntilIdle();
}

TEST_F(SystemCommands, APressSentWithTheButtonUpStartsNoLoop)
{
    // The messages claim a press, but the real button is up. A loop started here would wait for a
    // release that never comes, so the button's state has to be checked first.
    SendMessageA(frame, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(kCaption.x, kCaption.y));
    SendMessageA(frame, WM_NCLBUTTONDOWN, HTCLOSE, MAKELPARAM(kClose.x, kClose.y));
    EXPECT_EQ(spy.Count("frame", WM_ENTERSIZEMOVE), 0);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(IsWindow(frame));
}

TEST_F(SystemCommands, AMaximisedWindowNeitherMovesNorSizes)
{
    ShowWindow(frame, SW_MAXIMIZE);
    PumpUntilIdle();
    const RECT maximized = Rect();
    // Maximising sends messages of its own, which must not count as part of the drag.
    spy.Clear();
    Drag(POINT{100, 10}, {{150, 60}});
    PumpUntilIdle();
    EXPECT_TRUE(IsRect(Rect(), maximized));
    EXPECT_EQ(spy.Count("frame", WM_ENTERSIZEMOVE), 0);
}

TEST_F(SystemCommands, CaptionButtonsActOnReleaseOverThemOnly)
{
    struct Case {
        const char* why;
        POINT press;
        POINT release;
        int sysCommands;
        bool iconic, zoomed, alive;
    };
    // Close comes last because it destroys the frame, after which the remaining checks have no
    // window to ask; the loop ends there.
    const Case cases[] = {
        {"minimise", kMinimize, kMinimize, 1, true, false, true},
        {"maximise", kMaximize, kMaximize, 1, false, true, true},
        {"a press on close released elsewhere does nothing", kClose, kCaption, 0, false, false, true},
        {"close", kClose, kClose, 1, false, false, false},
    };
    for (const Case& c : cases) {
        HeadlessDesktop::AdvanceTime(1000);  // no double clicks between the cases
        // Undoes the minimised or maximised state of the case before, as the button positions hold
        // only for the normal rectangle.
        ShowWindow(frame, SW_RESTORE);
        PumpUntilIdle();
        spy.Clear();
        Drag(c.press, {c.release});
        PumpUntilIdle();
        EXPECT_EQ(spy.Count("frame", WM_SYSCOMMAND), c.sysCommands) << c.why;
        EXPECT_EQ(IsWindow(frame) != FALSE, c.alive) << c.why;
        if (!c.alive)
            break;
        EXPECT_EQ(IsIconic(frame) != FALSE, c.iconic) << c.why;
        EXPECT_EQ(IsZoomed(frame) != FALSE, c.zoomed) << c.why;
        EXPECT_EQ(GetCapture(), nullptr) << c.why;
    }
}

TEST_F(SystemCommands, ATrackedCaptionButtonIsDrawnPushedWhileThePointerIsOverIt)
{
    // Two pixels inside the button's top-left corner at (176, 28), where a raised edge and a
    // pushed one differ in colour.
    const POINT face{kCaptionRight - kButton + 2, kFrame.top + 8 + 2};  // the close button's top-left edge
    const COLORREF raised = HeadlessDesktop::Pixel(face.x, face.y);
    COLORREF pushed = raised;
    spy.SetHandler([&](HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        // Acts only on a paint during button tracking, and no longer once a different colour has
        // been read, so that the slide and release are not injected again.
        if (message != WM_NCPAINT || GetCapture() != window || pushed != raised)
            return false;
        // Draws first, so that the pixel read next shows the pushed state. The handler then
        // returns true, as the default handling has already been done.
        DefWindowProcA(window, message, wParam, lParam);
        pushed = HeadlessDesktop::Pixel(face.x, face.y);
        InjectMouseMove(kCaption);  // slides off the button and lets go there
        InjectMouseButton(MouseButton::Left, false);
        result = 0;
        return true;
    });
    InjectMouseMove(kClose);
    InjectMouseButton(MouseButton::Left, true);
    PumpUntilIdle();
    EXPECT_NE(pushed, raised);
    EXPECT_EQ(HeadlessDesktop::Pixel(face.x, face.y), raised);
    EXPECT_TRUE(IsWindow(frame)) << "released off the button";
}

TEST_F(SystemCommands, AClassWithoutCloseHasADeadCloseButton)
{
    WNDCLASSA info{};
    info.style = CS_NOCLOSE;
    info.lpfnWndProc = &MessageSpy::Procedure;
    info.lpszClassName = "MarlevoNoCloseTest";
    RegisterClassA(&info);
    // CS_NOCLOSE belongs to the class, so the frame has to be made anew. Storing the new window in
    // `frame` lets TearDown destroy it.
    DestroyWindow(frame);
    frame = spy.Create("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, kFrame.left, kFrame.top, 200, 140, nullptr, 0,
                       info.lpszClassName);
    PumpUntilIdle();
    spy.Clear();
    ClickAt(kClose);
    PumpUntilIdle();
    EXPECT_TRUE(IsWindow(frame));
    EXPECT_EQ(spy.Count("frame", WM_SYSCOMMAND), 0);
}

TEST_F(SystemCommands, TheMaximiseButtonRestoresAMaximisedWindow)
{
    ShowWindow(frame, SW_MAXIMIZE);
    PumpUntilIdle();
    RECT zoomed = Rect();
    WPARAM command = 0;
    spy.SetHandler([&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT&) {
        if (message == WM_SYSCOMMAND)
            command = wParam;
        return false;
    });
    // The buttons keep their place from the right end of the maximised caption.
    const POINT button{zoomed.right - 8 - kButton - kButton / 2, zoomed.top + 8 + 11};
    ClickAt(button);
    PumpUntilIdle();
    // The low four bits of a system command are used internally and have to be masked off before
    // comparing.
    EXPECT_EQ(command & 0xFFF0, WPARAM(SC_RESTORE));
    EXPECT_FALSE(IsZoomed(frame));
    EXPECT_TRUE(IsRect(Rect(), kFrame));
}

TEST_F(SystemCommands, ADoubleClickOnTheCaptionMaximises)
{
    ClickAt(kCaption, 2);
    PumpUntilIdle();
    EXPECT_EQ(spy.Count("frame", WM_NCLBUTTONDBLCLK), 1);
    EXPECT_TRUE(IsZoomed(frame));
    MONITORINFO info{sizeof info, {}, {}, 0};
    GetMonitorInfoA(MonitorFromWindow(frame, MONITOR_DEFAULTTOPRIMARY), &info);
    RECT client;
    GetClientRect(frame, &client);
    // The sizing borders of a maximised window therefore lie outside the work area.
    EXPECT_EQ(client.right, info.rcWork.right - info.rcWork.left) << "the client area fills the work area's width";
}

// In the client area a class needs CS_DBLCLKS to receive double clicks; on the frame they come
// regardless.
TEST_F(SystemCommands, FrameDoubleClicksNeedNoClassStyle)
{
    HWND plain = spy.Create("plain", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 20, 200, 140, nullptr, 0,
                            MessageSpy::PlainClassName());
    PumpUntilIdle();
    // 60 pixels in from the window's left edge, the same place on the caption as kCaption.
    ClickAt(POINT{360, 35}, 2);
    PumpUntilIdle();
    EXPECT_EQ(spy.Count("plain", WM_NCLBUTTONDBLCLK), 1);
    EXPECT_TRUE(IsZoomed(plain));
    DestroyWindow(plain);
}

TEST_F(SystemCommands, AltSpaceOpensTheSystemMenuWithItsStateAndPostsTheChoice)
{
    HMENU system = GetSystemMenu(frame, FALSE);
    UINT restoreState = 0, maximizeState = 0;
    LPARAM popupKind = 0;
    WPARAM command = 0;
    spy.SetHandler([&](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
        // Sent just before the popup shows, when the item states have been set for it. The key
        // queued here is read by the menu loop that follows.
        if (message == WM_INITMENUPOPUP && reinterpret_cast<HMENU>(wParam) == system) {
            popupKind = lParam;
            restoreState = GetMenuState(system, SC_RESTORE, MF_BYCOMMAND);
            maximizeState = GetMenuState(system, SC_MAXIMIZE, MF_BYCOMMAND);
            PressKey('X');  // Ma&ximize
        }
        if (message == WM_SYSCOMMAND)
            command = wParam;
        return false;
    });
    // Alt is held across the space, which makes it a WM_SYSCHAR; that in turn becomes the first
    // WM_SYSCOMMAND.
    InjectKey(VK_MENU, true);
    PressKey(VK_SPACE);
    InjectKey(VK_MENU, false);
    PumpUntilIdle();
    EXPECT_EQ(HIWORD(popupKind), 1) << "the popup is the system menu";
    EXPECT_EQ(restoreState & MF_GRAYED, MF_GRAYED) << "a normal window cannot be restored";
    EXPECT_EQ(maximizeState & MF_GRAYED, 0u);
    // The first WM_SYSCOMMAND opens the menu; the second is the choice, posted and so handled only
    // after the loop has ended. `command` keeps the later one.
    EXPECT_EQ(spy.Take({WM_SYSCHAR, WM_SYSCOMMAND, WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_EXITMENULOOP}),
              (Sequence{"frame:WM_SYSCHAR", "frame:WM_SYSCOMMAND", "frame:WM_ENTERMENULOOP", "frame:WM_INITMENU",
                        "frame:WM_INITMENUPOPUP", "frame:WM_EXITMENULOOP", "frame:WM_SYSCOMMAND"}));
    EXPECT_EQ(command, WPARAM(SC_MAXIMIZE));
    EXPECT_TRUE(IsZoomed(frame));
}

TEST_F(SystemCommands, ADoubleClickOnTheSystemMenuBoxClosesTheWindowAndASlowOneOnlyTheMenu)
{
    const POINT box{kFrame.left + 12, kFrame.top + 15};
    spy.SetHandler([](HWND, UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message == WM_INITMENUPOPUP) {
            // Time passes and the second click is queued while the menu is open, so the menu loop
            // receives it.
            HeadlessDesktop::AdvanceTime(800);  // too slow for a double click
            ClickAt(POINT{kFrame.left + 12, kFrame.top + 15});
        }
        return false;
    });
    ClickAt(box);
    PumpUntilIdle();
    EXPECT_EQ(spy.Count("frame", WM_EXITMENULOOP), 1);
    EXPECT_TRUE(IsWindow(frame)) << "a slow second click only closed the menu";
    // The handler would otherwise add its own delayed click to the double click below.
    spy.SetHandler(nullptr);
    HeadlessDesktop::AdvanceTime(1000);
    ClickAt(box, 2);
    PumpUntilIdle();
    EXPECT_FALSE(IsWindow(frame));
}

TEST_F(SystemCommands, AClickOnTheSystemMenuBoxOpensItAndEscapeClosesIt)
{
    bool opened = false;
    spy.SetHandler([&](HWND, UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message == WM_INITMENUPOPUP) {
            opened = true;
            // The menu loop starts only after this message, so the key has to be queued here to be
            // waiting for it.
            PressKey(VK_ESCAPE);
        }
        return false;
    });
    ClickAt(POINT{kFrame.left + 12, kFrame.top + 15});
    PumpUntilIdle();
    EXPECT_TRUE(opened);
    EXPECT_EQ(spy.Count("frame", WM_EXITMENULOOP), 1);
    EXPECT_TRUE(IsRect(Rect(), kFrame));
    EXPECT_TRUE(IsWindow(frame));
}

TEST_F(SystemCommands, RandomDragsOnTheFrameAlwaysEndUncapturedWithinTheLimits)
{
    // The fixed seed repeats the same drags on every run, so a failing round number can be
    // reproduced.
    std::mt19937 random(1212);
    const BYTE keys[] = {VK_ESCAPE, VK_RETURN, VK_LEFT, VK_UP};
    for (int round = 0; round < 40; ++round) {
        HeadlessDesktop::AdvanceTime(1000);  // no double clicks
        // A press on the caption (off its buttons and the system-menu box) or on a border.
        RECT r = Rect();
        const int width = r.right - r.left, height = r.bottom - r.top;
        const int along = int(random() % unsigned(width)), down = int(random() % unsigned(height));
        const int inFrame = int(random() % 8);
        // 31 is the border plus the system-menu box (8 + 23). At 200 pixels wide, 200 - 31 - 8 -
        // 108 leaves 53 pixels to press. The lower bound of 1 keeps the remainder below from
        // dividing by zero on a narrow window.
        const int captionFree = std::max(1, width - 31 - 8 - 3 * kButton);
        POINT press{};
        switch (random() % 5) {
        case 0: press = POINT{r.left + 31 + int(random() % unsigned(captionFree)), r.top + 8 + int(random() % 23)}; break;
        case 1: press = POINT{r.left + inFrame, r.top + down}; break;
        // The right and bottom of a RECT lie just outside the window, hence the extra 1.
        case 2: press = POINT{r.right - 1 - inFrame, r.top + down}; break;
        case 3: press = POINT{r.left + along, r.top + inFrame}; break;
        default: press = POINT{r.left + along, r.bottom - 1 - inFrame}; break;
        }
        std::vector<POINT> path;
        for (int step = 0; step < 5; ++step)
            path.push_back(POINT{int(random() % 640), int(random() % 480)});
        InjectMouseMove(press);
        InjectMouseButton(MouseButton::Left, true);
        for (POINT p : path) {
            InjectMouseMove(p);
            // About one step in four is followed by a key, which may end the loop early or move
            // the window during the drag.
            if (random() % 4 == 0)
                PressKey(keys[random() % (sizeof keys)]);
        }
        InjectMouseButton(MouseButton::Left, false);
        PumpUntilIdle();
        // ASSERT stops at the first bad round, since the later ones build on the rectangle it
        // left.
        ASSERT_TRUE(IsWindow(frame)) << "round " << round;
        ASSERT_EQ(GetCapture(), nullptr) << "round " << round;
        r = Rect();
        ASSERT_GE(r.right - r.left, GetSystemMetrics(SM_CXMINTRACK)) << "round " << round;
        ASSERT_GE(r.bottom - r.top, GetSystemMetrics(SM_CYMINTRACK)) << "round " << round;
        // A maximised window neither moves nor sizes, so later presses would start no loop.
        if (IsZoomed(frame))
            ShowWindow(frame, SW_RESTORE);
    }
    // Without this the rounds could all pass even if no press had ever entered a loop.
    EXPECT_GT(spy.Count("frame", WM_ENTERSIZEMOVE), 10) << "the presses did start loops";
}
