// Frames as X windows: which are managed, what the window manager is told,
// and what the X side does to them coming back as the layer's own calls.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <string>
#include <vector>

#include <windows.h>

#include "XvfbServer.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/x11/WindowHints.h"
#include "platform/x11/X11Display.h"

using marlevo::testing::PumpUntil;
using marlevo::testing::XvfbServer;
using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;

namespace {

constexpr COLORREF kGreen = 0x0000FF00;

// Reads a property of 32-bit items. Xlib hands these over as C longs even where a long has 64
// bits, hence the cast to long. A property that is absent or has another format gives an empty
// vector, which the callers' size and value checks then catch.
std::vector<long> LongsOf(Display* display, Window window, const char* name)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4096, False, AnyPropertyType, &type,
                           &format, &count, &remaining, &data) == Success &&
        data && format == 32)
        values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
    // Xlib allocated the buffer, and it can be there even when the format did not match, so it is
    // freed apart from the check above.
    if (data)
        XFree(data);
    return values;
}

// Reads a property of 8-bit items as raw bytes, with no conversion and no look at the type. The
// length counts four-byte units, so up to 4096 bytes are read.
std::string TextOf(Display* display, Window window, const char* name)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, AnyPropertyType, &type,
                           &format, &count, &remaining, &data) == Success &&
        data && format == 8)
        text.assign(reinterpret_cast<char*>(data), count);
    if (data)
        XFree(data);
    return text;
}

// Also false when the attributes cannot be read, so callers first check that they have an X
// window.
bool OverrideRedirect(Display* display, Window window)
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) && attributes.override_redirect;
}

// A desktop under a private X server, the X display started on it.
class X11Frames : public ::testing::Test {
protected:
    // A skip here keeps the test body from running, but TearDown still runs, and then stops a
    // display that was never started.
    void SetUp() override
    {
        if (!m_server.problem().empty())
            GTEST_SKIP() << m_server.problem();
        ASSERT_TRUE(marlevo::x11::StartX11Display(m_server.name().c_str()));
        m_spy.SetHandler(marlevo::testing::PaintHandler(
            [](HWND, HDC dc, const RECT& client) { marlevo::testing::FillWith(dc, client, kGreen); }));
    }
    void TearDown() override
    {
        // A test may have destroyed a window itself, and destroying an owner takes its owned
        // windows along, so each handle is checked first.
        for (HWND window : m_windows)
            if (IsWindow(window))
                DestroyWindow(window);
        PumpUntilIdle();
        marlevo::x11::StopX11Display();
    }
    // Takes screen edges, not a size. The window is remembered for TearDown, and the pumping lets
    // its showing and first paint finish before the test goes on.
    HWND Make(const char* name, DWORD style, DWORD exStyle, RECT rect, HWND owner = nullptr)
    {
        HWND window = m_spy.Create(name, style, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                                   owner, exStyle);
        m_windows.push_back(window);
        ShowWindow(window, SW_SHOW);
        PumpUntilIdle();
        return window;
    }
    // The X window of a layer window, once the display made it.
    Window XOf(HWND window)
    {
        // The X window appears some time after the layer's window, so every try flushes the
        // display and asks again. The result is 0 if the wait ends without one, which callers rule
        // out with ASSERT_NE.
        Window made = 0;
        PumpUntil([&] {
            marlevo::x11::FlushX11Display();
            made = Window(marlevo::x11::X11WindowOf(window));
            return made != 0;
        });
        return made;
    }

    // Members are destroyed in reverse order, so the server outlives the desktop and the spy.
    XvfbServer m_server{320, 240};
    HeadlessDesktop m_desktop{320, 240};
    MessageSpy m_spy;
    std::vector<HWND> m_windows;
};

}  // namespace

