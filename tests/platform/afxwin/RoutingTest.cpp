// Routing: menu, accelerator and control commands, the update check that
// drops a disabled command, notifications with negative codes, reflection
// of every reflected message to the control's own object (plain and _EX),
// and pre-translation from a window up to the main window.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "platform/testkit/AppSpy.h"
#include "platform/testkit/MessageSpy.h"

namespace routing_test {

namespace {

// Sends messages to real window handles and checks which handlers ran, in what order and with what
// result. Handlers append short texts to one shared log, and a test compares the whole vector, so
// a missing, extra or reordered call fails. The fixture builds a parent with two children: one
// backed by a C++ object that can take reflected messages, the other a bare window whose messages
// only the parent can answer. Later tests bring their own window and application classes to check
// pre-translation through the message pump, thread messages and range entries, using the same log
// or a counter in the object.
constexpr UINT kMenuId = 100;
constexpr UINT kDisabledId = 101;
constexpr UINT kRangeFirst = 200;
constexpr UINT kRangeLast = 209;
constexpr UINT kDeclinedId = 300;
constexpr UINT kButtonId = 400;
constexpr UINT kChildId = 500;
constexpr int kClick = -2;
constexpr int kCodeMinus100 = -100;
constexpr int kCodeMinus101 = -101;
constexpr UINT kOwnerDrawButton = 4;  // ODT_BUTTON
constexpr UINT kOwnerDrawListBox = 2; // ODT_LISTBOX

// SetUp empties this log, and the table-driven tests empty it again for each row, so calls left
// over from one row cannot satisfy or spoil the next.
std::vector<std::string> g_calls;

// Formats one log entry; both numbers travel as long, so the formats must use %ld. A format with
// one or no placeholder is fine, because printf functions ignore surplus arguments. Text("parent
// range %ld", 203) gives "parent range 203".
std::string Text(const char* format, long a = 0, long b = 0)
{
    char buffer[96];
    std::snprintf(buffer, sizeof(buffer), format, a, b);
    return buffer;
}

// Gives Parent a base map to fall back on. kDeclinedId is mapped here and in Parent, so this
// handler runs only after Parent's own handler has declined the command.
class BaseParent : public CWnd {
protected:
    void OnDeclinedInBase() { g_calls.push_back("base declined-id command"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BaseParent, CWnd)
    ON_COMMAND(kDeclinedId, OnDeclinedInBase)
END_MESSAGE_MAP()

class Parent : public BaseParent {
protected:
    // Reached by both the menu and the accelerator row, since the notification codes 0 and 1
    // without a sending window both count as a plain command.
    void OnMenu() { g_calls.push_back("parent menu command"); }
    // Must not run in these tests: an entry from it would mean that the update check was skipped
    // before the command was dispatched.
    void OnDisabled() { g_calls.push_back("parent disabled command"); }
    // Runs when the command arrives, not only when a menu is drawn. Disabling the command here is
    // what keeps OnDisabled from being called.
    void OnUpdateDisabled(CCmdUI* ui) { ui->Enable(FALSE); }
    void OnRange(UINT id) { g_calls.push_back(Text("parent range %ld", id)); }
    // The BOOL result belongs to ON_COMMAND_EX: FALSE means not handled, so the search goes on to
    // the map of BaseParent. Returning TRUE would end it here and lose the second log entry.
    BOOL OnDeclined(UINT id)
    {
        g_calls.push_back(Text("parent declines %ld", id));
        return FALSE;
    }
    void OnButton() { g_calls.push_back("parent button clicked"); }
    // Sees code 2 only because Control::OnCode2 returns FALSE first; a control that kept the
    // notification would hide it from the parent.
    void OnChildCode2() { g_calls.push_back("parent control code 2"); }
    // The 5 stored through result becomes the return value of SendMessage, which the test reads
    // back. The code field is unsigned, so it goes through int before long; otherwise -2 would
    // print as 4294967294 where long has 64 bits.
    void OnClick(NMHDR* header, LRESULT* result)
    {
        g_calls.push_back(Text("parent notify %ld", long(int(header->code))));
        *result = 5;
    }
    // Separate handlers for -100 and -101 show that negative codes are told apart exactly and are
    // not cut or merged on the way to the map.
    void OnMinus100(NMHDR* header, LRESULT*) { g_calls.push_back(Text("parent notify %ld", long(int(header->code)))); }
    void OnMinus101(NMHDR* header, LRESULT*) { g_calls.push_back(Text("parent notify %ld", long(int(header->code)))); }
    DECLARE_MESSAGE_MAP()
};

// Control notifications are keyed by code and id together, so kChildId can have one entry for
// control code 2 and another for notify code -101. The two kDeclinedId entries, here and in the
// base map, are searched derived class first.
BEGIN_MESSAGE_MAP(Parent, BaseParent)
    ON_COMMAND(kMenuId, OnMenu)
    ON_COMMAND(kDisabledId, OnDisabled)
    ON_UPDATE_COMMAND_UI(kDisabledId, OnUpdateDisabled)
    ON_COMMAND_RANGE(kRangeFirst, kRangeLast, OnRange)
    ON_COMMAND_EX(kDeclinedId, OnDeclined)
    ON_CONTROL(0, kButtonId, OnButton)
    ON_CONTROL(2, kChildId, OnChildCode2)
    ON_NOTIFY(kClick, kButtonId, OnClick)
    ON_NOTIFY(kCodeMinus100, kButtonId, OnMinus100)
    ON_NOTIFY(kCodeMinus101, kChildId, OnMinus101)
END_MESSAGE_MAP()

// A control that handles what its parent reflects to it.
class Control : public CWnd {
public:
    // Public so that the colour row can compare the message result with the very handle the
    // control returned. It is a stock object, so nobody has to delete it.
    HBRUSH brush = reinterpret_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    void DrawItem(LPDRAWITEMSTRUCT) override { g_calls.push_back("control DrawItem"); }
    // The height goes back through the caller's structure, not through the message result, so the
    // test checks for 17 separately after its loop.
    void MeasureItem(LPMEASUREITEMSTRUCT item) override
    {
        g_calls.push_back("control MeasureItem");
        item->itemHeight = 17;
    }
    // The answer is passed back as the message result. A negative value means that the first item
    // sorts before the second, and it must arrive with its sign intact.
    int CompareItem(LPCOMPAREITEMSTRUCT) override
    {
        g_calls.push_back("control CompareItem");
        return -1;
    }
    void DeleteItem(LPDELETEITEMSTRUCT) override { g_calls.push_back("control DeleteItem"); }

protected:
    void OnCode1() { g_calls.push_back("control code 1"); }
    // FALSE from an _EX reflection handler lets the parent handle the same notification
    // afterwards; the plain form used for OnCode1 ends the routing at the control.
    BOOL OnCode2()
    {
        g_calls.push_back("control code 2, parent too");
        return FALSE;
    }
    // A plain reflection entry counts as handled, so the 9 is what the sender gets and the
    // parent's map is not asked.
    void OnClickReflect(NMHDR*, LRESULT* result)
    {
        g_calls.push_back("control click");
        *result = 9;
    }
    // Declines without touching the result, so the expected answer stays 0 while the parent's
    // OnMinus101 runs second.
    BOOL OnMinus101Reflect(NMHDR*, LRESULT*)
    {
        g_calls.push_back("control -101, parent too");
        return FALSE;
    }
    // Logs whether a device context arrived, as 1 or 0, instead of its address, which would differ
    // from run to run. Returning a brush that is not null marks the message as answered by the
    // control.
    HBRUSH CtlColor(CDC* dc, UINT kind)
    {
        g_calls.push_back(Text("control CtlColor %ld %ld", kind, dc != nullptr));
        return brush;
    }
    void HScroll(UINT code, UINT position) { g_calls.push_back(Text("control HScroll %ld %ld", code, position)); }
    void VScroll(UINT code, UINT position) { g_calls.push_back(Text("control VScroll %ld %ld", code, position)); }
    // For WM_CREATE the sender packs the child's id into the high word, so only the low word is
    // the event. MAKEWPARAM(WM_CREATE, 500) is therefore logged as 1.
    void ParentNotify(UINT message, LPARAM) { g_calls.push_back(Text("control ParentNotify %ld", LOWORD(message))); }
    // The 3 here and the 4 from CharToItem differ so that a mix-up of the two reflected key
    // messages shows in the result as well as in the log.
    int VKeyToItem(UINT key, UINT index)
    {
        g_calls.push_back(Text("control VKeyToItem %ld %ld", key, index));
        return 3;
    }
    int CharToItem(UINT key, UINT index)
    {
        g_calls.push_back(Text("control CharToItem %ld %ld", key, index));
        return 4;
    }
    DECLARE_MESSAGE_MAP()
};

// The ON_WM_..._REFLECT macros take no handler name. They bind to members with fixed names and
// signatures, such as CtlColor and HScroll, so renaming one of those breaks its entry.
BEGIN_MESSAGE_MAP(Control, CWnd)
    ON_CONTROL_REFLECT(1, OnCode1)
    ON_CONTROL_REFLECT_EX(2, OnCode2)
    ON_NOTIFY_REFLECT(kClick, OnClickReflect)
    ON_NOTIFY_REFLECT_EX(kCodeMinus101, OnMinus101Reflect)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_DRAWITEM_REFLECT()
    ON_WM_MEASUREITEM_REFLECT()
    ON_WM_COMPAREITEM_REFLECT()
    ON_WM_DELETEITEM_REFLECT()
    ON_WM_HSCROLL_REFLECT()
    ON_WM_VSCROLL_REFLECT()
    ON_WM_PARENTNOTIFY_REFLECT()
    ON_WM_VKEYTOITEM_REFLECT()
    ON_WM_CHARTOITEM_REFLECT()
END_MESSAGE_MAP()

class RoutingTest : public ::testing::Test {
protected:
    // The parent has to exist first, as both children are created inside it. A failed ASSERT
    // leaves SetUp early, and googletest then skips the test body.
    void SetUp() override
    {
        g_calls.clear();
        ASSERT_TRUE(parent.CreateEx(0, marlevo::testkit::SpyWnd::ClassName(), "parent", WS_POPUP, 0, 0, 200, 100,
                                    nullptr, nullptr));
        ASSERT_TRUE(control.Create(marlevo::testkit::SpyWnd::ClassName(), "control", WS_CHILD | WS_VISIBLE,
                                   CRect(0, 0, 40, 20), &parent, kChildId));
        // Created through the plain API, so no CWnd object is attached to this handle. There is
        // nothing to reflect to, and its notifications go straight to the parent's map.
        button = ::CreateWindowExA(0, marlevo::testkit::SpyWnd::ClassName(), "button", WS_CHILD | WS_VISIBLE, 50, 0,
                                   40, 20, parent.m_hWnd, reinterpret_cast<HMENU>(UINT_PTR(kButtonId)), nullptr,
                                   nullptr);
        g_calls.clear();  // the control's creation was reflected to it already
    }
    // The lockout handle lives in the thread state and outlasts the fixture. Left set, it could
    // suppress control notifications in a later test on the same thread.
    void TearDown() override { AfxGetThreadState()->m_hLockoutNotifyWindow = nullptr; }

    // Builds WM_COMMAND as Windows does: id in the low word, code in the high word and the sending
    // control in lParam. A null sender marks a menu or accelerator command.
    LRESULT Command(UINT id, UINT code, HWND from = nullptr)
    {
        return ::SendMessageA(parent.m_hWnd, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(from));
    }
    // The header may live on the stack because SendMessage returns only after the parent has
    // handled it; a posted message would outlive it.
    LRESULT Notify(HWND from, UINT id, int code)
    {
        NMHDR header{from, id, UINT(code)};
        return ::SendMessageA(parent.m_hWnd, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&header));
    }

    // Declared first, so it is constructed before the window objects and destroyed after them.
    marlevo::testkit::HeadlessDesktop desktop;
    Parent parent;
    Control control;
    HWND button = nullptr;
};

// Each row sends one WM_COMMAND and names the complete log it should leave; an empty list means
// that no handler may run.
TEST_F(RoutingTest, CommandsFromMenusAcceleratorsAndControls)
{
    struct Case {
        const char* why;
        UINT id;
        UINT code;
        bool fromControl;
        std::vector<std::string> calls;
    };
    // Sender and code together select the kind of command: null with 0 is a menu, null with 1 an
    // accelerator, and a window with 0 a control notification. The range row sends 200 + 3, so its
    // handler must report 203, the id itself and not the offset in the range.
    const Case cases[] = {
        {"menu command", kMenuId, 0, false, {"parent menu command"}},
        {"accelerator command", kMenuId, 1, false, {"parent menu command"}},
        {"disabled by its update handler: dropped", kDisabledId, 0, false, {}},
        {"range passes the id", kRangeFirst + 3, 0, false, {"parent range 203"}},
        {"_EX declining lets the base class take it", kDeclinedId, 0, false,
         {"parent declines 300", "base declined-id command"}},
        {"control notification by code and id", kButtonId, 0, true, {"parent button clicked"}},
        {"unmapped command", 999, 0, false, {}},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        Command(c.id, c.code, c.fromControl ? button : nullptr);
        EXPECT_EQ(g_calls, c.calls) << c.why;
    }
}

TEST_F(RoutingTest, NotificationsKeepNegativeCodesAndAnswer)
{
    // The button has no object to reflect to, so the answer 5 can only come from Parent::OnClick.
    EXPECT_EQ(Notify(button, kButtonId, kClick), 5);
    // A marker between the two sends, so the comparison also shows which send produced which
    // entry.
    g_calls.push_back("|");
    Notify(button, kButtonId, kCodeMinus100);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"parent notify -2", "|", "parent notify -100"}));
}

