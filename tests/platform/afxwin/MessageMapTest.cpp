// Message maps: each kind of entry reaches its handler with its arguments,
// derived maps come before their bases, registered ids are read when the
// message arrives.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "platform/testkit/AppSpy.h"
#include "platform/testkit/MessageSpy.h"

namespace {

// The map entry refers to this variable, not to its value, so an id assigned later is still seen.
UINT g_lateMessage = 0;  // registered only after the maps were first used

// Every value is passed as long, so formats must use %ld. Arguments the format does not name are
// ignored, and text beyond 127 characters is cut off.
std::string Text(const char* format, long a = 0, long b = 0, long c = 0)
{
    char buffer[128];
    std::snprintf(buffer, sizeof(buffer), format, a, b, c);
    return buffer;
}

class BaseWnd : public CWnd {
public:
    std::vector<std::string> calls;

protected:
    // The "base" prefix shows in the log which class's handler ran.
    void OnSize(UINT type, int cx, int cy) { calls.push_back(Text("base OnSize %ld %ld %ld", type, cx, cy)); }
    void OnLButtonDown(UINT flags, CPoint point) { calls.push_back(Text("base OnLButtonDown %ld", flags)); }
    LRESULT OnBaseMessage(WPARAM w, LPARAM l)
    {
        calls.push_back(Text("base OnBaseMessage %ld %ld", long(w), long(l)));
        // A value other than 0, so the test can tell this answer from a default one.
        return 11;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BaseWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(WM_APP + 1, OnBaseMessage)
END_MESSAGE_MAP()

class MiddleWnd : public BaseWnd {
    DECLARE_MESSAGE_MAP()
};

// An empty map still links the chain: the search passes from LeafWnd through here to BaseWnd.
BEGIN_MESSAGE_MAP(MiddleWnd, BaseWnd)
END_MESSAGE_MAP()

class LeafWnd : public MiddleWnd {
protected:
    void OnMove(int x, int y) { calls.push_back(Text("OnMove %ld %ld", x, y)); }
    // Not virtual: this one replaces the base handler only because the search starts at the most
    // derived map.
    void OnLButtonDown(UINT flags, CPoint point) { calls.push_back(Text("OnLButtonDown %ld %ld,%ld", flags, point.x, point.y)); }
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point)
    {
        calls.push_back(Text("OnMouseWheel %ld %ld %ld", flags, delta, point.x));
        return TRUE;
    }
    void OnKeyDown(UINT key, UINT repeat, UINT flags) { calls.push_back(Text("OnKeyDown %ld %ld %ld", key, repeat, flags)); }
    void OnTimer(UINT_PTR id) { calls.push_back(Text("OnTimer %ld", long(id))); }
    // Logs a comparison, not the pointer, so the expected text is fixed: a null old window gives
    // 0.
    void OnSetFocus(CWnd* old) { calls.push_back(Text("OnSetFocus %ld", old == this)); }
    BOOL OnEraseBkgnd(CDC* dc)
    {
        calls.push_back(Text("OnEraseBkgnd %ld", dc && dc->m_hDC != nullptr));
        return TRUE;
    }
    // The second number is 1 when there is no other window.
    void OnActivate(UINT state, CWnd* other, BOOL minimized) { calls.push_back(Text("OnActivate %ld %ld %ld", state, other == nullptr, minimized)); }
    void OnContextMenu(CWnd* window, CPoint point) { calls.push_back(Text("OnContextMenu %ld %ld %ld", window == this, point.x, point.y)); }
    void OnSysCommand(UINT id, LPARAM lParam) { calls.push_back(Text("OnSysCommand %ld %ld", id, long(lParam))); }
    LRESULT OnNcHitTest(CPoint point)
    {
        calls.push_back(Text("OnNcHitTest %ld %ld", point.x, point.y));
        return HTCAPTION;
    }
    UINT OnGetDlgCode()
    {
        calls.push_back("OnGetDlgCode");
        return 0x2004;
    }
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL system) { calls.push_back(Text("OnInitMenuPopup %ld %ld %ld", popup != nullptr, index, system)); }
    // The section must not be null, as it is appended to a std::string.
    void OnSettingChange(UINT flags, LPCSTR section) { calls.push_back(std::string("OnSettingChange ") + section); }
    LRESULT OnLate(WPARAM w, LPARAM)
    {
        calls.push_back(Text("OnLate %ld", long(w)));
        return 22;
    }
    DECLARE_MESSAGE_MAP()
};

// Only WM_LBUTTONDOWN is also in the base map. WM_SIZE and WM_APP + 1 have no entry here, so they
// fall through to BaseWnd.
BEGIN_MESSAGE_MAP(LeafWnd, MiddleWnd)
    ON_WM_MOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEWHEEL()
    ON_WM_KEYDOWN()
    ON_WM_TIMER()
    ON_WM_SETFOCUS()
    ON_WM_ERASEBKGND()
    ON_WM_ACTIVATE()
    ON_WM_CONTEXTMENU()
    ON_WM_SYSCOMMAND()
    ON_WM_NCHITTEST()
    ON_WM_GETDLGCODE()
    ON_WM_INITMENUPOPUP()
    ON_WM_SETTINGCHANGE()
    ON_REGISTERED_MESSAGE(g_lateMessage, OnLate)
END_MESSAGE_MAP()

class MessageMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.CreateEx(0, marlevo::testkit::SpyWnd::ClassName(), "leaf", WS_POPUP, 0, 0, 100, 80,
                                    nullptr, nullptr));
        // Creating the window may already send mapped messages; they are dropped so that each test
        // starts with an empty log.
        window.calls.clear();
    }
    marlevo::testkit::HeadlessDesktop desktop;
    LeafWnd window;
};