TEST(FrameKinds, FramesAndCaptionedWindowsAreManagedPlainPopupsAreNot)
{
    using marlevo::x11::ClassifyFrame;
    // Each row gives the styles and whether there is an owner, then the expected answers.
    // WS_CAPTION is WS_BORDER together with another bit, so a test for a caption has to compare
    // both bits, or the menu row with its plain border would count as captioned. The two rows with
    // WS_THICKFRAME and no caption differ in the tool window style: only the one without it is
    // managed.
    struct Case {
        DWORD style, exStyle;
        bool owned, managed, utility, dialog;
    } cases[] = {
        {WS_OVERLAPPEDWINDOW, 0, false, true, false, false},
        {WS_POPUP | WS_THICKFRAME | WS_SYSMENU, 0, false, true, false, false},  // draws its own caption
        {WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, true, true, false, true},      // a dialog
        {WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, true, true, true, false},    // a floating tool window
        {WS_POPUP | WS_BORDER, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, true, false, false, false},  // a menu
        {WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, false, false, false, false},             // a tooltip
        {WS_POPUP | WS_THICKFRAME, WS_EX_TOOLWINDOW, true, false, false, false},  // a sizeable drop-down
    };
    for (const Case& c : cases) {
        const auto kind = ClassifyFrame(c.style, c.exStyle, c.owned);
        // The styles are printed in hex to tell which row failed.
        EXPECT_EQ(kind.managed, c.managed) << std::hex << c.style << " " << c.exStyle;
        EXPECT_EQ(kind.utility, c.utility) << std::hex << c.style << " " << c.exStyle;
        EXPECT_EQ(kind.dialog, c.dialog) << std::hex << c.style << " " << c.exStyle;
    }
}

TEST_F(X11Frames, ManagedFramesCarryTheirHintsAndPopupsAreOverrideRedirect)
{
    HWND frame = Make("Main frame", WS_OVERLAPPEDWINDOW, 0, RECT{10, 10, 210, 160});
    HWND dialog = Make("Dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, RECT{40, 40, 160, 120}, frame);
    HWND menu = Make("menu", WS_POPUP | WS_BORDER, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, RECT{60, 30, 120, 90}, frame);
    Display* x = m_server.display();
    const Window xFrame = XOf(frame), xDialog = XOf(dialog), xMenu = XOf(menu);
    ASSERT_NE(xFrame, 0u);
    ASSERT_NE(xDialog, 0u);
    ASSERT_NE(xMenu, 0u);
    EXPECT_FALSE(OverrideRedirect(x, xFrame));
    EXPECT_FALSE(OverrideRedirect(x, xDialog));
    // Override-redirect keeps a window manager from placing or framing the menu, so it appears
    // exactly where the layer put it.
    EXPECT_TRUE(OverrideRedirect(x, xMenu));
    // No decoration from the window manager: the layer draws the caption.
    const auto motif = LongsOf(x, xFrame, "_MOTIF_WM_HINTS");
    // The property has five fields: flags, functions, decorations, input mode and status. Flag bit
    // 2 says that the decorations field counts, and 0 in that field asks for none. Without the
    // flag the 0 would be ignored.
    ASSERT_EQ(motif.size(), 5u);
    EXPECT_EQ(motif[0] & 2, 2);
    EXPECT_EQ(motif[2], 0);
    const auto protocols = LongsOf(x, xFrame, "WM_PROTOCOLS");
    // The whole list is compared, so announcing a further protocol fails here too.
    EXPECT_EQ(protocols, std::vector<long>{long(XInternAtom(x, "WM_DELETE_WINDOW", False))});
    EXPECT_EQ(TextOf(x, xFrame, "_NET_WM_NAME"), "Main frame");
    EXPECT_EQ(LongsOf(x, xFrame, "_NET_WM_WINDOW_TYPE"),
              std::vector<long>{long(XInternAtom(x, "_NET_WM_WINDOW_TYPE_NORMAL", False))});
    EXPECT_EQ(LongsOf(x, xDialog, "_NET_WM_WINDOW_TYPE"),
              std::vector<long>{long(XInternAtom(x, "_NET_WM_WINDOW_TYPE_DIALOG", False))});
    Window transientFor = 0;
    // The dialog's owner in the layer has to turn up as the X window it is transient for, which
    // lets a window manager keep it above the frame.
    ASSERT_TRUE(XGetTransientForHint(x, xDialog, &transientFor));
    EXPECT_EQ(transientFor, xFrame);
    // A new caption reaches the window manager.
    SetWindowTextA(frame, "Renamed \xC3\xA9");
    PumpUntilIdle();
    // The two bytes after the space are one UTF-8 character and have to arrive unchanged. The
    // property is written some time after the call, hence the polling.
    EXPECT_TRUE(PumpUntil([&] {
        marlevo::x11::FlushX11Display();
        return TextOf(x, xFrame, "_NET_WM_NAME") == "Renamed \xC3\xA9";
    }));
}

TEST_F(X11Frames, CloseRequestOfTheDesktopBecomesTheCloseCommand)
{
    HWND frame = Make("frame", WS_OVERLAPPEDWINDOW, 0, RECT{10, 10, 210, 160});
    const Window xFrame = XOf(frame);
    ASSERT_NE(xFrame, 0u);
    Display* x = m_server.display();
    XEvent message{};
    // Built as a window manager builds it: the message type is WM_PROTOCOLS, the first item names
    // the protocol and the second is a timestamp.
    message.xclient.type = ClientMessage;
    message.xclient.window = xFrame;
    message.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = long(XInternAtom(x, "WM_DELETE_WINDOW", False));
    message.xclient.data.l[1] = CurrentTime;
    m_spy.Clear();
    // With an empty event mask the server sends the event to the client that created the window,
    // whatever events that client selected.
    XSendEvent(x, xFrame, False, NoEventMask, &message);
    XFlush(x);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(frame); }));
    const auto seen = m_spy.Take({WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY});
    // The order shows that the request enters as a system command, so a program that handles or
    // refuses closing there sees it as well.
    EXPECT_EQ(seen, (std::vector<std::string>{"frame:WM_SYSCOMMAND", "frame:WM_CLOSE", "frame:WM_DESTROY"}));
    // Its X window goes with it.
    EXPECT_TRUE(PumpUntil([&] {
        marlevo::x11::FlushX11Display();
        return marlevo::x11::X11WindowOf(frame) == 0;
    }));
}