TEST_F(RoutingTest, NothingFromControlsWhileLockedOutButMenusStillWork)
{
    // The lockout names the window that must ignore its controls. The two sends from the button
    // are dropped, while the menu command has no sending window and still gets through, leaving
    // exactly one entry.
    AfxGetThreadState()->m_hLockoutNotifyWindow = parent.m_hWnd;
    Command(kButtonId, 0, button);
    Notify(button, kButtonId, kClick);
    Command(kMenuId, 0);
    EXPECT_EQ(g_calls, std::vector<std::string>{"parent menu command"});
}

// Sends the parent each message type that MFC reflects and checks both log and result. Rows with a
// plain handler must show the control alone; the two _EX rows must show the control and then the
// parent.
TEST_F(RoutingTest, EachReflectedMessageReachesTheControlFirst)
{
    HDC screen = ::GetDC(nullptr);
    HWND child = control.m_hWnd;
    DRAWITEMSTRUCT draw{kOwnerDrawButton, kChildId, 0, 0, 0, child, screen, {0, 0, 1, 1}, 0};
    // This structure has no window handle, unlike the draw, compare and delete ones, so the parent
    // can find the control only by its id. The height starts at 0, so a later 17 must come from
    // the control.
    MEASUREITEMSTRUCT measure{kOwnerDrawListBox, kChildId, 0, 0, 0, 0};
    COMPAREITEMSTRUCT compare{kOwnerDrawListBox, kChildId, child, 0, 1, 1, 2, 0};
    DELETEITEMSTRUCT deleted{kOwnerDrawListBox, kChildId, 0, child, 0};
    // These headers and the structures above are locals whose addresses go into the table, so they
    // must stay alive until the loop has ended.
    NMHDR click{child, kChildId, UINT(kClick)};
    NMHDR minus101{child, kChildId, UINT(kCodeMinus101)};
    const LPARAM childParam = reinterpret_cast<LPARAM>(child);
    struct Case {
        const char* why;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        std::vector<std::string> calls;
        LRESULT result;
    };
    // Some expected numbers are derived: CtlColor 6 is the distance from WM_CTLCOLORMSGBOX to
    // WM_CTLCOLORSTATIC, 40 is VK_DOWN and 120 is the character x. In the scroll rows the low word
    // is the scroll code and the high word the position, so MAKEWPARAM(1, 7) logs "1 7".
    const Case cases[] = {
        {"command", WM_COMMAND, MAKEWPARAM(kChildId, 1), childParam, {"control code 1"}, 1},
        {"command, _EX declining", WM_COMMAND, MAKEWPARAM(kChildId, 2), childParam,
         {"control code 2, parent too", "parent control code 2"}, 1},
        {"notify", WM_NOTIFY, kChildId, reinterpret_cast<LPARAM>(&click), {"control click"}, 9},
        {"notify, _EX declining", WM_NOTIFY, kChildId, reinterpret_cast<LPARAM>(&minus101),
         {"control -101, parent too", "parent notify -101"}, 0},
        {"colours", WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(screen), childParam, {"control CtlColor 6 1"},
         reinterpret_cast<LRESULT>(control.brush)},
        {"draw item", WM_DRAWITEM, kChildId, reinterpret_cast<LPARAM>(&draw), {"control DrawItem"}, 1},
        {"measure item (found by id)", WM_MEASUREITEM, kChildId, reinterpret_cast<LPARAM>(&measure),
         {"control MeasureItem"}, 1},
        {"compare item", WM_COMPAREITEM, kChildId, reinterpret_cast<LPARAM>(&compare), {"control CompareItem"}, -1},
        {"delete item", WM_DELETEITEM, kChildId, reinterpret_cast<LPARAM>(&deleted), {"control DeleteItem"}, 1},
        {"horizontal scroll", WM_HSCROLL, MAKEWPARAM(1, 7), childParam, {"control HScroll 1 7"}, 0},
        {"vertical scroll", WM_VSCROLL, MAKEWPARAM(5, 2), childParam, {"control VScroll 5 2"}, 0},
        {"parent notify", WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, kChildId), childParam,
         {"control ParentNotify 1"}, 0},
        {"virtual key to item", WM_VKEYTOITEM, MAKEWPARAM(VK_DOWN, 3), childParam, {"control VKeyToItem 40 3"}, 3},
        {"character to item", WM_CHARTOITEM, MAKEWPARAM('x', 1), childParam, {"control CharToItem 120 1"}, 4},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        // Sent to the parent, never to the control itself, so an entry from the control proves
        // that the reflection took place.
        const LRESULT result = ::SendMessageA(parent.m_hWnd, c.message, c.wParam, c.lParam);
        EXPECT_EQ(g_calls, c.calls) << c.why;
        EXPECT_EQ(result, c.result) << c.why;
    }
    EXPECT_EQ(measure.itemHeight, 17u);
    ::ReleaseDC(nullptr, screen);
}