// One row of the table: a raw message, the log entry it must leave and the value SendMessage must
// return.
struct MapCase {
    const char* why;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::string call;
    LRESULT result;
};

TEST_F(MessageMapTest, EachEntryKindReachesItsHandlerWithItsArguments)
{
    // Real handles are needed here, because the handlers log whether they received an object for
    // them.
    HMENU popup = ::CreatePopupMenu();
    HDC screen = ::GetDC(nullptr);
    static const char* kSection = "intl";
    // Packed words are unpacked with their sign where the handler's type has one: WORD(-120) is
    // 65416 in the high word and arrives as the short -120, and -5 in a low word arrives as -5.
    // The key case splits into repeat 2 and flags 0x1E, logged as 30. SC_CLOSE is 0xF060, logged
    // as 61536.
    const MapCase cases[] = {
        {"base class entry, unpacked size", WM_SIZE, SIZE_RESTORED, MAKELPARAM(30, 40), "base OnSize 0 30 40", 0},
        {"signed coordinates", WM_MOVE, 0, MAKELPARAM(-5, 7), "OnMove -5 7", 0},
        {"derived entry wins over the base's", WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, -2), "OnLButtonDown 1 3,-2", 0},
        {"wheel: keys, signed delta, point", WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, WORD(-120)), MAKELPARAM(9, 9),
         "OnMouseWheel 4 -120 9", TRUE},
        {"keys: repeat and flags from lParam", WM_KEYDOWN, 'A', MAKELPARAM(2, 0x1E), "OnKeyDown 65 2 30", 0},
        {"timer id", WM_TIMER, 7, 0, "OnTimer 7", 0},
        {"window handle becomes an object", WM_SETFOCUS, 0, 0, "OnSetFocus 0", 0},
        {"DC handle becomes an object", WM_ERASEBKGND, reinterpret_cast<WPARAM>(screen), 0,
         "OnEraseBkgnd 1", TRUE},
        {"state and minimised from wParam", WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 1), 0, "OnActivate 1 1 1", 0},
        {"context menu: window and point", WM_CONTEXTMENU, 0, MAKELPARAM(-1, -1), "OnContextMenu 0 -1 -1", 0},
        {"system command", WM_SYSCOMMAND, SC_CLOSE, 5, "OnSysCommand 61536 5", 0},
        {"answer of a handler returning LRESULT", WM_NCHITTEST, 0, MAKELPARAM(12, 13), "OnNcHitTest 12 13", HTCAPTION},
        {"answer of a handler returning UINT", WM_GETDLGCODE, 0, 0, "OnGetDlgCode", 0x2004},
        {"menu handle becomes a menu object", WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(2, 1),
         "OnInitMenuPopup 1 2 1", 0},
        {"text argument", WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(kSection), "OnSettingChange intl", 0},
        {"ON_MESSAGE of a base two levels up", WM_APP + 1, 4, 5, "base OnBaseMessage 4 5", 11},
    };
    for (const MapCase& c : cases) {
        window.calls.clear();
        // SendMessage returns only after the handler has run, so the log is complete on the next
        // line.
        const LRESULT result = ::SendMessageA(window.m_hWnd, c.message, c.wParam, c.lParam);
        // Exactly one entry also rules out that a base handler ran as well. It is an assertion
        // because the next check reads the first element.
        ASSERT_EQ(window.calls.size(), 1u) << c.why;
        EXPECT_EQ(window.calls[0], c.call) << c.why;
        EXPECT_EQ(result, c.result) << c.why;
    }
    ::DestroyMenu(popup);
    ::ReleaseDC(nullptr, screen);
}