TEST_F(X11Frames, MovesAndResizesOnTheXSideBecomeTheWindowsPosition)
{
    HWND frame = Make("frame", WS_OVERLAPPEDWINDOW, 0, RECT{10, 10, 210, 160});
    const Window xFrame = XOf(frame);
    ASSERT_NE(xFrame, 0u);
    Display* x = m_server.display();
    m_spy.Clear();
    // Position and size become edges in the check below: 50 + 180 = 230 and 60 + 120 = 180.
    XMoveResizeWindow(x, xFrame, 50, 60, 180, 120);
    XFlush(x);
    RECT rect{};
    // Waits for WM_SIZE as well as for the rectangle, so the counts below do not depend on which
    // came first.
    EXPECT_TRUE(PumpUntil([&] {
        GetWindowRect(frame, &rect);
        return rect.left == 50 && rect.top == 60 && rect.right == 230 && rect.bottom == 180 &&
               m_spy.Count("frame", WM_SIZE) > 0;
    })) << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
    EXPECT_GT(m_spy.Count("frame", WM_WINDOWPOSCHANGED), 0);
    EXPECT_GT(m_spy.Count("frame", WM_SIZE), 0);
    // The X window stays where the X side put it, and shows the repainted frame there.
    ASSERT_TRUE(marlevo::x11::FlushX11Display());
    PumpUntilIdle();
    // The second flush sends whatever the pumping produced. If the layer answered the move with a
    // position of its own, the attributes read next would show it.
    ASSERT_TRUE(marlevo::x11::FlushX11Display());
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(x, xFrame, &attributes));
    EXPECT_EQ(attributes.x, 50);
    EXPECT_EQ(attributes.y, 60);
    EXPECT_EQ(attributes.width, 180);
    EXPECT_EQ(attributes.height, 120);
    RECT client;
    GetClientRect(frame, &client);
    // Taken from the new client size, two pixels in from its lower right corner, then turned into
    // screen coordinates for the server's pixel.
    POINT inside{client.right - 2, client.bottom - 2};
    ClientToScreen(frame, &inside);
    EXPECT_EQ(m_server.Pixel(inside.x, inside.y), kGreen);
}