// Records PreTranslateMessage calls; one of them may answer TRUE.
class Translator : public CWnd {
public:
    // Keeps the pointer without copying the text, so the name must outlive the object; the test
    // passes string literals.
    explicit Translator(const char* name) : m_name(name) {}
    bool answer = false;
    int keys = 0;
    // Logs key presses only, because the pump may also fetch other messages that would upset the
    // expected list. TRUE means the message has been dealt with: no window further up is asked and
    // it is not dispatched.
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_KEYDOWN)
            g_calls.push_back(m_name);
        return answer;
    }

protected:
    // Counts messages that were really dispatched, which the log of PreTranslateMessage calls
    // cannot show.
    void OnKeyDown(UINT, UINT, UINT) { ++keys; }
    DECLARE_MESSAGE_MAP()

private:
    const char* m_name;
};

BEGIN_MESSAGE_MAP(Translator, CWnd)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

TEST_F(RoutingTest, PreTranslationRunsFromTheWindowUpToTheMainWindowAndStopsAtTheFirstTrue)
{
    // Declared before the three windows, so it is destroyed after them.
    CWinApp app("pretranslate");
    Translator main("main"), child("child"), grandchild("grandchild");
    ASSERT_TRUE(main.CreateEx(0, marlevo::testkit::SpyWnd::ClassName(), "main", WS_POPUP, 0, 0, 100, 100, nullptr,
                              nullptr));
    ASSERT_TRUE(child.Create(marlevo::testkit::SpyWnd::ClassName(), "", WS_CHILD, CRect(0, 0, 50, 50), &main, 1));
    ASSERT_TRUE(grandchild.Create(marlevo::testkit::SpyWnd::ClassName(), "", WS_CHILD, CRect(0, 0, 20, 20), &child, 2));
    // Marks where the upward walk ends; main is also the top of the parent chain grandchild,
    // child, main.
    app.m_pMainWnd = &main;
    struct Case {
        const char* why;
        Translator* stopper;
        std::vector<std::string> calls;
        int dispatched;
    };
    const Case cases[] = {
        {"nobody translates: all three, then dispatch", nullptr, {"grandchild", "child", "main"}, 1},
        {"the child translates: the main window is not asked", &child, {"grandchild", "child"}, 0},
        {"the grandchild translates", &grandchild, {"grandchild"}, 0},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        // Sets all three flags afresh, so no TRUE survives from the row before. With a null
        // stopper no window matches and nobody translates.
        for (Translator* t : {&main, &child, &grandchild})
            t->answer = t == c.stopper;
        grandchild.keys = 0;
        ::PostMessageA(grandchild.m_hWnd, WM_KEYDOWN, 'A', 0);
        // The key is posted because PreTranslateMessage is called only for messages taken from the
        // queue; SendMessage would go straight to the window procedure.
        marlevo::testkit::PumpAppUntilIdle();
        EXPECT_EQ(g_calls, c.calls) << c.why;
        EXPECT_EQ(grandchild.keys, c.dispatched) << c.why;
    }
    // Locals are destroyed in reverse order, so main goes before app, which must not be left
    // holding its address.
    app.m_pMainWnd = nullptr;
}

