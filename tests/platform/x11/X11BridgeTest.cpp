// What the X display joins to the X server besides pictures: keys, the
// clipboard, the cursor, the monitors and the DPI.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xrandr.h>
#include <X11/keysym.h>

#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include "XvfbServer.h"
#include "platform/display/Screen.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/x11/X11Display.h"

using marlevo::testing::PumpUntil;
using marlevo::testing::XvfbServer;
using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;

namespace {

// Runs the X display against a private X server and checks each exchange from the far side,
// through the server's own connection or a command-line clipboard client. Tests call Start
// themselves, so they can prepare the server before the display connects. Those that need a window
// then call ShowFrame, whose messages the spy records. Because the two sides are separate clients,
// requests are flushed and results are polled for while messages are pumped.
class X11Bridge : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip here leaves out the test body, but TearDown still runs; that is why it checks the
        // frame and m_started before undoing anything.
        if (!m_server.problem().empty())
            GTEST_SKIP() << m_server.problem();
    }
    void Start()
    {
        ASSERT_TRUE(marlevo::x11::StartX11Display(m_server.name().c_str()));
        m_started = true;
    }
    void TearDown() override
    {
        // The frame goes first and its messages are pumped while the display still runs; the
        // display is stopped after that.
        if (m_frame && IsWindow(m_frame))
            DestroyWindow(m_frame);
        PumpUntilIdle();
        if (m_started)
            marlevo::x11::StopX11Display();
        // The process's clipboard outlives the test: leave it empty.
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            CloseClipboard();
        }
    }
    HWND ShowFrame()
    {
        m_frame = m_spy.Create("frame", WS_POPUP | WS_BORDER, 20, 20, 120, 100);
        ShowWindow(m_frame, SW_SHOW);
        // Key messages go to the window with the focus, so without this the spy would see none of
        // the keys.
        SetFocus(m_frame);
        PumpUntilIdle();
        marlevo::x11::FlushX11Display();
        return m_frame;
    }
    void Key(KeySym symbol, bool down)
    {
        Display* x = m_server.display();
        // A keycode names a key and not a character, so the symbol's shift level is lost here.
        // Tests that want a shifted character press Shift_L themselves.
        XTestFakeKeyEvent(x, XKeysymToKeycode(x, symbol), down ? True : False, CurrentTime);
        XFlush(x);
    }

    // Members are destroyed in reverse order, so the server outlives the desktop and the spy.
    XvfbServer m_server{320, 240};
    HeadlessDesktop m_desktop{320, 240};
    MessageSpy m_spy;
    HWND m_frame = nullptr;
    bool m_started = false;
};

// Returns the text as UTF-8, reading any format other than CF_TEXT as UTF-16. The bracketed
// strings keep a clipboard that would not open apart from one without data, so a failed comparison
// shows which it was.
std::string ClipboardText(UINT format)
{
    std::string text;
    if (!OpenClipboard(nullptr))
        return "<not opened>";
    if (HANDLE data = GetClipboardData(format)) {
        const void* bytes = GlobalLock(data);
        if (format == CF_TEXT) {
            text = static_cast<const char*>(bytes);
        } else {
            const WCHAR* wide = static_cast<const WCHAR*>(bytes);
            // With length -1 the count includes the final zero: "from X" plus a space and a
            // three-byte check mark is 10 bytes, so count is 11 and the string gets 10. The second
            // call puts its zero on the string's own terminator. A failed conversion gives 0,
            // which max keeps from becoming a huge length.
            const int count = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
            text.assign(size_t(std::max(count - 1, 0)), '\0');
            WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), count, nullptr, nullptr);
        }
        GlobalUnlock(data);
    } else {
        text = "<none>";
    }
    CloseClipboard();
    return text;
}

void SetClipboardText(const std::string& text)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // CF_TEXT ends at a zero byte, so the terminator is allocated and copied too. The clipboard
    // owns the block once SetClipboardData has taken it, which is why it is not freed here.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    std::memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    SetClipboardData(CF_TEXT, memory);
    CloseClipboard();
}

}  // namespace

