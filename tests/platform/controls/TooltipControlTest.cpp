// The "tooltips_class32" control: the tool table, the show/hide timeline on
// the virtual clock, placement on a two-monitor profile, texts (callbacks,
// resources, prefixes, wrapping), bad input, and the look of plain, wrapped
// and balloon tips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <commctrl.h>
#include <windows.h>

#include "ControlParent.h"
#include "ControlTestSupport.h"
#include "platform/afxwin/AfxRes.h"
#include "platform/display/Screen.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/Inject.h"

// Declared at global scope, because the same line inside the unnamed namespace would name a
// different, internal function. The string-id test passes the returned module as a tool's hinst,
// and the control then loads the text from that module's string table.
HINSTANCE MarlevoResources_afx();

using marlevo::testkit::ControlParent;
using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PumpUntilIdle;
using Events = std::vector<std::string>;

namespace {

const RECT kAlpha{10, 10, 110, 60};
const RECT kBeta{120, 10, 220, 60};

// Sets up one desktop, one parent window and one tooltip owned by that parent. A test adds tools
// with Add, steers the pointer with MoveTo and lets virtual time pass with Wait. It then reads the
// window state through Shown and Rect, and the notifications through parent.Take. The default
// style has TTS_ALWAYSTIP, so a tip can show even while its owner is not the active window.
struct TipFixture {
    explicit TipFixture(DWORD style = TTS_ALWAYSTIP, int width = 320, int height = 240)
        : parent(width, height)
    {
        // The parent is passed as the owner, since a popup has no parent in the child-window
        // sense. Position and size are all zero here; the control works out both when it shows a
        // tip.
        tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, style, 0, 0, 0, 0, parent.window(), nullptr, nullptr,
                              nullptr);
        PumpUntilIdle();
    }
    ~TipFixture()
    {
        // The check covers a tip that is already gone, for example because its owner was
        // destroyed. This body runs before the members are destroyed, so the parent and the
        // desktop still exist at this point.
        if (IsWindow(tip))
            DestroyWindow(tip);
    }
    // A tool is identified by the pair of hwnd and uId, so tests must reuse both to find or delete
    // it later. Passing no hwnd picks the parent window, and rect is then in the parent's client
    // coordinates. TTF_SUBCLASS lets the control watch that window's mouse messages by itself; a
    // caller passing 0 has to relay them.
    BOOL Add(UINT_PTR id, RECT rect, const char* text, UINT flags = TTF_SUBCLASS, HWND hwnd = nullptr)
    {
        TOOLINFOA info{};
        info.cbSize = sizeof info;
        info.uFlags = flags;
        info.hwnd = hwnd ? hwnd : parent.window();
        info.uId = id;
        info.rect = rect;
        info.lpszText = const_cast<LPSTR>(text);
        return BOOL(SendMessageA(tip, TTM_ADDTOOLA, 0, LPARAM(&info)));
    }
    // Takes a point in the parent's client area, while injection wants screen coordinates. The
    // virtual clock is not advanced here, so a move alone never uses up part of a delay.
    void MoveTo(POINT point)
    {
        ClientToScreen(parent.window(), &point);
        marlevo::user::InjectMouseMove(point);
        PumpUntilIdle();
    }
    // Timers that fall due during the advance are delivered as messages, so the queue is pumped
    // before the caller looks at the tip.
    void Wait(DWORD milliseconds)
    {
        HeadlessDesktop::AdvanceTime(milliseconds);
        PumpUntilIdle();
    }
    bool Shown() const { return IsWindowVisible(tip) != FALSE; }
    RECT Rect() const
    {
        RECT rect{};
        GetWindowRect(tip, &rect);
        return rect;
    }

    // The order of these members matters: the desktop must exist before the parent window is
    // created on it, and it is destroyed after that window.
    HeadlessDesktop desktop{400, 300};
    ControlParent parent;
    HWND tip = nullptr;
};

POINT Cursor()
{
    POINT point;
    GetCursorPos(&point);
    return point;
}

}  // namespace

// Showing the tip is done with the parent both active and focused, so that any activation by the
// popup would be visible as a change. The last step forces the focus onto the tip directly and
// expects the control to give it up again.
TEST(Tooltip, IsAnOwnedTopmostPopupThatNeverTakesActivationOrFocus)
{
    TipFixture f;
    ASSERT_NE(f.tip, nullptr);
    EXPECT_EQ(GetWindow(f.tip, GW_OWNER), f.parent.window());
    EXPECT_TRUE(GetWindowLongPtrA(f.tip, GWL_STYLE) & WS_POPUP);
    EXPECT_TRUE(GetWindowLongPtrA(f.tip, GWL_EXSTYLE) & WS_EX_TOPMOST);
    f.Add(1, kAlpha, "Alpha");
    SetActiveWindow(f.parent.window());
    SetFocus(f.parent.window());
    f.MoveTo({30, 30});
    f.Wait(GetDoubleClickTime());
    ASSERT_TRUE(f.Shown());
    EXPECT_EQ(GetActiveWindow(), f.parent.window());
    EXPECT_EQ(GetFocus(), f.parent.window());
    EXPECT_EQ(SendMessageA(f.tip, WM_MOUSEACTIVATE, 0, 0), MA_NOACTIVATE);
    SetFocus(f.tip);
    EXPECT_NE(GetFocus(), f.tip) << "the focus goes back";
}

