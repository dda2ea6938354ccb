/*
 * Drives windows on a headless desktop with injected mouse and keyboard input and checks which
 * window hears which message, in what order, and how activation, focus, capture, hit testing and
 * composition end up. Windows are created through the fixture's spy, which records what reaches
 * them. Injected input only queues up, so a test pumps until idle before it looks at the record.
 * Clearing the spy after the setup keeps creation and activation messages out of the comparison. A
 * spy handler that returns true has answered the message itself, while one that returns false only
 * watches.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "platform/gdi/Surface.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/Inject.h"
#include "platform/user/LastActivePopup.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;
using marlevo::user::InjectClick;
using marlevo::user::InjectKey;
using marlevo::user::InjectMouseButton;
using marlevo::user::InjectMouseMove;
using marlevo::user::InjectMouseWheel;
using marlevo::user::MouseButton;
using Sequence = std::vector<std::string>;

namespace {

// The desktop is declared before the spy, so it is constructed first and destroyed last.
// GoogleTest builds a fresh fixture for each test, so neither windows nor records carry over
// through these members.
class Input : public ::testing::Test {
protected:
    HeadlessDesktop desktop;
    MessageSpy spy;
};

// Used as a filter for Take: an empty result means that no spied window saw a change of activation
// or focus.
const std::vector<UINT> kActivation = {WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_SETFOCUS, WM_KILLFOCUS};

}  // namespace

TEST_F(Input, ClickOnAChildOfAnInactiveFrameActivatesTheFrameThenDeliversTheClick)
{
    // This window lies clear of the frame, at x 200 to 250, and is made active below, so that the
    // click has an activation to take away.
    HWND first = spy.Create("first", WS_POPUP | WS_VISIBLE, 200, 0, 50, 50);
    HWND frame = spy.Create("frame", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND child = spy.Create("child", WS_CHILD | WS_VISIBLE, 10, 10, 40, 40, frame);
    SetActiveWindow(first);
    PumpUntilIdle();
    spy.Clear();
    // The child covers 10 to 50 on both axes of the screen, so (20, 20) hits the child and not the
    // bare frame.
    InjectClick(POINT{20, 20});
    PumpUntilIdle();
    // The record falls into three rounds, one per injected event. The move hit-tests, offers
    // WM_SETCURSOR to the child and then its parent, and delivers WM_MOUSEMOVE. The press
    // hit-tests again, and WM_MOUSEACTIVATE climbs from child to frame. The old window is then
    // deactivated before the new one is activated, and the focus follows, all before
    // WM_LBUTTONDOWN arrives. The release repeats only the hit test and the cursor.
    EXPECT_EQ(spy.Take({WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEACTIVATE, WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS,
                        WM_SETFOCUS, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}),
              (Sequence{"child:WM_NCHITTEST",     "child:WM_SETCURSOR",  "frame:WM_SETCURSOR",   "child:WM_MOUSEMOVE",
                        "child:WM_NCHITTEST",     "child:WM_SETCURSOR",  "frame:WM_SETCURSOR",
                        "child:WM_MOUSEACTIVATE", "frame:WM_MOUSEACTIVATE", "first:WM_NCACTIVATE", "first:WM_ACTIVATE",
                        "frame:WM_NCACTIVATE",    "frame:WM_ACTIVATE",   "first:WM_KILLFOCUS",   "frame:WM_SETFOCUS",
                        "child:WM_LBUTTONDOWN",   "child:WM_NCHITTEST",  "child:WM_SETCURSOR",   "frame:WM_SETCURSOR",
                        "child:WM_LBUTTONUP"}));
    EXPECT_EQ(GetActiveWindow(), frame);
    // The click activates the top-level frame and the focus lands there too; a child does not get
    // the focus merely by being clicked.
    EXPECT_EQ(GetFocus(), frame);
    (void)child;
    DestroyWindow(first);
    DestroyWindow(frame);
}

TEST_F(Input, PopupAnsweringNoActivateLeavesTheActiveWindowAlone)
{
    HWND frame = spy.Create("frame", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    // Created without WS_VISIBLE and shown by SW_SHOWNOACTIVATE, so that showing it does not
    // already take the activation from the frame.
    HWND popup = spy.Create("popup", WS_POPUP, 150, 0, 50, 50, frame);
    ShowWindow(popup, SW_SHOWNOACTIVATE);
    EXPECT_EQ(GetActiveWindow(), frame);
    // MA_NOACTIVATE refuses the activation but keeps the click, unlike MA_NOACTIVATEANDEAT, which
    // is why one WM_LBUTTONDOWN is still expected below. The other messages return false and get
    // their normal handling.
    spy.SetHandler([](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message != WM_MOUSEACTIVATE)
            return false;
        result = MA_NOACTIVATE;
        return true;
    });
    PumpUntilIdle();
    spy.Clear();
    InjectClick(POINT{160, 10});
    PumpUntilIdle();
    EXPECT_EQ(GetActiveWindow(), frame);
    EXPECT_EQ(spy.Count("popup", WM_LBUTTONDOWN), 1);
    EXPECT_EQ(spy.Take(kActivation), Sequence{});
    // Destroying an owner destroys its owned windows as well, so the popup needs no call of its
    // own.
    DestroyWindow(frame);
}

TEST_F(Input, TheLastActivePopupIsTheOwnedWindowActivatedLastWhileItIsShownAndUsable)
{
    HWND frame = spy.Create("frame", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND dialog = spy.Create("dialog", WS_POPUP | WS_VISIBLE, 10, 10, 60, 60, frame);
    HWND nested = spy.Create("nested", WS_POPUP | WS_VISIBLE, 20, 20, 40, 40, dialog);
    HWND stranger = spy.Create("stranger", WS_POPUP | WS_VISIBLE, 200, 0, 50, 50);
    // The steps build on each other: each one starts from the activation left by the one before,
    // so their order is part of the test.
    struct Step {
        const char* why;
        HWND activate;
        HWND asked;
        HWND expected;
    };
    // Traced: once nested has been activated, asking frame or dialog both give nested. Activating
    // stranger, which has a different owner chain, changes the active window, yet frame still
    // answers nested.
    const Step steps[] = {
        {"the owner itself was active last", frame, frame, frame},
        {"its popup was activated after it", dialog, frame, dialog},
        {"a popup of the popup counts for the top owner", nested, frame, nested},
        {"asked of the popup between, the answer is the same", nested, dialog, nested},
        {"another chain's activation leaves the record", stranger, frame, nested},
        {"the stranger's own record is itself", stranger, stranger, stranger},
    };
    for (const Step& step : steps) {
        SetActiveWindow(step.activate);
        EXPECT_EQ(GetLastActivePopup(step.asked), step.expected) << step.why;
    }
    // A hidden, disabled or destroyed popup hands the answer back to the window asked.
    ShowWindow(nested, SW_HIDE);
    EXPECT_EQ(GetLastActivePopup(frame), frame) << "hidden";
    // Shown again without activation, so that being disabled is now the only thing that rules
    // nested out.
    ShowWindow(nested, SW_SHOWNOACTIVATE);
    EnableWindow(nested, FALSE);
    EXPECT_EQ(GetLastActivePopup(frame), frame) << "disabled";
    EnableWindow(nested, TRUE);
    // Nothing has activated nested since the loop, so the record itself outlived the hiding and
    // the disabling; only the answer was withheld meanwhile.
    EXPECT_EQ(GetLastActivePopup(frame), nested) << "usable again";
    DestroyWindow(nested);
    EXPECT_EQ(GetLastActivePopup(frame), frame) << "destroyed";
    // Cleared first, so that the error code read below can only come from the call on the
    // destroyed handle.
    SetLastError(0);
    EXPECT_EQ(GetLastActivePopup(nested), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
    DestroyWindow(stranger);
    DestroyWindow(frame);
}

TEST_F(Input, NoActivateExtendedStyleNeverTakesActivation)
{
    HWND frame = spy.Create("frame", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    // Visible from the start and created after the frame, so the style has to hold back activation
    // at creation as well as on the click further down.
    HWND tip = spy.Create("tip", WS_POPUP | WS_VISIBLE, 150, 0, 50, 50, nullptr, WS_EX_NOACTIVATE | WS_EX_TOPMOST);
    EXPECT_EQ(GetActiveWindow(), frame);
    PumpUntilIdle();
    InjectClick(POINT{160, 10});
    PumpUntilIdle();
    EXPECT_EQ(GetActiveWindow(), frame);
    // Refusing activation does not cost the window its mouse input: the click on (160, 10) is
    // still delivered in full.
    EXPECT_EQ(spy.Count("tip", WM_LBUTTONUP), 1);
    DestroyWindow(tip);
    DestroyWindow(frame);
}

TEST_F(Input, FocusMovesWithKillThenSet)
{
    HWND frame = spy.Create("frame", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND a = spy.Create("a", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frame);
    HWND b = spy.Create("b", WS_CHILD | WS_VISIBLE, 20, 0, 10, 10, frame);
    SetFocus(a);
    // Drops the messages of the first SetFocus, so that the record holds only the switch from a to
    // b.
    spy.Clear();
    // SetFocus answers the window that had the focus before, and the loser hears of the change
    // before the winner does.
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(spy.Take({WM_KILLFOCUS, WM_SETFOCUS}), (Sequence{"a:WM_KILLFOCUS", "b:WM_SETFOCUS"}));
    EnableWindow(b, FALSE);
    EXPECT_EQ(GetFocus(), nullptr) << "a disabled window gives up the focus";
    DestroyWindow(frame);
}

TEST_F(Input, CaptureTakesTheMouseOutsideTheWindowUntilReleasedOrCancelled)
{
    HWND frame = spy.Create("frame", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND other = spy.Create("other", WS_POPUP | WS_VISIBLE, 150, 0, 50, 50);
    SetActiveWindow(frame);
    PumpUntilIdle();
    InjectMouseMove(POINT{50, 50});
    // The button goes down before the capture is set and stays down through the moves, so they
    // must report MK_LBUTTON.
    InjectMouseButton(MouseButton::Left, true);
    PumpUntilIdle();
    SetCapture(frame);
    spy.Clear();
    InjectMouseMove(POINT{160, 10});  // over the other window, beyond the drag threshold
    MSG message;
    // Takes the message by hand instead of pumping, so that its fields can be read before any
    // window handles it. It must be the first one in the queue.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.hwnd, frame);
    EXPECT_EQ(message.message, WM_MOUSEMOVE);
    // The lParam is in client coordinates of the capturing window. The frame sits at (0, 0), so
    // screen x 160 stays 160, although the frame is only 100 wide.
    EXPECT_EQ(GET_X_LPARAM(message.lParam), 160);
    EXPECT_EQ(message.wParam & MK_LBUTTON, MK_LBUTTON);
    // While the capture holds, the mouse goes straight to its owner, so the window under the
    // pointer is not even hit-tested.
    EXPECT_EQ(spy.Count("other", WM_NCHITTEST), 0);
    // The spy has no handler here, so the default handling of WM_CANCELMODE gives up the capture,
    // and the frame is told through WM_CAPTURECHANGED.
    SendMessageA(frame, WM_CANCELMODE, 0, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(spy.Take({WM_CAPTURECHANGED}), (Sequence{"frame:WM_CAPTURECHANGED"}));
    // The button is still held, but without the capture the window under the pointer gets the
    // move. The count of 1 also shows that the captured move to (160, 10) never reached this
    // window.
    InjectMouseMove(POINT{170, 10});
    PumpUntilIdle();
    EXPECT_EQ(spy.Count("other", WM_MOUSEMOVE), 1);
    InjectMouseButton(MouseButton::Left, false);
    PumpUntilIdle();
    DestroyWindow(other);
    DestroyWindow(frame);
}

// A whole gesture given before the window takes any of it: each message
// tells the buttons and keys as they were when its event happened, not as
// they are when the window gets to it.
TEST_F(Input, MouseMessagesCarryTheButtonsOfTheirOwnMoment)
{
    HWND window = spy.Create("window", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    std::vector<std::pair<UINT, WPARAM>> heard;
    // Notes the message with its key state and returns false, so that normal handling goes on.
    spy.SetHandler([&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT&) {
        if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ||
            message == WM_MOUSEWHEEL) {
            // The high word of a wheel message's wParam holds the rotation, here -120. Only the
            // low word holds the MK_ flags, so it is cut out to compare like the others.
            heard.emplace_back(message, message == WM_MOUSEWHEEL ? WPARAM(LOWORD(wParam)) : wParam);
        }
        return false;
    });
    SetFocus(window);
    InjectMouseMove(POINT{10, 10});
    PumpUntilIdle();
    heard.clear();
    // Nothing is pumped until the whole gesture is queued. By then the button and Shift are both
    // up again, so reading the current state at delivery would give 0 throughout.
    InjectMouseButton(MouseButton::Left, true);
    InjectMouseMove(POINT{20, 10});
    InjectMouseWheel(-WHEEL_DELTA);
    InjectKey(VK_SHIFT, true);
    InjectMouseMove(POINT{30, 10});
    InjectMouseButton(MouseButton::Left, false);
    InjectMouseMove(POINT{40, 10});
    InjectKey(VK_SHIFT, false);
    PumpUntilIdle();
    // A press counts its own button and a release no longer does: WM_LBUTTONUP carries only
    // MK_SHIFT. The last move still has MK_SHIFT because Shift is released after it.
    const std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_LBUTTONDOWN, MK_LBUTTON},          {WM_MOUSEMOVE, MK_LBUTTON}, {WM_MOUSEWHEEL, MK_LBUTTON},
        {WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT}, {WM_LBUTTONUP, MK_SHIFT},   {WM_MOUSEMOVE, MK_SHIFT},
    };
    EXPECT_EQ(expected, heard);
    DestroyWindow(window);
}

TEST_F(Input, SettingCaptureElsewhereTellsTheLoser)
{
    HWND a = spy.Create("a", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    HWND b = spy.Create("b", WS_POPUP | WS_VISIBLE, 20, 0, 10, 10);
    SetCapture(a);
    spy.Clear();
    EXPECT_EQ(SetCapture(b), a);
    EXPECT_EQ(spy.Take({WM_CAPTURECHANGED}), (Sequence{"a:WM_CAPTURECHANGED"}));
    ReleaseCapture();
    // Only b's message is left to find, because the Take above already removed a's. Releasing
    // tells the owner just as losing the capture to another window does.
    EXPECT_EQ(spy.Take({WM_CAPTURECHANGED}), (Sequence{"b:WM_CAPTURECHANGED"}));
    DestroyWindow(a);
    DestroyWindow(b);
}

TEST_F(Input, MouseLeaveArrivesOnceWhenThePointerLeaves)
{
    HWND frame = spy.Create("frame", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    // The pointer has to be inside the frame before tracking starts, since a request for a window
    // the pointer is not over produces the leave message right away.
    InjectMouseMove(POINT{50, 50});
    PumpUntilIdle();
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, frame, 0};
    ASSERT_TRUE(TrackMouseEvent(&track));
    spy.Clear();
    InjectMouseMove(POINT{60, 60});
    PumpUntilIdle();
    EXPECT_EQ(spy.Count("frame", WM_MOUSELEAVE), 0);
    InjectMouseMove(POINT{300, 200});
    PumpUntilIdle();
    // A second move outside the frame shows that a tracking request is used up by one
    // WM_MOUSELEAVE; another would need a new TrackMouseEvent.
    InjectMouseMove(POINT{301, 200});
    PumpUntilIdle();
    EXPECT_EQ(spy.Count("frame", WM_MOUSELEAVE), 1);
    DestroyWindow(frame);
}

TEST_F(Input, DoubleClicksNeedTheClassStyleAndTheTimeWindow)
{
    HWND frame = spy.Create("frame", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND plain = spy.Create("plain", WS_POPUP | WS_VISIBLE, 150, 0, 50, 50, nullptr, 0, MessageSpy::PlainClassName());
    PumpUntilIdle();
    spy.Clear();
    InjectClick(POINT{10, 10});
    // The clock is moved between injections while nothing is pumped, so the clicks must be judged
    // by the time they were injected and not by when they are delivered.
    HeadlessDesktop::AdvanceTime(100);
    InjectClick(POINT{11, 10});
    // The second click came 100 ms and one pixel after the first and makes a double click. The
    // third comes 600 ms later, too late to pair, and is a plain press again.
    HeadlessDesktop::AdvanceTime(600);
    InjectClick(POINT{11, 10});
    // Both clicks on this window fall within 100 ms at the same point, yet they stay two
    // WM_LBUTTONDOWN, because its class does not ask for double clicks.
    InjectClick(POINT{160, 10});
    HeadlessDesktop::AdvanceTime(100);
    InjectClick(POINT{160, 10});
    PumpUntilIdle();
    EXPECT_EQ(spy.Take({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
              (Sequence{"frame:WM_LBUTTONDOWN", "frame:WM_LBUTTONDBLCLK", "frame:WM_LBUTTONDOWN",
                        "plain:WM_LBUTTONDOWN", "plain:WM_LBUTTONDOWN"}));
    DestroyWindow(plain);
    DestroyWindow(frame);
}

TEST_F(Input, KeysGoToTheFocusAndTranslateIntoCharacters)
{
    HWND frame = spy.Create("frame", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND edit = spy.Create("edit", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, frame);
    SetFocus(edit);
    PumpUntilIdle();
    std::vector<WPARAM> characters;
    // Collects the translated characters apart from the spy's record, which keeps message names
    // but not their wParam.
    spy.SetHandler([&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT&) {
        if (message == WM_CHAR)
            characters.push_back(wParam);
        return false;
    });
    spy.Clear();
    InjectKey('A', true);
    InjectKey('A', false);
    InjectKey(VK_SHIFT, true);
    InjectKey('2', true);
    InjectKey('2', false);
    InjectKey(VK_SHIFT, false);
    PumpUntilIdle();
    EXPECT_EQ(characters, (std::vector<WPARAM>{'a', '@'}));
    // Shift sends key messages of its own but no character, hence two WM_KEYDOWN in a row before
    // the second WM_CHAR.
    EXPECT_EQ(spy.Take({WM_KEYDOWN, WM_CHAR, WM_KEYUP}),
              (Sequence{"edit:WM_KEYDOWN", "edit:WM_CHAR", "edit:WM_KEYUP", "edit:WM_KEYDOWN", "edit:WM_KEYDOWN",
                        "edit:WM_CHAR", "edit:WM_KEYUP", "edit:WM_KEYUP"}));
    InjectKey(VK_MENU, true);
    InjectKey('F', true);
    InjectKey('F', false);
    InjectKey(VK_MENU, false);
    PumpUntilIdle();
    // WM_KEYDOWN is in the filter although none is expected: with Alt held, the keys must arrive
    // in their WM_SYS form only.
    EXPECT_EQ(spy.Take({WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP, WM_KEYDOWN}),
              (Sequence{"edit:WM_SYSKEYDOWN", "edit:WM_SYSKEYDOWN", "edit:WM_SYSCHAR", "edit:WM_SYSKEYUP",
                        "edit:WM_SYSKEYUP"}));
    EXPECT_EQ(GetKeyState(VK_MENU) & 0x8000, 0);
    DestroyWindow(frame);
}

TEST_F(Input, WindowRegionClipsHitTestingAndComposition)
{
    HWND below = spy.Create("below", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND round = spy.Create("round", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    // After a successful call the system owns the region, so the test must not delete or reuse the
    // handle.
    SetWindowRgn(round, CreateEllipticRgn(0, 0, 100, 100), TRUE);
    PumpUntilIdle();
    EXPECT_EQ(WindowFromPoint(POINT{50, 50}), round);
    // From the centre (50, 50), the point (3, 3) is 47 away on both axes, about 66 in a straight
    // line, beyond the radius of 50.
    EXPECT_EQ(WindowFromPoint(POINT{3, 3}), below) << "the corner lies outside the ellipse";
    spy.Clear();
    InjectClick(POINT{3, 3});
    PumpUntilIdle();
    EXPECT_EQ(spy.Count("below", WM_LBUTTONDOWN), 1);
    EXPECT_EQ(spy.Count("round", WM_LBUTTONDOWN), 0);
    // GetWindowRgn copies into a region that must already exist, so an empty one is made first.
    // This copy belongs to the test and is deleted by it.
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(round, copy), COMPLEXREGION);
    DeleteObject(copy);
    DestroyWindow(round);
    DestroyWindow(below);
}

TEST_F(Input, LayeredWindowComposesPerPixelAlphaAndLetsClicksThroughTransparentPixels)
{
    constexpr COLORREF kRed = 0x000000FF;
    // Paints whichever window asks in solid red, which gives the blend below a known background.
    // BeginPaint validates the update region; without it WM_PAINT would keep coming and the pump
    // would not run dry.
    spy.SetHandler([](HWND window, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message != WM_PAINT)
            return false;
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        HBRUSH brush = CreateSolidBrush(kRed);
        FillRect(dc, &paint.rcPaint, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        result = 0;
        return true;
    });
    HWND below = spy.Create("below", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND overlay = spy.Create("overlay", WS_POPUP, 0, 0, 40, 40, nullptr, WS_EX_LAYERED | WS_EX_TOPMOST);
    PumpUntilIdle();
    // Left half: premultiplied half-transparent blue; right half: fully transparent.
    marlevo::testkit::PixelCanvas canvas(40, 40, 0);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 20; ++x)
            canvas.bits()[y * 40 + x] = 0x80000080u;  // A=128, B=128
    POINT origin{0, 0};
    SIZE size{40, 40};
    POINT source{0, 0};
    // The constant alpha of 255 leaves the pixels as they are, so that only their own alpha
    // decides the blend.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ShowWindow(overlay, SW_SHOWNA);
    ASSERT_TRUE(UpdateLayeredWindow(overlay, nullptr, &origin, &size, canvas.dc(), &source, 0, &blend, ULW_ALPHA));
    PumpUntilIdle();
    EXPECT_EQ(spy.Count("overlay", WM_PAINT), 0) << "an UpdateLayeredWindow window keeps its pixels";
    // Source over destination with premultiplied colour: red is 255 * (255 - 128) / 255 = 127 from
    // below, and blue is the overlay's 128 plus nothing. The tolerance of 1 allows for rounding.
    const COLORREF mixed = HeadlessDesktop::Pixel(10, 10);
    EXPECT_NEAR(int(GetRValue(mixed)), 127, 1);
    EXPECT_NEAR(int(GetBValue(mixed)), 128, 1);
    EXPECT_EQ(HeadlessDesktop::Pixel(30, 10), kRed) << "alpha 0 shows the window below";
    EXPECT_EQ(WindowFromPoint(POINT{10, 10}), overlay);
    EXPECT_EQ(WindowFromPoint(POINT{30, 10}), below) << "the pointer passes through alpha 0";
    SetLayeredWindowAttributes(overlay, 0, 0, LWA_ALPHA);
    PumpUntilIdle();
    EXPECT_EQ(HeadlessDesktop::Pixel(10, 10), kRed) << "constant alpha 0 hides it";
    DestroyWindow(overlay);
    DestroyWindow(below);
}

TEST_F(Input, SwappedButtonsTurnThePhysicalButtonIntoTheOthersMessages)
{
    HWND window = spy.Create("window", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    WPARAM keysAtDown = 0;
    SHORT logicalAtDown = 0;
    // GetKeyState is read inside the handler because the thread's key state goes with the message
    // being handled; after the pump it could already have moved on.
    spy.SetHandler([&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT&) {
        if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) {
            keysAtDown = wParam;
            logicalAtDown = GetKeyState(message == WM_LBUTTONDOWN ? VK_LBUTTON : VK_RBUTTON);
        }
        return false;
    });
    struct Case {
        BOOL swapped;
        MouseButton pressed;  // the physical button
        UINT message;         // what the window hears
        WPARAM keys;          // the logical button it is told is down
        int physicalKey;      // what GetAsyncKeyState sees down
    };
    const Case cases[] = {
        {FALSE, MouseButton::Left, WM_LBUTTONDOWN, MK_LBUTTON, VK_LBUTTON},
        {FALSE, MouseButton::Right, WM_RBUTTONDOWN, MK_RBUTTON, VK_RBUTTON},
        {TRUE, MouseButton::Right, WM_LBUTTONDOWN, MK_LBUTTON, VK_RBUTTON},  // the primary button on the right
        {TRUE, MouseButton::Left, WM_RBUTTONDOWN, MK_RBUTTON, VK_LBUTTON},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "swapped " << c.swapped << ", physical " << int(c.pressed));
        const BOOL previous = SwapMouseButton(c.swapped);
        // The first call's answer depends on what the case before left behind. Setting the same
        // value a second time makes the expected answer known.
        EXPECT_EQ(SwapMouseButton(c.swapped), c.swapped) << "the previous setting is answered";
        (void)previous;
        EXPECT_EQ(GetSystemMetrics(SM_SWAPBUTTON), c.swapped ? 1 : 0);
        InjectMouseMove(POINT{50, 50});
        PumpUntilIdle();
        spy.Clear();
        InjectMouseButton(c.pressed, true);
        // Read before pumping, since the asynchronous state changes at injection. It tells the
        // physical button, so swapping does not affect it.
        EXPECT_NE(GetAsyncKeyState(c.physicalKey) & 0x8000, 0);
        EXPECT_EQ(GetAsyncKeyState(c.physicalKey == VK_LBUTTON ? VK_RBUTTON : VK_LBUTTON) & 0x8000, 0);
        PumpUntilIdle();
        EXPECT_EQ(spy.Count("window", c.message), 1);
        EXPECT_EQ(keysAtDown & (MK_LBUTTON | MK_RBUTTON), c.keys);
        EXPECT_NE(logicalAtDown & 0x8000, 0) << "the thread's key state tells the logical button";
        InjectMouseButton(c.pressed, false);
        PumpUntilIdle();
        // Each button's up message is numbered one above its down message: WM_LBUTTONDOWN 0x0201
        // gives 0x0202, and WM_RBUTTONDOWN 0x0204 gives 0x0205.
        EXPECT_EQ(spy.Count("window", c.message + 1), 1);
    }
    // The last cases leave the buttons swapped, and the setting is not tied to this window, so it
    // is put back before the test ends.
    SwapMouseButton(FALSE);
    DestroyWindow(window);
}