TEST_F(X11Bridge, XKeysBecomeKeyMessagesAndTranslatedCharacters)
{
    Start();
    ShowFrame();
    m_spy.Clear();
    Key(XK_Shift_L, true);
    Key(XK_a, true);
    Key(XK_a, false);
    Key(XK_Shift_L, false);
    Key(XK_1, true);
    Key(XK_1, false);
    Key(XK_F5, true);
    Key(XK_F5, false);
    // Four keys are released: a, Shift, 1 and F5. Shift and F5 make no WM_CHAR, so four downs,
    // four ups and two characters give the ten entries expected below.
    EXPECT_TRUE(PumpUntil([&] { return m_spy.Count("frame", WM_KEYUP) >= 4; }));
    EXPECT_EQ(m_spy.Take({WM_KEYDOWN, WM_CHAR, WM_KEYUP}),
              (std::vector<std::string>{"frame:WM_KEYDOWN", "frame:WM_KEYDOWN", "frame:WM_CHAR", "frame:WM_KEYUP",
                                        "frame:WM_KEYUP", "frame:WM_KEYDOWN", "frame:WM_CHAR", "frame:WM_KEYUP",
                                        "frame:WM_KEYDOWN", "frame:WM_KEYUP"}));
}

TEST_F(X11Bridge, TheCharactersTypedAreTheUsLayoutsOnes)
{
    Start();
    ShowFrame();
    std::u16string typed;
    m_spy.SetHandler([&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT&) {
        if (message == WM_CHAR)
            typed += char16_t(wParam);
        return false;
    });
    // These six are typed without Shift and give "hi ;/[". The two after them are held under
    // Shift, where the layout matters: a UK keyboard would swap the @ and the double quote.
    const KeySym keys[] = {XK_h, XK_i, XK_space, XK_semicolon, XK_slash, XK_bracketleft};
    for (KeySym key : keys) {
        Key(key, true);
        Key(key, false);
    }
    Key(XK_Shift_L, true);
    Key(XK_2, true);
    Key(XK_2, false);
    Key(XK_apostrophe, true);
    Key(XK_apostrophe, false);
    Key(XK_Shift_L, false);
    EXPECT_TRUE(PumpUntil([&] { return typed.size() >= 8; }));
    EXPECT_EQ(typed, u"hi ;/[@\"");
}

TEST_F(X11Bridge, ClipboardTextIsServedToOtherXClients)
{
    Start();
    ShowFrame();
    // The literal is split before the e because a hex escape takes in every hex digit that
    // follows, and e is one.
    SetClipboardText("Gr\xC3\xBC\xC3\x9F" "e from the layer");
    ASSERT_TRUE(marlevo::x11::FlushX11Display());
    std::string output;
    ASSERT_TRUE(m_server.Run("xclip -o -selection clipboard -target UTF8_STRING", output));
    EXPECT_EQ(output, "Gr\xC3\xBC\xC3\x9F" "e from the layer");
    // The same text must also be offered as the primary selection, which X users paste with the
    // middle button.
    ASSERT_TRUE(m_server.Run("xclip -o -selection primary", output));
    EXPECT_EQ(output, "Gr\xC3\xBC\xC3\x9F" "e from the layer");
    ASSERT_TRUE(m_server.Run("xclip -o -selection clipboard -target TARGETS", output));
    EXPECT_NE(output.find("UTF8_STRING"), std::string::npos) << output;
    // Latin-1 for clients that ask for STRING.
    ASSERT_TRUE(m_server.Run("xclip -o -selection clipboard -target STRING", output));
    // The two accented letters are one byte each here, FC and DF, against two each in UTF-8, so
    // handing out the stored bytes unchanged would fail.
    EXPECT_EQ(output, "Gr\xFC\xDF" "e from the layer");
}

TEST_F(X11Bridge, AnotherClientsClipboardTextIsReadWithinTheWait)
{
    Start();
    ShowFrame();
    SetClipboardText("ours");
    ASSERT_TRUE(marlevo::x11::FlushX11Display());
    // Taken after our own text is in place, so a later change means the other client's takeover.
    const DWORD sequence = GetClipboardSequenceNumber();
    std::string output;
    // The check mark has no Latin-1 form, so the text survives just when it is fetched as UTF-8.
    // With -loops 2 xclip exits after answering two requests.
    ASSERT_TRUE(m_server.Run("xclip -i -selection clipboard -loops 2 >/dev/null 2>&1", output,
                             "from X \xE2\x9C\x93"));
    // The other client took the clipboard: what the process held is gone, the outside text shows.
    EXPECT_TRUE(PumpUntil([&] { return GetClipboardSequenceNumber() != sequence; }));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(ClipboardText(CF_TEXT), "from X \xE2\x9C\x93");
    EXPECT_EQ(ClipboardText(CF_UNICODETEXT), "from X \xE2\x9C\x93");
}