// Plays one continuous session on a single tip, so each row depends on the state and the elapsed
// time left by the rows above it. With a double-click time of 500 ms the delays are 500 initial,
// 5000 auto-pop and 100 reshow. Inserting or reordering rows shifts the meaning of the later ones.
TEST(Tooltip, TimelineOfShowingAndHidingOnTheVirtualClock)
{
    TipFixture f;
    f.Add(1, kAlpha, "Alpha");
    f.Add(2, kBeta, "Beta");
    const int cursorHeight = GetSystemMetrics(SM_CYCURSOR);
    const UINT initial = GetDoubleClickTime();  // 500 in the reference profile
    ASSERT_EQ(SendMessageA(f.tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), LRESULT(10 * initial));
    ASSERT_EQ(SendMessageA(f.tip, TTM_GETDELAYTIME, TTDT_RESHOW, 0), LRESULT(initial / 5));
    // Local names for the steps; within this test Move and Wait select the fixture's MoveTo and
    // Wait in the switch below.
    enum Action { Move, Wait, Click, Pop };
    struct Row {
        const char* event;
        Action action;
        POINT point;     // Move: where to (parent client)
        DWORD time;      // Wait: how long
        bool shown;
        Events notifications;
    };
    // The waits come in pairs around a limit: 499 ms leaves the tip hidden and 1 ms more shows it;
    // 4999 ms leaves it up and 1 ms more hides it. After leaving the tools, 50 ms is still within
    // the 100 ms reshow delay, so the next tool shows at once, whereas after 500 ms the full
    // initial delay applies again. An auto-pop or a click keeps the tip hidden for as long as the
    // pointer rests on the same tool.
    const Row timeline[] = {
        {"pointer onto Alpha", Move, {30, 30}, 0, false, {}},
        {"rests almost the initial delay", Wait, {}, initial - 1, false, {}},
        {"initial delay over", Wait, {}, 1, true, {"TTN_SHOW"}},
        {"moves inside Alpha", Move, {35, 32}, 0, true, {}},
        {"onto Beta: shows at once", Move, {150, 30}, 0, true, {"TTN_POP", "TTN_SHOW"}},
        {"off every tool", Move, {250, 100}, 0, false, {"TTN_POP"}},
        {"a while, within the reshow delay", Wait, {}, initial / 10, false, {}},
        {"back onto Alpha: shows at once", Move, {30, 30}, 0, true, {"TTN_SHOW"}},
        {"rests almost the auto-pop delay", Wait, {}, 10 * initial - 1, true, {}},
        {"auto-pop", Wait, {}, 1, false, {"TTN_POP"}},
        {"rests on: stays hidden", Wait, {}, 2 * initial, false, {}},
        {"leaves", Move, {250, 100}, 0, false, {}},
        {"past the reshow delay", Wait, {}, initial, false, {}},
        {"onto Alpha again", Move, {30, 30}, 0, false, {}},
        {"initial delay over", Wait, {}, initial, true, {"TTN_SHOW"}},
        {"a click", Click, {}, 0, false, {"TTN_POP"}},
        {"rests after the click", Wait, {}, 2 * initial, false, {}},
        {"onto Beta", Move, {150, 30}, 0, false, {}},
        {"initial delay over", Wait, {}, initial, true, {"TTN_SHOW"}},
        {"TTM_POP", Pop, {}, 0, false, {"TTN_POP"}},
    };
    // Empties the record of whatever the setup sent, so the first row is compared with its own
    // notifications only.
    f.parent.Take();
    for (const Row& row : timeline) {
        switch (row.action) {
        case Move: f.MoveTo(row.point); break;
        case Wait: f.Wait(row.time); break;
        case Click:
            // Press and release are injected as a pair, so no button stays down for the rows that
            // follow.
            marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
            marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
            PumpUntilIdle();
            break;
        case Pop: SendMessageA(f.tip, TTM_POP, 0, 0); break;
        }
        EXPECT_EQ(f.Shown(), row.shown) << row.event;
        EXPECT_EQ(f.parent.Take(), row.notifications) << row.event;
        // The place is checked only in rows where the tip has just appeared. In the row that moves
        // inside Alpha the tip is visible but stays where it was, while the cursor has gone from x
        // 30 to 35, so comparing there would fail.
        if (row.shown && !row.notifications.empty() && row.notifications.back() == "TTN_SHOW") {
            const RECT rect = f.Rect();
            const POINT cursor = Cursor();
            EXPECT_EQ(rect.left, cursor.x) << row.event << ": below the pointer";
            EXPECT_EQ(rect.top, cursor.y + cursorHeight) << row.event << ": by the cursor's height";
            EXPECT_GT(rect.right - rect.left, 20) << row.event;
        }
    }
}

TEST(Tooltip, DelaysSetTogetherOrAloneAndMinusOneRestoresTheDefaults)
{
    TipFixture f;
    const UINT initial = GetDoubleClickTime();
    struct Case {
        const char* why;
        WPARAM which;
        int value;
        LRESULT initial, autoPop, reshow;
    };
    // The cases run in order on the same control, and each one keeps the delays it does not set.
    // Automatic 200 gives 200, ten times that for auto-pop (2000) and a fifth for reshow (40).
    // Setting the initial delay to 70 afterwards leaves 2000 and 40 alone instead of deriving them
    // anew.
    const Case cases[] = {
        {"automatic", TTDT_AUTOMATIC, 200, 200, 2000, 40},
        {"initial alone", TTDT_INITIAL, 70, 70, 2000, 40},
        {"auto-pop alone", TTDT_AUTOPOP, 900, 70, 900, 40},
        {"reshow alone", TTDT_RESHOW, 15, 70, 900, 15},
        {"automatic -1", TTDT_AUTOMATIC, -1, LRESULT(initial), LRESULT(10 * initial), LRESULT(initial / 5)},
    };
    for (const Case& c : cases) {
        // The value travels in the low word, so -1 arrives as 0x0000FFFF and not as an LPARAM of
        // -1. The control has to read that word as a signed 16-bit number for the last case to
        // restore the defaults.
        SendMessageA(f.tip, TTM_SETDELAYTIME, c.which, MAKELPARAM(c.value, 0));
        EXPECT_EQ(SendMessageA(f.tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), c.initial) << c.why;
        EXPECT_EQ(SendMessageA(f.tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), c.autoPop) << c.why;
        EXPECT_EQ(SendMessageA(f.tip, TTM_GETDELAYTIME, TTDT_RESHOW, 0), c.reshow) << c.why;
    }
}