class ThreadMessageApp : public CWinApp {
public:
    ThreadMessageApp() : CWinApp("thread messages") {}
    WPARAM seen = 0;

protected:
    // A thread message carries no window handle, so it cannot reach a window procedure; the map of
    // the thread object is its only way here.
    void OnPing(WPARAM wParam, LPARAM) { seen = wParam; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ThreadMessageApp, CWinApp)
    ON_THREAD_MESSAGE(WM_APP + 7, OnPing)
END_MESSAGE_MAP()

TEST_F(RoutingTest, ThreadMessagesGoToTheThreadObjectsMap)
{
    // Must be constructed before the message is pumped, since the pump looks for the handler in
    // the current thread's application object.
    ThreadMessageApp app;
    ::PostThreadMessageA(::GetCurrentThreadId(), WM_APP + 7, 31, 0);
    // Exactly one message was posted, so the pump should count one; the 31 then shows that wParam
    // arrived unchanged.
    EXPECT_EQ(marlevo::testkit::PumpAppUntilIdle(), 1);
    EXPECT_EQ(app.seen, 31u);
}

// Range entries of controls, notifications and update handlers.
class RangeParent : public CWnd {
protected:
    void OnControlRange(UINT id) { g_calls.push_back(Text("control range %ld", id)); }
    void OnNotifyRange(UINT id, NMHDR*, LRESULT*) { g_calls.push_back(Text("notify range %ld", id)); }
    // Shares code -4 and id 605 with the single ON_NOTIFY entry that follows it in the same map.
    // FALSE makes the search go on past this entry, so both handlers are logged, this one first.
    BOOL OnNotifyExRange(UINT id, NMHDR*, LRESULT*)
    {
        g_calls.push_back(Text("notify _EX range declines %ld", id));
        return FALSE;
    }
    void OnNotifyAfterDecline(NMHDR*, LRESULT*) { g_calls.push_back("notify after the decline"); }
    // Lets the test see that the actual id reaches a shared handler: even ids become enabled and
    // odd ones disabled.
    void OnUpdateRange(CCmdUI* ui) { ui->Enable(ui->m_nID % 2 == 0); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RangeParent, CWnd)
    ON_CONTROL_RANGE(5, 600, 610, OnControlRange)
    ON_NOTIFY_RANGE(-3, 600, 610, OnNotifyRange)
    ON_NOTIFY_EX_RANGE(-4, 600, 610, OnNotifyExRange)
    ON_NOTIFY(-4, 605, OnNotifyAfterDecline)
    ON_UPDATE_COMMAND_UI_RANGE(700, 709, OnUpdateRange)
END_MESSAGE_MAP()

TEST_F(RoutingTest, RangeEntriesPassTheIdAndAnExRangeMayDecline)
{
    // A separate window with its own map. The fixture's button only lends its handle as the sender
    // and is not a child of this window.
    RangeParent ranges;
    ASSERT_TRUE(ranges.CreateEx(0, marlevo::testkit::SpyWnd::ClassName(), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // Creating the window may have logged something already; only the three sends that follow
    // should count.
    g_calls.clear();
    ::SendMessageA(ranges.m_hWnd, WM_COMMAND, MAKEWPARAM(603, 5), reinterpret_cast<LPARAM>(button));
    NMHDR three{button, 604, UINT(-3)};
    ::SendMessageA(ranges.m_hWnd, WM_NOTIFY, 604, reinterpret_cast<LPARAM>(&three));
    NMHDR four{button, 605, UINT(-4)};
    ::SendMessageA(ranges.m_hWnd, WM_NOTIFY, 605, reinterpret_cast<LPARAM>(&four));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"control range 603", "notify range 604",
                                                 "notify _EX range declines 605", "notify after the decline"}));
    // Both ids lie in 700 to 709. 702 must come out enabled and 703 disabled, while DoUpdate
    // returns TRUE for both because a handler was found, whatever it decided.
    for (UINT id : {702u, 703u}) {
        CTestCmdUI ui;
        ui.m_nID = id;
        EXPECT_TRUE(ui.DoUpdate(&ranges, FALSE));
        EXPECT_EQ(ui.m_bEnabled, id % 2 == 0) << id;
    }
}

}  // namespace

}  // namespace routing_test