// Two changes made on the X side in one go reach the presenter together: each
// is taken as the server reported it, so the window never gets the first
// one's size at the second one's position (a place it never had, which a
// step of the program reading its size in between could keep).
TEST_F(X11Frames, TwoChangesOnTheXSideInOneGoAreTakenAsTheyCame)
{
    HWND frame = Make("frame", WS_OVERLAPPEDWINDOW, 0, RECT{10, 10, 210, 160});
    const Window xFrame = XOf(frame);
    ASSERT_NE(xFrame, 0u);
    std::vector<RECT> places;
    // Notes the rectangle the window has at each position change, so a short-lived wrong one is
    // caught even though the final one is right.
    m_spy.SetHandler([&](HWND window, UINT message, WPARAM, LPARAM, LRESULT&) {
        RECT rect{};
        if (window == frame && message == WM_WINDOWPOSCHANGED && GetWindowRect(window, &rect))
            places.push_back(rect);
        return false;
    });
    Display* x = m_server.display();
    // Nothing is flushed between the two requests, so they leave together. The first gives 10,10
    // to 200,160 and the second 50,60 to 230,180. Mixing them would give 50,60 to 240,210, which
    // the loop below rejects.
    XResizeWindow(x, xFrame, 190, 150);
    XMoveResizeWindow(x, xFrame, 50, 60, 180, 120);
    XFlush(x);
    RECT rect{};
    EXPECT_TRUE(PumpUntil([&] {
        GetWindowRect(frame, &rect);
        return rect.left == 50 && rect.top == 60 && rect.right == 230 && rect.bottom == 180;
    })) << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
    // Only wrong places fail. The first change need not have been seen on its own.
    for (const RECT& place : places) {
        const bool resized = place.left == 10 && place.top == 10 && place.right == 200 && place.bottom == 160;
        const bool moved = place.left == 50 && place.top == 60 && place.right == 230 && place.bottom == 180;
        EXPECT_TRUE(resized || moved) << place.left << "," << place.top << "," << place.right << "," << place.bottom;
    }
    // The handler refers to locals of this test, and TearDown still sends messages to the frame
    // when it destroys it.
    m_spy.SetHandler(nullptr);  // the windows outlive this body
}

TEST_F(X11Frames, FocusGivenOnTheXSideActivatesAndFocusLeavingDeactivates)
{
    HWND first = Make("first", WS_OVERLAPPEDWINDOW, 0, RECT{10, 10, 150, 110});
    HWND second = Make("second", WS_OVERLAPPEDWINDOW, 0, RECT{160, 10, 300, 110});
    const Window xFirst = XOf(first), xSecond = XOf(second);
    ASSERT_NE(xFirst, 0u);
    ASSERT_NE(xSecond, 0u);
    Display* x = m_server.display();
    // The layer activated the second one last: the X focus follows it.
    EXPECT_TRUE(PumpUntil([&] {
        marlevo::x11::FlushX11Display();
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(x, &focus, &revert);
        return focus == xSecond;
    }));
    // Drops the activations from creating the windows, so the WM_ACTIVATE counted below comes from
    // the focus change.
    m_spy.Clear();
    XSetInputFocus(x, xFirst, RevertToParent, CurrentTime);
    XFlush(x);
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == first && m_spy.Count("first", WM_ACTIVATE) > 0; }));
    // Focus to another program's window: nothing of ours stays active.
    Window other = XCreateSimpleWindow(x, DefaultRootWindow(x), 200, 150, 50, 50, 0, 0, 0);
    XMapWindow(x, other);
    // The server refuses the focus to a window that is not viewable, so the mapping is completed
    // first.
    XSync(x, False);
    XSetInputFocus(x, other, RevertToParent, CurrentTime);
    XFlush(x);
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == nullptr; })) << GetActiveWindow() << " " << first << " " << second;
    XDestroyWindow(x, other);
    XSync(x, False);
}