// Covers tools added without TTF_SUBCLASS, where the application forwards messages with
// TTM_RELAYEVENT. The control then learns of the pointer from the relayed MSG, and the delay still
// runs on the virtual clock.
TEST(Tooltip, RelayedMovesArmTheTipWithoutSubclassing)
{
    TipFixture f;
    f.Add(1, kAlpha, "Alpha", 0);
    POINT screen{30, 30};
    ClientToScreen(f.parent.window(), &screen);
    // The cursor itself is put where the relayed message says it is, so that the message and
    // GetCursorPos agree when the delay runs out.
    SetCursorPos(screen.x, screen.y);
    MSG move{f.parent.window(), WM_MOUSEMOVE, 0, MAKELPARAM(30, 30), 0, screen};
    SendMessageA(f.tip, TTM_RELAYEVENT, 0, LPARAM(&move));
    f.Wait(GetDoubleClickTime());
    EXPECT_TRUE(f.Shown());
    MSG key{f.parent.window(), WM_KEYDOWN, VK_SHIFT, 0, 0, screen};
    SendMessageA(f.tip, TTM_RELAYEVENT, 0, LPARAM(&key));
    EXPECT_FALSE(f.Shown()) << "a key hides the tip";
}

// Runs the same show twice, with a fresh fixture for each answer. The order under test is: the
// control places the tip, sends TTN_SHOW, then looks at the answer. With 1 it leaves the window
// where the handler moved it; with 0 it puts the tip at its default place.
TEST(Tooltip, TtnShowAnsweredOneKeepsTheHandlersPosition)
{
    for (LRESULT answer : {LRESULT(0), LRESULT(1)}) {
        TipFixture f;
        f.Add(1, kAlpha, "Alpha");
        f.parent.Answer(TTN_SHOW, answer);
        RECT seenInHandler{};
        f.parent.onNotify = [&](const NMHDR& header) {
            // The parent passes other notifications through this hook too, so the handler must
            // pick out TTN_SHOW before it moves the window.
            if (header.code != TTN_SHOW)
                return;
            EXPECT_EQ(header.hwndFrom, f.tip);
            EXPECT_EQ(header.idFrom, 1u);
            GetWindowRect(f.tip, &seenInHandler);
            // SWP_NOSIZE makes the two zeros harmless: the handler changes the position to screen
            // point (7, 9) and keeps the size the control computed. SWP_NOACTIVATE keeps the move
            // from activating the tip.
            SetWindowPos(f.tip, nullptr, 7, 9, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        };
        f.MoveTo({30, 30});
        f.Wait(GetDoubleClickTime());
        ASSERT_TRUE(f.Shown());
        const RECT rect = f.Rect();
        EXPECT_EQ(seenInHandler.left, Cursor().x) << "the handler sees the default place";
        if (answer) {
            EXPECT_EQ(rect.left, 7);
            EXPECT_EQ(rect.top, 9);
        } else {
            EXPECT_EQ(rect.left, Cursor().x) << "answered 0: the tip goes to its own place";
        }
    }
}

// Builds its own desktop and parent instead of using TipFixture, because the two-monitor layout
// has to be configured after the desktop exists and before the 640-pixel-wide parent is created.
TEST(Tooltip, PlacementStaysInsideTheWorkAreaOfThePointersMonitor)
{
    HeadlessDesktop desktop(400, 300);
    marlevo::display::ScreenConfig config;
    // Two 320x240 monitors stand side by side at x 0 and x 320. Each work area ends at y 220, so
    // the lowest 20 rows belong to the monitor but must stay free of tips.
    config.monitors = {{RECT{0, 0, 320, 240}, RECT{0, 0, 320, 220}, 96, true},
                       {RECT{320, 0, 640, 240}, RECT{320, 0, 640, 220}, 96, false}};
    marlevo::display::Screen::instance().configure(config);
    ControlParent parent(640, 240);
    HWND tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP, 0, 0, 0, 0, parent.window(), nullptr,
                               nullptr, nullptr);
    TOOLINFOA info{};
    info.cbSize = sizeof info;
    info.uFlags = TTF_SUBCLASS;
    info.hwnd = parent.window();
    info.uId = 1;
    info.rect = RECT{20, 20, 640, 240};  // (5, 5) lies off the tool
    info.lpszText = const_cast<LPSTR>("A tip long enough to reach across the edge");
    SendMessageA(tip, TTM_ADDTOOLA, 0, LPARAM(&info));
    struct Case {
        const char* why;
        POINT pointer;
        RECT work;
        // True where there is no room below the pointer. At y 215 only 5 rows of the work area are
        // left, so the tip has to go above; at y 40 it fits below.
        bool above;
    };
    // The first case needs the tip pushed left, since a long text starting at x 310 would cross x
    // 320. The third must stay on the second monitor although its pointer is just 2 pixels from
    // the border. The last case needs both corrections at once.
    const Case cases[] = {
        {"right edge of the first monitor", {310, 40}, {0, 0, 320, 220}, false},
        {"bottom of the first monitor", {40, 215}, {0, 0, 320, 220}, true},
        {"left edge of the second monitor", {322, 40}, {320, 0, 640, 220}, false},
        {"bottom-right corner of the second monitor", {636, 218}, {320, 0, 640, 220}, true},
    };
    for (const Case& c : cases) {
        // Resets the control between cases: the pointer leaves the tool, a visible tip is popped,
        // and one second passes, well over the reshow delay. Without this the next move could show
        // the tip early or not count as entering the tool.
        marlevo::user::InjectMouseMove(POINT{5, 5});
        PumpUntilIdle();
        SendMessageA(tip, TTM_POP, 0, 0);
        HeadlessDesktop::AdvanceTime(1000);
        PumpUntilIdle();
        marlevo::user::InjectMouseMove(c.pointer);
        PumpUntilIdle();
        HeadlessDesktop::AdvanceTime(GetDoubleClickTime());
        PumpUntilIdle();
        ASSERT_TRUE(IsWindowVisible(tip)) << c.why;
        RECT rect;
        GetWindowRect(tip, &rect);
        EXPECT_GE(rect.left, c.work.left) << c.why;
        EXPECT_LE(rect.right, c.work.right) << c.why;
        EXPECT_GE(rect.top, c.work.top) << c.why;
        EXPECT_LE(rect.bottom, c.work.bottom) << c.why;
        if (c.above) {
            EXPECT_LE(rect.bottom, c.pointer.y) << c.why << ": shown above the pointer";
        } else {
            EXPECT_GT(rect.top, c.pointer.y) << c.why;
        }
    }
    // No fixture cleans up here, so the tip is destroyed by hand while its owner and the desktop
    // still exist.
    DestroyWindow(tip);
}