TEST_F(MessageMapTest, AMessageRegisteredAfterTheMapWasBuiltIsFound)
{
    // This lookup happens while g_lateMessage is still 0, so anything the library remembers about
    // the maps predates the registration.
    EXPECT_EQ(::SendMessageA(window.m_hWnd, WM_APP + 1, 0, 0), 11);  // the maps are in use now
    g_lateMessage = ::RegisterWindowMessageA("MarlevoMapTestLate");
    // Drops the entry that OnBaseMessage left above.
    window.calls.clear();
    EXPECT_EQ(::SendMessageA(window.m_hWnd, g_lateMessage, 3, 0), 22);
    EXPECT_EQ(window.calls, std::vector<std::string>{"OnLate 3"});
}

// No map in the chain has an entry for setting or getting text, so the window's own procedure
// stores "renamed" and gives it back, and the log stays empty.
TEST_F(MessageMapTest, UnmappedMessagesGoToTheOriginalProcedure)
{
    ::SetWindowTextA(window.m_hWnd, "renamed");
    char text[32] = {};
    ::GetWindowTextA(window.m_hWnd, text, sizeof(text));
    EXPECT_STREQ(text, "renamed");
    EXPECT_TRUE(window.calls.empty());
}

// A handler that lets default handling run midway and sees its result.
class DefaultMidwayWnd : public CWnd {
public:
    std::string seenText;
    MSG current{};

protected:
    LRESULT OnSetText(WPARAM, LPARAM lParam)
    {
        // Copied by value before anything else, because the calls below send further messages to
        // this same window.
        current = *GetCurrentMessage();
        const LRESULT result = Default();  // the original procedure stores the text
        // Read before the handler returns, so finding the new text proves that Default had already
        // stored it.
        char text[32] = {};
        ::GetWindowTextA(m_hWnd, text, sizeof(text));
        seenText = text;
        return result;
    }
    DECLARE_MESSAGE_MAP()
};

// ON_MESSAGE passes both parameters raw, which lets the handler return the result of Default
// unchanged.
BEGIN_MESSAGE_MAP(DefaultMidwayWnd, CWnd)
    ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

TEST_F(MessageMapTest, DefaultRunsTheOriginalProcedureMidwayThroughAHandler)
{
    DefaultMidwayWnd midway;
    ASSERT_TRUE(midway.CreateEx(0, marlevo::testkit::SpyWnd::ClassName(), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    ::SetWindowTextA(midway.m_hWnd, "hello");
    EXPECT_EQ(midway.seenText, "hello");
    EXPECT_EQ(midway.current.message, WM_SETTEXT);
    // The copied message must name this window as well as WM_SETTEXT, since Default works from the
    // current message and takes no arguments.
    EXPECT_EQ(midway.current.hwnd, midway.m_hWnd);
    midway.DestroyWindow();
}

}  // namespace