TEST_F(X11Frames, ExposedPartsAreShownAgainFromTheSurface)
{
    // Without a border the whole X window is green client area, and screen point 60,60 lies 30,30
    // inside it.
    HWND frame = Make("frame", WS_POPUP, 0, RECT{30, 30, 130, 110});
    const Window xFrame = XOf(frame);
    ASSERT_NE(xFrame, 0u);
    Display* x = m_server.display();
    ASSERT_TRUE(marlevo::x11::FlushX11Display());
    ASSERT_EQ(m_server.Pixel(60, 60), kGreen);
    // Another client scribbles over the window, then the server reports the area lost.
    GC gc = XCreateGC(x, xFrame, 0, nullptr);
    XSetForeground(x, gc, BlackPixel(x, DefaultScreen(x)));
    XFillRectangle(x, xFrame, gc, 0, 0, 100, 80);
    XFreeGC(x, gc);
    XSync(x, False);
    // Proves that the damage is really on the screen. Otherwise the green found later would show
    // nothing.
    ASSERT_EQ(m_server.Pixel(60, 60), RGB(0, 0, 0));
    m_spy.Clear();
    // Zero width and height reach to the window's edges, and the last argument asks the server for
    // Expose events, which are what makes the display send the pixels again.
    XClearArea(x, xFrame, 0, 0, 0, 0, True);
    XFlush(x);
    EXPECT_TRUE(PumpUntil([&] {
        marlevo::x11::FlushX11Display();
        return m_server.Pixel(60, 60) == kGreen;
    }));
    // The surface kept the pixels: the window is not asked to paint again.
    EXPECT_EQ(m_spy.Count("frame", WM_PAINT), 0);
}

TEST_F(X11Frames, IconifiedOnTheXSideTheFrameIsMinimisedAndMappedAgainRestored)
{
    HWND frame = Make("frame", WS_OVERLAPPEDWINDOW, 0, RECT{10, 10, 210, 160});
    const Window xFrame = XOf(frame);
    ASSERT_NE(xFrame, 0u);
    Display* x = m_server.display();
    const Atom wmState = XInternAtom(x, "WM_STATE", False);
    // What a window manager does to iconify: WM_STATE Iconic, then unmap.
    const long iconic[2] = {IconicState, None};
    // The property is its own type and holds the state and an icon window. It is written before
    // the unmap, and the server handles one client's requests in order, so whoever sees the unmap
    // can already read Iconic and tell it from a withdrawn window.
    XChangeProperty(x, xFrame, wmState, wmState, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(iconic),
                    2);
    XUnmapWindow(x, xFrame);
    XFlush(x);
    m_spy.Clear();
    EXPECT_TRUE(PumpUntil([&] { return IsIconic(frame) != FALSE; }));
    // The minimising comes in as a system command, not as a silent change of state.
    EXPECT_GT(m_spy.Count("frame", WM_SYSCOMMAND), 0);
    // Brought back: WM_STATE Normal, mapped again.
    const long normal[2] = {NormalState, None};
    // Again the state is written first, so it already reads Normal when the window is mapped.
    XChangeProperty(x, xFrame, wmState, wmState, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(normal),
                    2);
    XMapWindow(x, xFrame);
    XFlush(x);
    EXPECT_TRUE(PumpUntil([&] { return !IsIconic(frame) && IsWindowVisible(frame); }));
    // The X window stays shown (the display does not undo what the X side did).
    EXPECT_TRUE(PumpUntil([&] {
        // Flushing on every try gives the display its chance to act on an outdated state and unmap
        // the window again.
        marlevo::x11::FlushX11Display();
        XWindowAttributes attributes{};
        return XGetWindowAttributes(x, xFrame, &attributes) && attributes.map_state == IsViewable;
    }));
}