// A tool added with LPSTR_TEXTCALLBACK has no text of its own; the control asks for it with
// TTN_GETDISPINFO. The counter shows how often it asks: once for each show at first, and no more
// once an answer carries TTF_DI_SETITEM.
TEST(Tooltip, CallbackTextsAreAskedCopiedAndKeptWithSetItem)
{
    TipFixture f;
    f.Add(1, kAlpha, LPSTR_TEXTCALLBACKA);
    int asked = 0;
    bool keep = false;
    f.parent.onNotify = [&](const NMHDR& header) {
        if (header.code != TTN_GETDISPINFOA)
            return;
        // NMHDR is the first member of NMTTDISPINFOA, so the reference to the header can be turned
        // back into the whole record. The const has to go because the handler answers by writing
        // into that record.
        auto& info = const_cast<NMTTDISPINFOA&>(reinterpret_cast<const NMTTDISPINFOA&>(header));
        ++asked;
        // The answer goes into the record's own 80-character buffer, which both strings fit, so no
        // pointer has to outlive the handler.
        strcpy(info.szText, asked == 1 ? "First answer" : "Later answer");
        if (keep)
            info.uFlags |= TTF_DI_SETITEM;
    };
    char text[80] = {};
    TOOLINFOA get{};
    get.cbSize = sizeof get;
    get.hwnd = f.parent.window();
    get.uId = 1;
    get.lpszText = text;
    // One complete cycle: enter, wait out the initial delay, note the result, leave, and wait 1000
    // ms. That last wait exceeds the reshow delay, so each cycle starts from the same state. The
    // result is read before leaving because leaving hides the tip.
    auto showOnce = [&] {
        f.MoveTo({30, 30});
        f.Wait(GetDoubleClickTime());
        const bool shown = f.Shown();
        f.MoveTo({250, 100});
        f.Wait(1000);
        return shown;
    };
    EXPECT_TRUE(showOnce());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(showOnce());
    EXPECT_EQ(asked, 2) << "asked again for every show";
    // The third cycle still asks, which brings the counter to 3, and its answer is stored in the
    // tool. The fourth uses the stored text, so the counter stays at 3.
    keep = true;
    EXPECT_TRUE(showOnce());
    EXPECT_TRUE(showOnce());
    EXPECT_EQ(asked, 3) << "TTF_DI_SETITEM keeps the answer";
    // The tool now reports the stored text instead of the callback marker, which shows that the
    // answer replaced it.
    ASSERT_TRUE(SendMessageA(f.tip, TTM_GETTOOLINFOA, 0, LPARAM(&get)));
    EXPECT_STREQ(text, "Later answer");
}

TEST(Tooltip, TextsAreCopiedAtOnceAndStringIdsComeFromTheToolsModule)
{
    TipFixture f;
    char source[] = "Original";
    f.Add(1, kAlpha, source);
    // Overwrites the caller's buffer after the add; both strings are 8 characters long, so the new
    // one fits. Reading back the old text proves that the control holds a copy and not the
    // pointer.
    strcpy(source, "Changed!");
    char text[80] = {};
    TOOLINFOA get{};
    get.cbSize = sizeof get;
    get.hwnd = f.parent.window();
    get.uId = 1;
    get.lpszText = text;
    SendMessageA(f.tip, TTM_GETTEXTA, sizeof text, LPARAM(&get));
    EXPECT_STREQ(text, "Original");

    TOOLINFOA resource{};
    resource.cbSize = sizeof resource;
    resource.uFlags = TTF_SUBCLASS;
    resource.hwnd = f.parent.window();
    resource.uId = 2;
    resource.rect = kBeta;
    resource.hinst = MarlevoResources_afx();
    // A resource id takes the place of the pointer, with the number in the low word and zeros
    // above it. The control loads the string from hinst, so the module must be set along with the
    // id.
    resource.lpszText = MAKEINTRESOURCEA(AFX_IDS_IDLEMESSAGE);
    ASSERT_TRUE(SendMessageA(f.tip, TTM_ADDTOOLA, 0, LPARAM(&resource)));
    get.uId = 2;
    SendMessageA(f.tip, TTM_GETTEXTA, sizeof text, LPARAM(&get));
    EXPECT_STREQ(text, "Ready");
}