TEST_F(X11Bridge, WithoutAnyOwnerTheClipboardAnswersNothingAtOnce)
{
    Start();
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    const DWORD before = GetTickCount();
    EXPECT_EQ(ClipboardText(CF_TEXT), "<none>");
    // With no owner there is nobody to wait for, so the answer must come well before half a
    // second. The unsigned subtraction stays right even if the tick count wraps in between.
    EXPECT_LT(GetTickCount() - before, 500u);
}

TEST_F(X11Bridge, TheCursorSetByTheLayerShowsWithItsPictureAndHotSpot)
{
    Start();
    ShowFrame();
    constexpr int kSide = 16;
    // A 32-bit cursor: opaque red square with a transparent border, hot spot (5, 7).
    uint32_t* pixels = nullptr;
    HBITMAP colour = marlevo::testing::MakeArgbDib(kSide, kSide, pixels);
    ASSERT_TRUE(colour);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            pixels[y * kSide + x] = (x >= 2 && x < 14 && y >= 2 && y < 14) ? 0xFFFF0000u : 0u;
    HBITMAP mask = CreateBitmap(kSide, kSide, 1, 1, nullptr);
    ICONINFO icon{FALSE, 5, 7, mask, colour};
    HCURSOR cursor = CreateIconIndirect(&icon);
    DeleteObject(colour);
    DeleteObject(mask);
    ASSERT_TRUE(cursor);
    SetCursor(cursor);
    Display* x = m_server.display();
    // The frame covers 20,20 to 140,120, so the pointer at 60,60 is inside it, where the layer's
    // cursor applies.
    XWarpPointer(x, None, DefaultRootWindow(x), 0, 0, 0, 0, 60, 60);
    XSync(x, False);
    XFixesCursorImage* image = nullptr;
    // The new cursor may take a few rounds to arrive, so its size is used to recognise it. Each
    // round frees the image before it, and the last one is kept for the checks below.
    EXPECT_TRUE(PumpUntil([&] {
        marlevo::x11::FlushX11Display();
        if (image)
            XFree(image);
        image = XFixesGetCursorImage(x);
        return image && image->width == kSide && image->height == kSide;
    }));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->xhot, 5);
    EXPECT_EQ(image->yhot, 7);
    // Xlib stores each pixel in an unsigned long, which may be 64 bits wide, so just the low 32
    // bits are compared. Column 8 of row 8 lies inside the red square, and index 0 in its clear
    // border.
    EXPECT_EQ(image->pixels[8 * kSide + 8] & 0xFFFFFFFFul, 0xFFFF0000ul);
    EXPECT_EQ(image->pixels[0] & 0xFFFFFFFFul, 0ul);
    XFree(image);
    // Taken out of use first, so the handle is not the current cursor when it is destroyed.
    SetCursor(nullptr);
    DestroyCursor(cursor);
}

TEST_F(X11Bridge, MonitorsComeFromRandrAndTheDpiFromXftDpi)
{
    Display* x = m_server.display();
    const Window root = DefaultRootWindow(x);
    const char resources[] = "Xft.dpi:\t144\n";
    // The length leaves out the literal's final zero, since an X property carries its own size.
    XChangeProperty(x, root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources), int(sizeof resources - 1));
    // A second monitor on the right half of the screen, made primary.
    XRRMonitorInfo* right = XRRAllocateMonitor(x, 0);
    ASSERT_NE(right, nullptr);
    right->name = XInternAtom(x, "RIGHT", False);
    right->primary = True;
    right->x = 160;
    right->y = 0;
    right->width = 160;
    right->height = 240;
    // In millimetres: 160 pixels over 40 mm is about 102 DPI, so the 144 expected below can come
    // from Xft.dpi alone and not from the physical size.
    right->mwidth = 40;
    right->mheight = 60;
    XRRSetMonitor(x, root, right);
    XFree(right);
    // Start connects separately, so the server must have handled the property and the monitor
    // before it reads them.
    XSync(x, False);
    Start();
    const auto& monitors = marlevo::display::Screen::instance().config().monitors;
    ASSERT_GE(monitors.size(), 2u);
    // The primary monitor must head the list although it lies on the right, at 160 to 320.
    EXPECT_TRUE(monitors.front().primary);
    EXPECT_EQ(monitors.front().rect.left, 160);
    EXPECT_EQ(monitors.front().rect.right, 320);
    for (const auto& monitor : monitors)
        EXPECT_EQ(monitor.dpi, 144);
    EXPECT_EQ(GetDpiForSystem(), 144u);
}