TEST_F(X11Frames, MinimisedByTheLayerTheXWindowGoesAndComesBackRestored)
{
    HWND frame = Make("frame", WS_OVERLAPPEDWINDOW, 0, RECT{10, 10, 210, 160});
    const Window xFrame = XOf(frame);
    ASSERT_NE(xFrame, 0u);
    Display* x = m_server.display();
    // ShowWindow changes only the layer's state, so the display is flushed before the server is
    // asked. IsViewable means that the window and all its ancestors are mapped.
    auto viewable = [&] {
        marlevo::x11::FlushX11Display();
        XWindowAttributes attributes{};
        return XGetWindowAttributes(x, xFrame, &attributes) && attributes.map_state == IsViewable;
    };
    ShowWindow(frame, SW_MINIMIZE);
    EXPECT_TRUE(PumpUntil([&] { return !viewable(); }));
    ShowWindow(frame, SW_RESTORE);
    EXPECT_TRUE(PumpUntil(viewable));
    // Our own unmap and map were not taken for the desktop's: the frame stays restored.
    EXPECT_FALSE(IsIconic(frame));
}

TEST_F(X11Frames, TheClassIconIsTheFramesIconOnTheDesktop)
{
    constexpr int kSide = 16;
    uint32_t* pixels = nullptr;
    HBITMAP colour = marlevo::testing::MakeArgbDib(kSide, kSide, pixels);
    std::fill_n(pixels, kSide * kSide, 0x80FF0000u);  // half-transparent red, straight alpha
    HBITMAP mask = CreateBitmap(kSide, kSide, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so the originals can go at once.
    DeleteObject(colour);
    DeleteObject(mask);
    ASSERT_TRUE(icon);
    WNDCLASSA windowClass{};
    // The class uses the spy's window procedure, so that the spy can create windows of it.
    windowClass.lpfnWndProc = MessageSpy::Procedure;
    windowClass.hIcon = icon;
    windowClass.lpszClassName = "MarlevoIconFrame";
    ASSERT_TRUE(RegisterClassA(&windowClass));
    // Make cannot name a class, so the window is created directly and added to the list by hand.
    // TearDown then destroys it even if an assertion ends the test early.
    HWND frame = m_spy.Create("frame", WS_OVERLAPPEDWINDOW, 10, 10, 200, 150, nullptr, 0, "MarlevoIconFrame");
    m_windows.push_back(frame);
    ShowWindow(frame, SW_SHOW);
    const Window xFrame = XOf(frame);
    ASSERT_NE(xFrame, 0u);
    const auto items = LongsOf(m_server.display(), xFrame, "_NET_WM_ICON");
    // The property holds width, height and then one item per pixel, row by row: 2 + 16 * 16 = 258
    // items.
    ASSERT_EQ(items.size(), size_t(2 + kSide * kSide));
    EXPECT_EQ(items[0], kSide);
    EXPECT_EQ(items[1], kSide);
    // Item 2 + 5 * 16 + 5 = 87 is the pixel at 5,5. Its alpha has to stay straight: premultiplied,
    // the red would have dropped from FF to 80. The cast keeps the low 32 bits, as a long may be
    // wider.
    EXPECT_EQ(uint32_t(items[2 + 5 * kSide + 5]), 0x80FF0000u);
    // A class cannot be unregistered while it has windows, and the icon must outlast the class
    // that refers to it, hence this order.
    DestroyWindow(frame);
    UnregisterClassA("MarlevoIconFrame", nullptr);
    DestroyIcon(icon);
}