// Measures texts through TTM_GETBUBBLESIZE without showing them, comparing sizes with each other
// rather than with fixed pixel numbers, so the checks do not depend on the exact font metrics.
// Only the empty-text part at the end goes through a real hover.
TEST(Tooltip, PrefixesWrappingAndEmptyTexts)
{
    TipFixture f;
    HWND noPrefix = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0, 0,
                                    f.parent.window(), nullptr, nullptr, nullptr);
    auto bubble = [](HWND tip, HWND owner, const char* text) {
        TOOLINFOA info{};
        info.cbSize = sizeof info;
        info.hwnd = owner;
        info.uId = 9;
        // This rectangle ends where kAlpha begins, and right and bottom edges are exclusive, so
        // the measuring tool does not catch the hover at (30, 30) later on.
        info.rect = RECT{0, 0, 10, 10};
        info.lpszText = const_cast<LPSTR>(text);
        SendMessageA(tip, TTM_ADDTOOLA, 0, LPARAM(&info));
        const LRESULT size = SendMessageA(tip, TTM_GETBUBBLESIZE, 0, LPARAM(&info));
        // The answer packs the width into the low word and the height into the high word.
        return SIZE{LOWORD(size), HIWORD(size)};
    };
    EXPECT_EQ(bubble(f.tip, f.parent.window(), "&Open").cx, bubble(f.tip, f.parent.window(), "Open").cx)
        << "a single '&' is removed";
    EXPECT_GT(bubble(noPrefix, f.parent.window(), "&Open").cx, bubble(noPrefix, f.parent.window(), "Open").cx)
        << "TTS_NOPREFIX keeps it";
    // Measured before a maximum width is set. In that state the newline does not start a new line,
    // so this height serves as the one-line reference for the checks below.
    const SIZE oneLine = bubble(f.tip, f.parent.window(), "Input one\nand its services");
    SendMessageA(f.tip, TTM_SETMAXTIPWIDTH, 0, 300);
    const SIZE broken = bubble(f.tip, f.parent.window(), "Input one\nand its services");
    EXPECT_GT(broken.cy, oneLine.cy) << "with a maximum width the line break is kept";
    SendMessageA(f.tip, TTM_SETMAXTIPWIDTH, 0, 60);
    const SIZE wrapped = bubble(f.tip, f.parent.window(), "a tip text that is much wider than sixty pixels");
    // The limit of 60 applies to the text; the extra 20 leaves room for the margins and the border
    // around it.
    EXPECT_LE(wrapped.cx, 60 + 20);
    // Evaluated from left to right this is the one-line height plus 10: a reference of 17 would
    // demand more than 27.
    EXPECT_GT(wrapped.cy, 2 * oneLine.cy / 2 + 10);
    // Four different values, so that a mix-up of two sides would show in the comparison.
    RECT margin{5, 6, 7, 8}, read{};
    SendMessageA(f.tip, TTM_SETMARGIN, 0, LPARAM(&margin));
    SendMessageA(f.tip, TTM_GETMARGIN, 0, LPARAM(&read));
    EXPECT_TRUE(EqualRect(&margin, &read));

    f.Add(1, kAlpha, "");
    f.parent.Take();
    f.MoveTo({30, 30});
    f.Wait(GetDoubleClickTime());
    EXPECT_FALSE(f.Shown()) << "an empty text shows nothing";
    EXPECT_TRUE(f.parent.Take().empty());
    DestroyWindow(noPrefix);
}

// Covers the two ways to silence a tip: an owner that is not active, when TTS_ALWAYSTIP is absent,
// and TTM_ACTIVATE with FALSE. Between the phases the pointer leaves the tool and returns, because
// a pointer merely resting there would not start a new initial delay.
TEST(Tooltip, InactiveOwnersAndDeactivatedTipsShowNothing)
{
    TipFixture f(0);  // no TTS_ALWAYSTIP
    f.Add(1, kAlpha, "Alpha");
    // A plain second top-level window whose one purpose is to take the activation away from the
    // owner.
    HWND other = CreateWindowExA(0, marlevo::testkit::MessageSpy::PlainClassName(), "", WS_POPUP | WS_VISIBLE, 300,
                                 250, 50, 40, nullptr, nullptr, nullptr, nullptr);
    SetActiveWindow(other);
    f.MoveTo({30, 30});
    f.Wait(GetDoubleClickTime());
    EXPECT_FALSE(f.Shown()) << "the owner is not active";
    SetActiveWindow(f.parent.window());
    f.MoveTo({250, 100});
    f.Wait(1000);
    f.MoveTo({30, 30});
    f.Wait(GetDoubleClickTime());
    EXPECT_TRUE(f.Shown());
    SetActiveWindow(other);
    // Up to 100 ms are allowed for the tip to react to the lost activation. After TTM_ACTIVATE
    // below, by contrast, it must be hidden as soon as the message returns.
    f.Wait(100);
    EXPECT_FALSE(f.Shown()) << "the owner went inactive: hidden";
    SetActiveWindow(f.parent.window());
    f.MoveTo({250, 100});
    f.Wait(1000);
    f.MoveTo({30, 30});
    f.Wait(GetDoubleClickTime());
    ASSERT_TRUE(f.Shown());
    SendMessageA(f.tip, TTM_ACTIVATE, FALSE, 0);
    EXPECT_FALSE(f.Shown()) << "deactivating hides it";
    f.MoveTo({250, 100});
    f.MoveTo({30, 30});
    f.Wait(GetDoubleClickTime());
    EXPECT_FALSE(f.Shown());
    DestroyWindow(other);
}

