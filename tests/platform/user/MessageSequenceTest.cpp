/*
 * Drives ordinary window calls (create, move, show, maximise, destroy) on a headless desktop and
 * checks the messages they send, the rectangles they leave and the handles they return. Windows
 * are made through the spy, which records what they receive as "name:MESSAGE". A typical test
 * builds its windows, clears the record, makes the one call under test and compares what Take
 * returns for a filter with a literal list. The exact order in that list is the contract. Take
 * also consumes what it returns, so a later Take in the same test sees only newer messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "platform/testkit/MessageSpy.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using Sequence = std::vector<std::string>;

namespace {

class MessageSequence : public ::testing::Test {
protected:
    // Members are built in declaration order and destroyed in reverse, so the desktop exists
    // before the spy and outlives it.
    HeadlessDesktop desktop;
    MessageSpy spy;
};

// Messages outside this filter, such as WM_ACTIVATE or WM_SETFOCUS, never reach a comparison that
// uses it. Those inside it are checked for absence as well as presence.
const std::vector<UINT> kGeometry = {WM_GETMINMAXINFO, WM_NCCREATE,        WM_NCCALCSIZE, WM_CREATE,
                                     WM_SIZE,          WM_MOVE,            WM_SHOWWINDOW, WM_WINDOWPOSCHANGING,
                                     WM_WINDOWPOSCHANGED, WM_DESTROY,      WM_NCDESTROY};

}  // namespace

TEST_F(MessageSequence, CreatingATopLevelWindowAsksLimitsThenFrameThenSizeAndMove)
{
    HWND frame = spy.Create("frame", WS_OVERLAPPEDWINDOW, 10, 20, 200, 150);
    ASSERT_NE(frame, nullptr);
    // The frame is created without WS_VISIBLE, so neither WM_SHOWWINDOW nor the two position
    // messages belong in this list.
    EXPECT_EQ(spy.Take(kGeometry), (Sequence{"frame:WM_GETMINMAXINFO", "frame:WM_NCCREATE", "frame:WM_NCCALCSIZE",
                                             "frame:WM_CREATE", "frame:WM_SIZE", "frame:WM_MOVE"}));
    RECT client;
    GetClientRect(frame, &client);
    // The default frame: 8-pixel sizing border and a 23-pixel caption.
    EXPECT_EQ(client.right, 200 - 16);
    // The border counts at both ends and the caption once: 150 - 8 - 8 - 23 gives 111, beside a
    // client width of 184.
    EXPECT_EQ(client.bottom, 150 - 8 - 8 - 23);
    DestroyWindow(frame);
}

TEST_F(MessageSequence, ChildrenGetNoMinMaxQuestion)
{
    HWND parent = spy.Create("parent", WS_POPUP, 0, 0, 100, 100);
    // Drops the parent's own creation messages, so the list below holds the child's alone.
    spy.Clear();
    HWND child = spy.Create("child", WS_CHILD | WS_BORDER, 5, 5, 30, 30, parent);
    ASSERT_NE(child, nullptr);
    // WM_GETMINMAXINFO is part of the filter, so its absence here is tested and not merely
    // ignored.
    EXPECT_EQ(spy.Take(kGeometry), (Sequence{"child:WM_NCCREATE", "child:WM_NCCALCSIZE", "child:WM_CREATE",
                                             "child:WM_SIZE", "child:WM_MOVE"}));
    DestroyWindow(parent);
}

// One SetWindowPos call and the messages it must cause. With SWP_NOMOVE the x and y are ignored,
// and with SWP_NOSIZE the cx and cy, which is why such rows carry zeros there.
struct PositionCase {
    const char* why;
    int x, y, cx, cy;
    UINT flags;
    Sequence expected;
};

TEST_F(MessageSequence, SetWindowPosSendsWhatChanged)
{
    // The rows are relative to a window that starts at 10, 10 with size 50 x 50: 30, 40, 50, 50 is
    // therefore a pure move, and 80 x 60 with SWP_NOMOVE a pure resize.
    const PositionCase cases[] = {
        {"a move keeps the size: no frame calculation, WM_MOVE only", 30, 40, 50, 50, SWP_NOZORDER,
         {"w:WM_WINDOWPOSCHANGING", "w:WM_WINDOWPOSCHANGED", "w:WM_MOVE"}},
        {"a resize recomputes the frame and reports WM_SIZE", 0, 0, 80, 60, SWP_NOMOVE | SWP_NOZORDER,
         {"w:WM_WINDOWPOSCHANGING", "w:WM_NCCALCSIZE", "w:WM_WINDOWPOSCHANGED", "w:WM_SIZE"}},
        {"a frame change recomputes the frame with nothing moved", 0, 0, 0, 0,
         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED,
         {"w:WM_WINDOWPOSCHANGING", "w:WM_NCCALCSIZE", "w:WM_WINDOWPOSCHANGED"}},
        {"nothing to do still tells the window", 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER,
         {"w:WM_WINDOWPOSCHANGING", "w:WM_WINDOWPOSCHANGED"}},
    };
    HWND parent = spy.Create("parent", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    for (const auto& c : cases) {
        // A fresh window for each row, so no position or size carries over from the row before.
        HWND window = spy.Create("w", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 50, 50, parent);
        spy.Clear();
        // A null insert-after handle equals HWND_TOP, but it has no effect here because each row
        // sets SWP_NOZORDER.
        SetWindowPos(window, nullptr, c.x, c.y, c.cx, c.cy, c.flags);
        EXPECT_EQ(spy.Take(kGeometry), c.expected) << c.why;
        DestroyWindow(window);
    }
    DestroyWindow(parent);
}

TEST_F(MessageSequence, ShowWindowTellsTheWindowFirstOnlyWhenVisibilityChanges)
{
    // The parent has to be visible: IsWindowVisible is true for the child only if its ancestors
    // are visible too.
    HWND parent = spy.Create("parent", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    HWND child = spy.Create("child", WS_CHILD, 10, 10, 50, 50, parent);
    spy.Clear();
    // ShowWindow returns whether the window was visible before the call, not whether the call
    // worked. So the first show gives FALSE and the repeated one TRUE.
    EXPECT_FALSE(ShowWindow(child, SW_SHOW));
    EXPECT_EQ(spy.Take(kGeometry),
              (Sequence{"child:WM_SHOWWINDOW", "child:WM_WINDOWPOSCHANGING", "child:WM_WINDOWPOSCHANGED"}));
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_TRUE(ShowWindow(child, SW_SHOW));
    // Only WM_SHOWWINDOW is asked about here, so the repeated show is free to send position
    // messages or not.
    EXPECT_EQ(spy.Take({WM_SHOWWINDOW}), Sequence{});
    EXPECT_TRUE(ShowWindow(child, SW_HIDE));
    EXPECT_EQ(spy.Take(kGeometry),
              (Sequence{"child:WM_SHOWWINDOW", "child:WM_WINDOWPOSCHANGING", "child:WM_WINDOWPOSCHANGED"}));
    EXPECT_FALSE(IsWindowVisible(child));
    DestroyWindow(parent);
}

TEST_F(MessageSequence, DestroyGoesDownWithWmDestroyAndBackUpWithWmNcDestroy)
{
    HWND parent = spy.Create("parent", WS_POPUP, 0, 0, 200, 200);
    HWND child = spy.Create("child", WS_CHILD, 0, 0, 50, 50, parent);
    spy.Create("grandchild", WS_CHILD, 0, 0, 10, 10, child);
    spy.Clear();
    DestroyWindow(parent);
    // A window hears WM_DESTROY before its children do and WM_NCDESTROY after they are gone. A
    // parent can therefore still reach its children in WM_DESTROY, but no longer in WM_NCDESTROY.
    EXPECT_EQ(spy.Take({WM_DESTROY, WM_NCDESTROY}),
              (Sequence{"parent:WM_DESTROY", "child:WM_DESTROY", "grandchild:WM_DESTROY", "grandchild:WM_NCDESTROY",
                        "child:WM_NCDESTROY", "parent:WM_NCDESTROY"}));
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(MessageSequence, OwnedPopupsGoBeforeTheirOwner)
{
    HWND owner = spy.Create("owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200);
    // For a WS_POPUP window the parent argument names an owner. The popup is not inside that
    // window, which is why IsChild is false below although GetParent answers the owner.
    HWND popup = spy.Create("popup", WS_POPUP, 0, 0, 50, 50, owner);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
    EXPECT_EQ(GetParent(popup), owner);  // a popup answers its owner
    EXPECT_FALSE(IsChild(owner, popup));
    spy.Clear();
    DestroyWindow(owner);
    // Unlike a child, whose messages nest inside its parent's, the popup is finished completely
    // before the owner hears its first WM_DESTROY.
    EXPECT_EQ(spy.Take({WM_DESTROY, WM_NCDESTROY}),
              (Sequence{"popup:WM_DESTROY", "popup:WM_NCDESTROY", "owner:WM_DESTROY", "owner:WM_NCDESTROY"}));
}

TEST_F(MessageSequence, ShowingATopLevelWindowActivatesItAndGivesItFocus)
{
    HWND frame = spy.Create("frame", WS_OVERLAPPEDWINDOW, 0, 0, 200, 150);
    spy.Clear();
    ShowWindow(frame, SW_SHOW);
    // Activation is nested in the position change: the activation and focus messages come after
    // WM_WINDOWPOSCHANGING and before WM_WINDOWPOSCHANGED.
    EXPECT_EQ(spy.Take({WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS,
                        WM_WINDOWPOSCHANGED}),
              (Sequence{"frame:WM_SHOWWINDOW", "frame:WM_WINDOWPOSCHANGING", "frame:WM_ACTIVATEAPP",
                        "frame:WM_NCACTIVATE", "frame:WM_ACTIVATE", "frame:WM_SETFOCUS", "frame:WM_WINDOWPOSCHANGED"}));
    EXPECT_EQ(GetActiveWindow(), frame);
    EXPECT_EQ(GetFocus(), frame);
    DestroyWindow(frame);
    // The destroyed frame was the only window, so neither activation nor focus has anywhere to go.
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(MessageSequence, MaximiseFillsTheWorkAreaWithTheFrameOutsideAndRestoreComesBack)
{
    HWND frame = spy.Create("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 30, 200, 150);
    ShowWindow(frame, SW_MAXIMIZE);
    EXPECT_TRUE(IsZoomed(frame));
    RECT client, window;
    GetClientRect(frame, &client);
    GetWindowRect(frame, &window);
    // The 8-pixel sizing border hangs over the edge on each side. The window runs from -8 to 328,
    // 336 pixels wide, and taking off two borders leaves the client the full 320.
    EXPECT_EQ(window.left, -8);
    EXPECT_EQ(window.right, 320 + 8);
    EXPECT_EQ(client.right, 320);
    ShowWindow(frame, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(frame));
    GetWindowRect(frame, &window);
    // Back to the rectangle from before maximising: left 30 plus width 200 gives right 230.
    EXPECT_EQ(window.left, 30);
    EXPECT_EQ(window.right, 230);
    DestroyWindow(frame);
}

// A style pair and the client rectangle it must leave, in window coordinates with right and bottom
// exclusive. A 17-pixel scroll bar on the right, for example, gives a right edge of 183.
struct FrameCase {
    const char* why;
    DWORD style;
    DWORD exStyle;
    RECT client;  // for a 200 x 200 window
};

TEST_F(MessageSequence, DefaultFramesLeaveTheClientAreaTheStylesAskFor)
{
    const FrameCase cases[] = {
        {"no frame", WS_POPUP, 0, {0, 0, 200, 200}},
        {"thin border", WS_POPUP | WS_BORDER, 0, {1, 1, 199, 199}},
        {"dialog frame and caption", WS_POPUP | WS_CAPTION, 0, {3, 26, 197, 197}},
        {"sizing frame", WS_POPUP | WS_THICKFRAME, 0, {8, 8, 192, 192}},
        {"client edge", WS_POPUP, WS_EX_CLIENTEDGE, {2, 2, 198, 198}},
        {"scroll bars", WS_POPUP | WS_VSCROLL | WS_HSCROLL, 0, {0, 0, 183, 183}},
        {"left scroll bar", WS_POPUP | WS_VSCROLL, WS_EX_LEFTSCROLLBAR, {17, 0, 200, 200}},
        {"static edge", WS_POPUP, WS_EX_STATICEDGE, {1, 1, 199, 199}},
    };
    for (const auto& c : cases) {
        HWND window = spy.Create("w", c.style, 0, 0, 200, 200, nullptr, c.exStyle);
        RECT client;
        GetClientRect(window, &client);
        // The window sits at 0, 0, so the client origin on screen equals the thickness of the
        // frame at the left and top. For the captioned row that is 3, 26 with a client of 194 x
        // 171.
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        EXPECT_EQ(origin.x, c.client.left) << c.why;
        EXPECT_EQ(origin.y, c.client.top) << c.why;
        EXPECT_EQ(client.right, c.client.right - c.client.left) << c.why;
        EXPECT_EQ(client.bottom, c.client.bottom - c.client.top) << c.why;
        // Now the way back: growing the client rectangle by the frame must give the window again,
        // so {3, 26, 197, 197} has to return to left 0 and bottom 200.
        RECT adjusted = c.client;
        // AdjustWindowRectEx makes no room for scroll bars, so their style bits are masked out and
        // the rows that have them skip the comparison.
        AdjustWindowRectEx(&adjusted, c.style & ~(WS_VSCROLL | WS_HSCROLL), FALSE, c.exStyle);
        if (!(c.style & (WS_VSCROLL | WS_HSCROLL))) {
            EXPECT_EQ(adjusted.left, 0) << c.why;
            EXPECT_EQ(adjusted.bottom, 200) << c.why;
        }
        DestroyWindow(window);
    }
}

struct HitCase {
    const char* why;
    POINT point;  // window coordinates of a 300 x 150 overlapped window at 0, 0
    LRESULT hit;
};

TEST_F(MessageSequence, DefaultHitTestMapsTheFrame)
{
    // The corner point 298, 148 lies in the last 8 columns (292 to 299) and the last 8 rows (142
    // to 149), so both edges claim it and the answer is the corner code.
    const HitCase cases[] = {
        {"client", {100, 100}, HTCLIENT},         {"caption", {100, 15}, HTCAPTION},
        {"close button", {280, 15}, HTCLOSE},     {"maximise button", {240, 15}, HTMAXBUTTON},
        {"minimise button", {200, 15}, HTMINBUTTON}, {"system menu", {12, 15}, HTSYSMENU},
        {"left border", {2, 80}, HTLEFT},         {"bottom-right corner", {298, 148}, HTBOTTOMRIGHT},
        {"top border", {150, 2}, HTTOP},          {"outside", {350, 10}, HTNOWHERE},
    };
    HWND frame = spy.Create("frame", WS_OVERLAPPEDWINDOW, 0, 0, 300, 150);
    // WM_NCHITTEST takes screen coordinates. The table's window coordinates can be passed
    // unchanged only because the frame is at 0, 0.
    for (const auto& c : cases)
        EXPECT_EQ(SendMessageA(frame, WM_NCHITTEST, 0, MAKELPARAM(c.point.x, c.point.y)), c.hit) << c.why;
    DestroyWindow(frame);
}

TEST_F(MessageSequence, ChildrenKeepCreationOrderAsZOrderAndMapCoordinatesThroughParents)
{
    HWND parent = spy.Create("parent", WS_POPUP | WS_BORDER, 100, 50, 200, 200);
    HWND first = spy.Create("first", WS_CHILD, 10, 20, 50, 50, parent);
    HWND second = spy.Create("second", WS_CHILD, 30, 40, 50, 50, parent);
    // GW_CHILD gives the child at the top of the Z order. A new child goes below its siblings, so
    // the first one made stays in front.
    EXPECT_EQ(GetWindow(parent, GW_CHILD), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDPREV), first);
    // SWP_NOZORDER is left out on purpose here: the reordering is the whole effect of the call.
    SetWindowPos(second, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(parent, GW_CHILD), second);
    POINT p{0, 0};
    ClientToScreen(first, &p);
    // The parent's position, its 1-pixel border and the child's offset add up to 111, 71.
    EXPECT_EQ(p.x, 100 + 1 + 10);
    EXPECT_EQ(p.y, 50 + 1 + 20);
    POINT q{5, 5};
    MapWindowPoints(first, second, &q, 1);
    // The second child starts 20 pixels right of and below the first, so 5, 5 becomes -15, -15.
    // The parent's own position cancels out.
    EXPECT_EQ(q.x, 5 - 20);
    EXPECT_EQ(q.y, 5 - 20);
    EXPECT_EQ(GetAncestor(first, GA_ROOT), parent);
    EXPECT_TRUE(IsChild(parent, first));
    DestroyWindow(parent);
}

TEST_F(MessageSequence, StaleHandlesAreRefusedAfterDestruction)
{
    HWND window = spy.Create("w", WS_POPUP, 0, 0, 10, 10);
    DestroyWindow(window);
    // Made straight after the destruction: if the new window were given the old handle value, the
    // IsWindow check on the stale handle would fail.
    HWND next = spy.Create("next", WS_POPUP, 0, 0, 10, 10);
    EXPECT_FALSE(IsWindow(window));
    RECT r;
    EXPECT_FALSE(GetWindowRect(window, &r));
    EXPECT_FALSE(SetWindowPos(window, nullptr, 0, 0, 1, 1, SWP_NOZORDER));
    EXPECT_TRUE(IsWindow(next));
    DestroyWindow(next);
}

namespace {

// Hook and window procedures are plain functions without a context argument, so their state is
// global. A null g_created means the hook is still waiting for its window.
HWND g_created = nullptr;
WNDPROC g_original = nullptr;
int g_subclassed = 0;

LRESULT CALLBACK Subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ++g_subclassed;
    // The previous procedure has to be called through CallWindowProcA, because the value
    // SetWindowLongPtrA returned may be a handle and not a callable address.
    return CallWindowProcA(g_original, window, message, wParam, lParam);
}

// What a class library's creation hook does: subclass the window before its first message.
LRESULT CALLBACK CreationHook(int code, WPARAM wParam, LPARAM lParam)
{
    // Only the first window is taken. A second one would overwrite g_original while the first
    // window still forwards its messages through it.
    if (code == HCBT_CREATEWND && !g_created) {
        g_created = reinterpret_cast<HWND>(wParam);
        g_original = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(g_created, GWLP_WNDPROC, LONG_PTR(&Subclass)));
    }
    // Passing the call on normally yields 0, which lets the creation continue.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A nonzero answer to HCBT_CREATEWND makes the system abandon the window, and the creating call
// returns null.
LRESULT CALLBACK RefuseCreation(int code, WPARAM, LPARAM)
{
    return code == HCBT_CREATEWND ? 1 : 0;
}

}  // namespace

TEST_F(MessageSequence, CreationHookSubclassesBeforeTheFirstMessageOrRefusesTheWindow)
{
    g_created = nullptr;  // the hook takes the first window made while it is set
    g_subclassed = 0;
    HHOOK hook = SetWindowsHookExA(WH_CBT, &CreationHook, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    HWND window = spy.Create("hooked", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    // The hook is needed only during creation. The subclass stays, because it is stored in the
    // window itself.
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(window, g_created);
    // Every message the spy saw went through the subclass first, WM_GETMINMAXINFO included.
    EXPECT_EQ(g_subclassed, int(spy.Take().size()));
    DestroyWindow(window);
    // Drops the messages of the destruction above, which would otherwise spoil the empty list
    // expected below.
    spy.Clear();
    hook = SetWindowsHookExA(WH_CBT, &RefuseCreation, nullptr, 0);
    EXPECT_EQ(spy.Create("refused", WS_POPUP, 0, 0, 10, 10), nullptr);
    EXPECT_EQ(spy.Take(), Sequence{}) << "a refused window hears nothing";
    UnhookWindowsHookEx(hook);
}

TEST_F(MessageSequence, PropertiesAndRegisteredMessagesIgnoreCase)
{
    HWND window = spy.Create("w", WS_POPUP, 0, 0, 10, 10);
    int value = 7;
    EXPECT_TRUE(SetPropA(window, "Marlevo.Data", &value));
    // A property holds just the pointer value: the window neither copies nor frees the local
    // variable behind it.
    EXPECT_EQ(GetPropA(window, "MARLEVO.DATA"), &value);
    EXPECT_EQ(RemovePropA(window, "marlevo.data"), &value);
    EXPECT_EQ(GetPropA(window, "Marlevo.Data"), nullptr);
    const UINT message = RegisterWindowMessageA("MarlevoTaskbarCreated");
    // Registered messages are numbered from 0xC000 to 0xFFFF, apart from the system, WM_USER and
    // WM_APP ranges.
    EXPECT_GE(message, 0xC000u);
    EXPECT_EQ(RegisterWindowMessageA("marlevotaskbarcreated"), message);
    EXPECT_NE(RegisterWindowMessageA("MarlevoOther"), message);
    DestroyWindow(window);
}