// Works through the tool table from refused records to tools that vanish while their tip is up.
// The running tool count shows that a refused add leaves nothing behind and that a destroyed
// window takes its tools with it.
TEST(Tooltip, BadInputIsRefusedAndNothingStaleIsKept)
{
    TipFixture f;
    // A record shorter than the first documented size is refused.
    TOOLINFOA small{};
    small.cbSize = TTTOOLINFOA_V1_SIZE - 1;
    small.hwnd = f.parent.window();
    small.uId = 5;
    small.lpszText = const_cast<LPSTR>("x");
    // Cleared first, so that the error code read below must come from the refused add.
    SetLastError(0);
    EXPECT_FALSE(SendMessageA(f.tip, TTM_ADDTOOLA, 0, LPARAM(&small)));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(SendMessageA(f.tip, TTM_ADDTOOLA, 0, 0));
    small.cbSize = TTTOOLINFOA_V1_SIZE;
    EXPECT_TRUE(SendMessageA(f.tip, TTM_ADDTOOLA, 0, LPARAM(&small))) << "the first documented size is taken";
    // The same record now asks instead of adds: hwnd and uId select the tool, and lpszText points
    // to a buffer that receives the text. A different valid cbSize from the one used for adding
    // still finds it.
    small.cbSize = TTTOOLINFOA_V2_SIZE;
    char buffer[80] = {};
    small.lpszText = buffer;
    EXPECT_TRUE(SendMessageA(f.tip, TTM_GETTOOLINFOA, 0, LPARAM(&small)));
    EXPECT_STREQ(buffer, "x");
    EXPECT_EQ(SendMessageA(f.tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    TOOLINFOA enumerated{};
    enumerated.cbSize = sizeof enumerated;
    EXPECT_FALSE(SendMessageA(f.tip, TTM_ENUMTOOLSA, 1, LPARAM(&enumerated))) << "index past the end";
    SendMessageA(f.tip, TTM_DELTOOLA, 0, LPARAM(&small));
    EXPECT_EQ(SendMessageA(f.tip, TTM_GETTOOLCOUNT, 0, 0), 0);

    // A tool deleted while its tip shows: hidden at once.
    f.Add(1, kAlpha, "Alpha");
    f.MoveTo({30, 30});
    f.Wait(GetDoubleClickTime());
    ASSERT_TRUE(f.Shown());
    // Drops the TTN_SHOW of the hover, so that the comparison after the deletion sees just the
    // TTN_POP.
    f.parent.Take();
    TOOLINFOA alpha{};
    alpha.cbSize = sizeof alpha;
    alpha.hwnd = f.parent.window();
    alpha.uId = 1;
    SendMessageA(f.tip, TTM_DELTOOLA, 0, LPARAM(&alpha));
    EXPECT_FALSE(f.Shown());
    EXPECT_EQ(f.parent.Take(), (Events{"TTN_POP"}));
    EXPECT_FALSE(SendMessageA(f.tip, TTM_GETCURRENTTOOLA, 0, 0));

    // The tool's window destroyed while its tip shows: hidden at once, its tools gone.
    HWND child = f.parent.Child(marlevo::testkit::MessageSpy::PlainClassName(), 0, 150, 120, 80, 60, 7);
    // Three tools are set up: a rectangle inside the child, the child as a whole, and Beta on the
    // parent. Destroying the child must remove the first because its hwnd is gone and the second
    // because its uId names that window. Beta stays.
    f.Add(2, RECT{0, 0, 80, 60}, "Child", TTF_SUBCLASS, child);
    f.Add(UINT_PTR(child), RECT{}, "Child window", TTF_IDISHWND | TTF_SUBCLASS, f.parent.window());
    f.Add(4, kBeta, "Beta");
    // In the child's own coordinates this is (20, 20), since the child starts at (150, 120); Beta
    // ends at y 60 and is not touched.
    f.MoveTo({170, 140});
    f.Wait(GetDoubleClickTime());
    ASSERT_TRUE(f.Shown());
    DestroyWindow(child);
    EXPECT_FALSE(f.Shown());
    EXPECT_EQ(SendMessageA(f.tip, TTM_GETTOOLCOUNT, 0, 0), 1) << "only the tool of the parent stays";
    // Gives leftover timers a chance to fire, to prove that none of them brings the tip back.
    f.Wait(1000);
    EXPECT_FALSE(f.Shown());
}

// A load test for two sizes: the number of tools and the length of one text. The tools are added
// without subclassing and lie on row 200, out of the way of the hover over kAlpha at the end.
TEST(Tooltip, AHundredThousandToolsAndAMegabyteOfText)
{
    TipFixture f;
    constexpr int kTools = 100000;
    // Ids run from 1000 to 100999. The one-pixel rectangles repeat every 300 columns, so many
    // tools share each pixel.
    for (int i = 0; i < kTools; ++i)
        ASSERT_TRUE(f.Add(UINT_PTR(1000 + i), RECT{i % 300, 200, i % 300 + 1, 201}, "t", 0)) << i;
    EXPECT_EQ(SendMessageA(f.tip, TTM_GETTOOLCOUNT, 0, 0), kTools);
    TOOLINFOA last{};
    last.cbSize = sizeof last;
    ASSERT_TRUE(SendMessageA(f.tip, TTM_ENUMTOOLSA, kTools - 1, LPARAM(&last)));
    EXPECT_EQ(last.uId, UINT_PTR(1000 + kTools - 1));
    TTHITTESTINFOA hit{};
    hit.hwnd = f.parent.window();
    hit.pt = POINT{5, 200};
    hit.ti.cbSize = sizeof hit.ti;
    ASSERT_TRUE(SendMessageA(f.tip, TTM_HITTESTA, 0, LPARAM(&hit)));
    // Column 5 belongs to tools 5, 305, 605 and so on. The expected id 1005 means that among
    // overlapping tools the one added first wins.
    EXPECT_EQ(hit.ti.uId, 1005u);

    std::string huge(1 << 20, 'w');
    // Puts a space at every eighth character, giving seven-letter words, so the megabyte of text
    // has places where it can wrap.
    for (size_t i = 7; i < huge.size(); i += 8)
        huge[i] = ' ';
    f.Add(1, kAlpha, huge.c_str());
    f.MoveTo({30, 30});
    f.Wait(GetDoubleClickTime());
    ASSERT_TRUE(f.Shown());
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoA(MonitorFromPoint(Cursor(), MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT rect = f.Rect();
    EXPECT_GE(rect.left, monitor.rcWork.left);
    EXPECT_LE(rect.right, monitor.rcWork.right) << "wrapped inside the work area";
    EXPECT_GE(rect.top, monitor.rcWork.top);
    EXPECT_LE(rect.bottom, monitor.rcWork.bottom);
}

// ---- Look --------------------------------------------------------------------------------------

struct TipLook {
    // Serves both as the name of the golden image and as the suffix of the test name, so it must
    // be unique and made of letters, digits and underscores.
    const char* name;
    int dpi;
    DWORD style;
    int maxWidth;
    const char* title;
    const char* text;
};

class TooltipLook : public ::testing::TestWithParam<TipLook> {};

// Sets the width limit and title before the hover, so that the tip has its final size when it
// first shows. The DPI is given to the desktop before any window is created on it.
TEST_P(TooltipLook, ShownTipMatchesGolden)
{
    const TipLook& c = GetParam();
    HeadlessDesktop desktop(400, 300, c.dpi);
    ControlParent parent(380, 280);
    HWND tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP | c.style, 0, 0, 0, 0, parent.window(),
                               nullptr, nullptr, nullptr);
    SendMessageA(tip, TTM_SETMAXTIPWIDTH, 0, c.maxWidth);
    if (c.title)
        SendMessageA(tip, TTM_SETTITLEA, TTI_INFO, LPARAM(c.title));
    TOOLINFOA info{};
    info.cbSize = sizeof info;
    info.uFlags = TTF_SUBCLASS;
    info.hwnd = parent.window();
    info.uId = 1;
    // The tool covers the parent's whole client area, so the pointer at (40, 40) is sure to lie on
    // it.
    info.rect = RECT{0, 0, 380, 280};
    info.lpszText = const_cast<LPSTR>(c.text);
    SendMessageA(tip, TTM_ADDTOOLA, 0, LPARAM(&info));
    marlevo::user::InjectMouseMove(POINT{40, 40});
    PumpUntilIdle();
    HeadlessDesktop::AdvanceTime(GetDoubleClickTime());
    PumpUntilIdle();
    ASSERT_TRUE(IsWindowVisible(tip));
    RECT rect;
    GetClientRect(tip, &rect);
    EXPECT_TRUE(control_test::PrintedMatchesGolden(tip, c.name));
    DestroyWindow(tip);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TooltipLook,
    ::testing::Values(TipLook{"tooltip_plain_96", 96, 0, -1, nullptr, "Start the &output"},
                      TipLook{"tooltip_plain_144", 144, 0, -1, nullptr, "Start the &output"},
                      TipLook{"tooltip_wrapped_96", 96, 0, 120, nullptr,
                              "Bitrate of the input\nmeasured over the last second from its clock references"},
                      TipLook{"tooltip_balloon_title_96", 96, TTS_BALLOON, 200, "Input lost",
                              "No packets arrived for two seconds."},
                      TipLook{"tooltip_balloon_title_144", 144, TTS_BALLOON, 200, "Input lost",
                              "No packets arrived for two seconds."}),
    [](const auto& info) { return std::string(info.param.name); });

// Three lesser features on one visible tip. The callback answers with a longer text the second
// time, so that TTM_UPDATE can be recognised both by the counter and by a wider window.
TEST(Tooltip, UpdateAsksAgainTitlesReadBackAndTransparentTipsPassTheMouseOn)
{
    TipFixture f;
    f.Add(1, kAlpha, LPSTR_TEXTCALLBACKA, TTF_SUBCLASS | TTF_TRANSPARENT);
    int asked = 0;
    f.parent.onNotify = [&](const NMHDR& header) {
        if (header.code != TTN_GETDISPINFOA)
            return;
        auto& info = const_cast<NMTTDISPINFOA&>(reinterpret_cast<const NMTTDISPINFOA&>(header));
        ++asked;
        strcpy(info.szText, asked == 1 ? "Short" : "A much longer answer");
    };
    f.MoveTo({30, 30});
    f.Wait(GetDoubleClickTime());
    ASSERT_TRUE(f.Shown());
    const RECT first = f.Rect();
    SendMessageA(f.tip, TTM_UPDATE, 0, 0);
    EXPECT_EQ(asked, 2) << "TTM_UPDATE asks again";
    EXPECT_GT(f.Rect().right - f.Rect().left, first.right - first.left) << "and fits the new text";
    EXPECT_EQ(SendMessageA(f.tip, WM_NCHITTEST, 0, 0), HTTRANSPARENT) << "TTF_TRANSPARENT passes the mouse on";

    // The title goes in through the ANSI message and is read back as UTF-16, so the non-ASCII
    // first letter also checks the conversion.
    EXPECT_TRUE(SendMessageA(f.tip, TTM_SETTITLEA, TTI_WARNING, LPARAM("Über")));
    WCHAR title[16] = {};
    TTGETTITLE get{sizeof get, 0, 16, title};
    SendMessageA(f.tip, TTM_GETTITLE, 0, LPARAM(&get));
    EXPECT_EQ(get.uTitleBitmap, UINT(TTI_WARNING));
    EXPECT_EQ(std::u16string(title), u"Über");
    // An icon is passed along with the empty title, yet none may be reported afterwards: without a
    // title there is no icon either.
    SendMessageA(f.tip, TTM_SETTITLEA, TTI_INFO, LPARAM(""));
    SendMessageA(f.tip, TTM_GETTITLE, 0, LPARAM(&get));
    EXPECT_EQ(get.uTitleBitmap, UINT(TTI_NONE)) << "an empty title removes it";
}

// The pointer at (20, 20) is well away from the middle of the tool, which is at x 60, so a tip
// placed by the pointer instead of the tool would fail.
TEST(Tooltip, CentredTipsShowBelowTheirTool)
{
    TipFixture f;
    f.Add(1, kAlpha, "Centred", TTF_SUBCLASS | TTF_CENTERTIP);
    f.MoveTo({20, 20});
    f.Wait(GetDoubleClickTime());
    ASSERT_TRUE(f.Shown());
    RECT tool = kAlpha;
    // Treats the rectangle as two points and maps both to the screen, the coordinate system in
    // which GetWindowRect reports the tip.
    MapWindowPoints(f.parent.window(), nullptr, reinterpret_cast<POINT*>(&tool), 2);
    const RECT rect = f.Rect();
    EXPECT_EQ(rect.top, tool.bottom);
    // One pixel of tolerance absorbs the rounding when odd widths are halved.
    EXPECT_NEAR((rect.left + rect.right) / 2, (tool.left + tool.right) / 2, 1);
}

TEST(Tooltip, AWindowToolShowsOverTheWholeWindow)
{
    TipFixture f;
    HWND child = f.parent.Child(marlevo::testkit::MessageSpy::PlainClassName(), 0, 150, 120, 80, 60, 7);
    // With TTF_IDISHWND the uId is a window handle and the tool is that window's whole area, so
    // the rectangle can stay empty. The hwnd remains the parent, which is why the notification
    // below arrives there.
    f.Add(UINT_PTR(child), RECT{}, "The child", TTF_IDISHWND | TTF_SUBCLASS);
    TTHITTESTINFOA hit{};
    hit.hwnd = child;
    // Hit-test points are relative to the window in hwnd. This one, (70, 50) in the child, is the
    // same spot as (220, 170) in the parent, used for the hover below.
    hit.pt = POINT{70, 50};
    hit.ti.cbSize = sizeof hit.ti;
    ASSERT_TRUE(SendMessageA(f.tip, TTM_HITTESTA, 0, LPARAM(&hit)));
    EXPECT_EQ(hit.ti.uId, UINT_PTR(child));
    EXPECT_TRUE(hit.ti.uFlags & TTF_IDISHWND);
    f.parent.Take();
    f.MoveTo({220, 170});  // the child's far corner
    f.Wait(GetDoubleClickTime());
    EXPECT_TRUE(f.Shown());
    EXPECT_EQ(f.parent.Take(), (Events{"TTN_SHOW"})) << "told to the window that holds the tool";
}

// Replaces Alpha's rectangle with Beta's for the same hwnd and uId. The old place must miss and
// the new one must hit, in the hit test and then in a real hover.
TEST(Tooltip, NewToolRectanglesMoveTheTool)
{
    TipFixture f;
    f.Add(1, kAlpha, "Alpha");
    TOOLINFOA moved{};
    moved.cbSize = sizeof moved;
    moved.hwnd = f.parent.window();
    moved.uId = 1;
    moved.rect = kBeta;
    SendMessageA(f.tip, TTM_NEWTOOLRECTA, 0, LPARAM(&moved));
    struct Case {
        POINT point;
        bool hit;
    };
    for (const Case& c : {Case{{30, 30}, false}, Case{{150, 30}, true}}) {
        TTHITTESTINFOA hit{};
        hit.hwnd = f.parent.window();
        hit.pt = c.point;
        hit.ti.cbSize = sizeof hit.ti;
        EXPECT_EQ(SendMessageA(f.tip, TTM_HITTESTA, 0, LPARAM(&hit)) != 0, c.hit) << c.point.x;
    }
    f.MoveTo({150, 30});
    f.Wait(GetDoubleClickTime());
    EXPECT_TRUE(f.Shown());
}
