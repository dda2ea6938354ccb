// What the themed dialog does with input before its windows see it: the
// popup menu open over it (closed by clicks on its shadow or outside, by
// Alt, fed with keys), the thread mouse hook that closes it on clicks
// elsewhere, the keyboard cues, and the scroll that brings a focused child
// into view. The popup is a real popup menu whose area hit test the test
// scripts.
#include <gtest/gtest.h>

#include <afx.h>

#include "platform/testkit/AppSpy.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/dialogs/dialog/DialogTestKit.h"
#include "toolkit/dialogs/dialog/KTControlKinds.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/toolbars/CmdUsageCount.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"

using namespace dlgtest;
using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;

namespace {

constexpr UINT kItemCommand = 40001;

// A popup menu whose area hit test answers what the test says.
class ScriptedPopup : public CKTPopupMenu {
public:
    // The answers used below are 0 for inside the popup, 1 for its right shadow, 2 for its bottom
    // shadow and 4 for outside.
    int area = 4;
    // Ignores the point, so the positions in the test messages do not have to match the popup's
    // real place on the screen.
    int HitTestArea(CPoint) const override { return area; }
};

// Makes a scripted popup at a screen point; it deletes itself when closed.
ScriptedPopup* OpenPopup(CWnd& parent, CPoint at)
{
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING, kItemCommand, "Item");
    auto* popup = new ScriptedPopup;
    if (!popup->CreatePopup(&parent, at.x, at.y, menu, FALSE, TRUE)) {
        // A popup that failed to get its window has nothing to close, so it has to be deleted by
        // hand.
        delete popup;
        return nullptr;
    }
    return popup;
}

// Builds a message to hand straight to FilterMessage without going through the queue. The time and
// the pointer position stay zero.
MSG Message(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    MSG msg{};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    return msg;
}

// Gives each test a visible, active dialog with one edit (id 10), to whose implementation the
// messages are handed directly.
class FilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dialog.Make());
        dialog.ShowWindow(SW_SHOW);
        dialog.SetActiveWindow();
    }
    // The active popup and the customise mode are shared state outside the fixture's dialog, so
    // they are cleared here even when a test stopped early at an ASSERT.
    void TearDown() override
    {
        dialog.Impl().SetActivePopupMenu(nullptr);
        KTToolBarClass::SetCustomizeMode(FALSE);
    }

    HeadlessDesktop desktop{800, 600};
    TemplateDialog dialog{MakeTemplate({{"Edit", 10, WS_BORDER | WS_TABSTOP}})};
};

// Each row opens a new popup if it needs one, hands one message to the filter, and checks the
// return value, what the popup was sent and where the focus went.
TEST_F(FilterTest, MessagesAgainstAnOpenPopupAreConsumedOrPassed)
{
    // What the popup's window should receive from the filter: nothing, one WM_CLOSE, or one
    // WM_KEYDOWN passed on to it.
    enum Sent { kNothing, kClose, kKey };
    struct Case {
        UINT message;
        WPARAM wParam;
        bool popupOpen;
        int area;
        bool customizing;
        // The return value expected from the filter. TRUE keeps the message from its window: a
        // click on the shadow closes the popup and stops there, while a click outside closes it
        // and still reaches its target.
        bool consumed;
        Sent sent;
        bool focusToDialog;
        const char* why;
    } const cases[] = {
        {WM_LBUTTONDOWN, 0, true, 4, false, false, kClose, false, "a click outside closes the menus and passes on"},
        {WM_LBUTTONDOWN, 0, true, 1, false, true, kClose, true, "a click on the right shadow is taken"},
        {WM_RBUTTONDOWN, 0, true, 2, false, true, kClose, true, "and on the bottom shadow"},
        {WM_LBUTTONDOWN, 0, true, 0, false, false, kNothing, false, "a click inside the popup is its own"},
        {WM_LBUTTONDOWN, 0, true, 1, true, false, kNothing, false, "customising leaves the popup alone"},
        {WM_LBUTTONDOWN, 0, false, 1, false, false, kNothing, false, "no popup, nothing to do"},
        {WM_NCLBUTTONDOWN, 0, true, 2, false, true, kClose, true, "non-client clicks too"},
        {WM_SYSKEYDOWN, VK_MENU, true, 4, false, true, kClose, false, "Alt closes an open popup"},
        {WM_SYSKEYDOWN, VK_MENU, false, 4, false, false, kNothing, false, "Alt without a popup shows the cues"},
        {WM_SYSKEYUP, VK_MENU, true, 4, false, true, kNothing, false, "its release is swallowed while a popup is open"},
        {WM_SYSKEYUP, VK_MENU, false, 4, false, false, kNothing, false, "and passed without one"},
        {WM_KEYDOWN, VK_DOWN, true, 4, false, true, kKey, false, "keys go to the popup"},
        {WM_KEYDOWN, VK_DOWN, true, 4, true, false, kNothing, false, "not while customising"},
        {WM_KEYDOWN, VK_DOWN, false, 4, false, false, kNothing, false, "no popup: the dialog's own key"},
        {WM_MOUSEMOVE, 0, true, 4, false, true, kNothing, false, "a move away from the popup is taken"},
        {WM_MOUSEMOVE, 0, true, 4, true, false, kNothing, false, "not while customising"},
        {WM_MOUSEMOVE, 0, false, 4, false, false, kNothing, false, "nor without a popup"},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), false, 4, false, false, kNothing, false,
         "without the workspace's wheel routing the wheel stays"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ScriptedPopup* popup = nullptr;
        if (c.popupOpen) {
            popup = OpenPopup(dialog, CPoint(500, 300));
            ASSERT_NE(popup, nullptr);
            popup->area = c.area;
            dialog.Impl().SetActivePopupMenu(popup);
        }
        // The handle is taken before the filter runs, because closing deletes the popup object;
        // afterwards only the handle may be asked about.
        const HWND popupWindow = popup != nullptr ? popup->GetSafeHwnd() : nullptr;
        // Customise mode is on only around the filter call, so that opening and closing the popup
        // happen in normal mode.
        KTToolBarClass::SetCustomizeMode(c.customizing);
        ::SetFocus(nullptr);
        // Starts recording after the popup is open, so messages from its creation do not count.
        SentMessages sent({WM_CLOSE, WM_KEYDOWN});
        MSG msg = Message(dialog.Item(10), c.message, c.wParam, MAKELPARAM(4, 4));
        // Non-client clicks belong to the window that has the frame, so this one is addressed to
        // the dialog instead of its edit.
        if (c.message == WM_NCLBUTTONDOWN) msg.hwnd = dialog.GetSafeHwnd();
        EXPECT_EQ(dialog.Impl().FilterMessage(&msg) != FALSE, c.consumed);
        KTToolBarClass::SetCustomizeMode(FALSE);
        if (popupWindow != nullptr) {
            EXPECT_EQ(sent.Count(popupWindow, WM_CLOSE), c.sent == kClose ? 1 : 0);
            EXPECT_EQ(sent.Count(popupWindow, WM_KEYDOWN), c.sent == kKey ? 1 : 0);
            // The popup is gone exactly in the rows that send WM_CLOSE; a key passed to it, here
            // VK_DOWN, must leave it open.
            EXPECT_EQ(::IsWindow(popupWindow) != FALSE, c.sent != kClose);
            const HWND focus = ::GetFocus();
            if (c.focusToDialog) {
                EXPECT_TRUE(focus == dialog.GetSafeHwnd() || ::IsChild(dialog.GetSafeHwnd(), focus))
                    << "the dialog takes the focus (and hands it to its control)";
            }
        }
        // Closes the popup in the rows where the filter left it open, so that the next row starts
        // without one.
        if (popupWindow != nullptr && ::IsWindow(popupWindow)) ::SendMessageA(popupWindow, WM_CLOSE, 0, 0);
        dialog.Impl().SetActivePopupMenu(nullptr);
    }
}

// ---------------------------------------------------------------- the mouse hook

int g_olderHookClicks = 0;
// Kept so that OlderHook can name itself when it passes an event on, and so that the test can
// remove it.
HHOOK g_olderHook = nullptr;

// Counts button presses only for codes of zero and above, since a negative code must be passed on
// untouched. It hands each event on, whatever it did with it.
LRESULT CALLBACK OlderHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code >= 0 && wParam == WM_LBUTTONDOWN) ++g_olderHookClicks;
    return ::CallNextHookEx(g_olderHook, code, wParam, lParam);
}

// A window elsewhere on the screen, where the clicks outside the dialog land.
constexpr POINT kElsewhere{700, 520};

// Three clicks are made: on the dialog, elsewhere with the popup open, and elsewhere after it has
// closed. Only the second may close the popup, while the older hook has to see them all.
TEST_F(FilterTest, TheHookClosesThePopupOnAClickOutsideTheDialog)
{
    marlevo::testkit::MessageSpy spy;
    // Covers 650 to 770 across and 480 to 580 down, so kElsewhere at (700, 520) lands on it and
    // not on the dialog.
    const HWND elsewhere = spy.Create("elsewhere", WS_POPUP | WS_VISIBLE, 650, 480, 120, 100);
    g_olderHookClicks = 0;
    // Set before the popup is made active. Hooks installed later are called first, so this one
    // counts a click only if the dialog's hook passes it on.
    g_olderHook = ::SetWindowsHookExA(WH_MOUSE, &OlderHook, nullptr, ::GetCurrentThreadId());
    ScriptedPopup* popup = OpenPopup(dialog, CPoint(500, 300));
    ASSERT_NE(popup, nullptr);
    const HWND popupWindow = popup->GetSafeHwnd();
    // Making a popup active installs the mouse hook and notes which dialog it works for; setting
    // null further down takes both away.
    dialog.Impl().SetActivePopupMenu(popup);
    EXPECT_NE(CKTDlgImpl::GetMouseHook(), nullptr);
    EXPECT_EQ(CKTDlgImpl::GetHookedDialog(), &dialog.Impl());

    CRect inside;
    dialog.GetWindowRect(inside);
    marlevo::testkit::ClickAt(inside.CenterPoint());
    PumpUntilIdle();
    EXPECT_TRUE(::IsWindow(popupWindow)) << "a click on the dialog is the filter's, not the hook's";
    marlevo::testkit::ClickAt(kElsewhere);
    PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(popupWindow)) << "a click elsewhere closes the menus";
    EXPECT_EQ(CKTDlgImpl::GetAlivePopupMenu(), nullptr);
    EXPECT_EQ(CKTDlgImpl::GetMouseHook(), nullptr) << "the closing popup told its dialog that none is active";
    // The next click is at the same point as the last one. Too soon after it, it could arrive as a
    // double click, which the older hook does not count.
    HeadlessDesktop::AdvanceTime(1000);  // not a double click
    marlevo::testkit::ClickAt(kElsewhere);
    PumpUntilIdle();
    EXPECT_EQ(g_olderHookClicks, 3) << "an older hook still sees every click";

    // The closing popup has already removed the hook, so this shows that clearing a second time
    // does no harm and leaves both values null.
    dialog.Impl().SetActivePopupMenu(nullptr);
    EXPECT_EQ(CKTDlgImpl::GetMouseHook(), nullptr);
    EXPECT_EQ(CKTDlgImpl::GetHookedDialog(), nullptr);
    ::UnhookWindowsHookEx(g_olderHook);
    g_olderHook = nullptr;
    ::DestroyWindow(elsewhere);
}

// The popup outlives the dialog it was registered with. The hook's note of that dialog has to go
// with the dialog, or the next click would use a destroyed object.
TEST_F(FilterTest, ADestroyedDialogIsForgottenByTheHook)
{
    marlevo::testkit::MessageSpy spy;
    const HWND elsewhere = spy.Create("elsewhere", WS_POPUP | WS_VISIBLE, 650, 480, 120, 100);
    ScriptedPopup* popup = OpenPopup(dialog, CPoint(500, 300));
    ASSERT_NE(popup, nullptr);
    {
        TemplateDialog other(MakeTemplate({}));
        ASSERT_TRUE(other.Make());
        other.Impl().SetActivePopupMenu(popup);
        EXPECT_EQ(CKTDlgImpl::GetHookedDialog(), &other.Impl());
    }
    EXPECT_EQ(CKTDlgImpl::GetHookedDialog(), nullptr);
    marlevo::testkit::ClickAt(kElsewhere);
    PumpUntilIdle();
    // The pointer may still be used here because the popup was never closed; the WM_CLOSE below
    // closes it and makes it delete itself.
    EXPECT_TRUE(popup->GetSafeHwnd() != nullptr) << "nobody closes it: the hook only passes events on";
    popup->SendMessage(WM_CLOSE);
    ::DestroyWindow(elsewhere);
}

// ---------------------------------------------------------------- keyboard cues

TEST_F(FilterTest, AltShowsTheCuesToChildrenWithObjectsAndDeactivationHidesThem)
{
    enum : UINT { kThemedButton = 21, kPlainStatic = 22 };
    // The label stays a plain static: the static's kind is emptied while the dialog is made.
    const KTControlFactory staticFactory = KTSetControlFactory(KT_CONTROL_STATIC, nullptr);
    TemplateDialog cues(MakeTemplate({{"Button", kThemedButton, BS_PUSHBUTTON}, {"Static", kPlainStatic, 0}}));
    cues.EnableThemedLook(TRUE, FALSE);
    // The result is only stored, so that the factory is put back before the ASSERT can leave the
    // test.
    const BOOL made = cues.Make();
    KTSetControlFactory(KT_CONTROL_STATIC, staticFactory);
    ASSERT_TRUE(made);
    const HWND button = cues.Item(kThemedButton);
    const HWND label = cues.Item(kPlainStatic);
    // With the system setting on, the cues are visible all the time, so neither Alt nor
    // deactivation has anything to announce. With it off, each of them sends one message to the
    // button.
    for (const BOOL alwaysShown : {FALSE, TRUE}) {
        SCOPED_TRACE(alwaysShown);
        const BOOL saved = globalData.bSysKeyboardCues;
        globalData.bSysKeyboardCues = alwaysShown;
        SentMessages sent({VIVI_ONCHANGEUNDERLINE});
        MSG alt = Message(cues.GetSafeHwnd(), WM_SYSKEYDOWN, VK_MENU);
        // Alt is not consumed: the filter only announces the cues and lets the key go on to its
        // window.
        EXPECT_FALSE(cues.Impl().FilterMessage(&alt));
        cues.Impl().HandleActivate(WA_INACTIVE, nullptr);
        globalData.bSysKeyboardCues = saved;
        if (alwaysShown) {
            EXPECT_TRUE(sent.Records().empty()) << "cues always shown: nothing to tell";
            continue;
        }
        // The first message has wParam 1 to show the cues, the second 0 to hide them, and both ask
        // for a redraw with lParam 1. Reading the records by index works because the label
        // receives none.
        ASSERT_EQ(sent.Count(button, VIVI_ONCHANGEUNDERLINE), 2);
        EXPECT_EQ(sent.Count(label, VIVI_ONCHANGEUNDERLINE), 0) << "a child without an object";
        EXPECT_EQ(sent.Records()[0].wParam, 1u);
        EXPECT_EQ(sent.Records()[0].lParam, 1);
        EXPECT_EQ(sent.Records()[1].wParam, 0u);
        EXPECT_EQ(sent.Records()[1].lParam, 1);
    }
}

// ---------------------------------------------------------------- scroll to focus

TEST_F(FilterTest, TheScrollThatBringsAFocusedChildIntoView)
{
    TemplateDialog page(MakeTemplate({}, {0, 0, 100, 60}, WS_CHILD | WS_VISIBLE));
    ASSERT_TRUE(page.Make(&dialog));
    // The page has no border or caption, so its view is exactly 200 by 100, the size the expected
    // values below are worked out from.
    page.SetWindowPos(nullptr, 0, 0, 200, 100, SWP_NOZORDER | SWP_NOMOVE);
    // With a view 200 wide, a child from 250 to 550 is too wide to fit, so its end is aligned: 550
    // - 200 = 350. One from 150 to 250 begins past the middle at 100 and needs 250 - 200 = 50,
    // while one from 50 to 250 begins before it and does not scroll.
    struct Case {
        CRect child;
        CSize delta;
        const char* why;
    } const cases[] = {
        {CRect(-30, 10, -10, 30), CSize(-30, 0), "before the view"},
        {CRect(250, 10, 300, 30), CSize(250, 0), "after it and narrower: its start"},
        {CRect(250, 10, 550, 30), CSize(350, 0), "after it and wider: its end"},
        {CRect(150, 10, 250, 30), CSize(50, 0), "straddling the far edge past the middle"},
        {CRect(50, 10, 250, 30), CSize(0, 0), "straddling from before the middle"},
        {CRect(10, 120, 60, 140), CSize(0, 120), "below the view"},
        {CRect(10, 10, 60, 30), CSize(0, 0), "inside"},
    };
    int id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const HWND child = ::CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, c.child.left,
                                             c.child.top, c.child.Width(), c.child.Height(), page.GetSafeHwnd(),
                                             reinterpret_cast<HMENU>(INT_PTR(++id)), nullptr, nullptr);
        ::SetFocus(child);
        // Asking also makes the implementation remember the focused window, which is why the same
        // question on the next line answers zero. Each row makes a new child, so each starts with
        // a focus not seen before.
        EXPECT_EQ(page.Impl().GetScrollToFocusDelta(), c.delta);
        EXPECT_EQ(page.Impl().GetScrollToFocusDelta(), CSize(0, 0)) << "the same focus twice";
        ::DestroyWindow(child);
    }
}

// ---------------------------------------------------------------- commands, wheel, edit keys

TEST_F(FilterTest, AnAcceleratorCommandClosesAForeignPopupAndIsCounted)
{
    constexpr UINT kCommand = 32901;
    // The usage counter belongs to the class and may already hold counts, so the test compares
    // with this starting value and not with zero.
    const UINT countedBefore = CKTToolBar::UsageCounter().GetCount(kCommand);
    // The high word of wParam tells the sources apart: 1 for an accelerator, 0 for a menu. Only
    // the first raises the count.
    EXPECT_FALSE(dialog.Impl().HandleCommand(MAKEWPARAM(kCommand, 1), 0)) << "no popup: not consumed";
    EXPECT_EQ(CKTToolBar::UsageCounter().GetCount(kCommand), countedBefore + 1);
    EXPECT_FALSE(dialog.Impl().HandleCommand(MAKEWPARAM(kCommand, 0), 0)) << "a menu command is not an accelerator";
    EXPECT_EQ(CKTToolBar::UsageCounter().GetCount(kCommand), countedBefore + 1);

    ScriptedPopup* popup = OpenPopup(dialog, CPoint(500, 300));
    ASSERT_NE(popup, nullptr);
    dialog.Impl().SetActivePopupMenu(popup);
    const HWND popupWindow = popup->GetSafeHwnd();
    SentMessages sent({WM_KEYDOWN});
    // With a popup open the command is consumed, and Escape goes to the popup instead.
    EXPECT_TRUE(dialog.Impl().HandleCommand(MAKEWPARAM(kCommand, 1), 0));
    ASSERT_EQ(sent.Count(popupWindow, WM_KEYDOWN), 1);
    EXPECT_EQ(sent.Records().front().wParam, WPARAM(VK_ESCAPE));
    EXPECT_FALSE(::IsWindow(popupWindow)) << "Escape closed it";
    // The popup deleted itself when it closed, so the dialog must notice that and treat the
    // command as if there were none.
    EXPECT_FALSE(dialog.Impl().HandleCommand(MAKEWPARAM(kCommand, 1), 0)) << "a closed popup is not used";
}

// Adds one condition at a time: no workspace, a workspace with the option off, the option on, and
// then a disabled dialog.
TEST_F(FilterTest, TheWheelGoesUnderThePointerOnlyWithTheWorkspaceOption)
{
    CRect window;
    dialog.GetWindowRect(window);
    ::SetCursorPos(window.CenterPoint().x, window.CenterPoint().y);
    const LPARAM at = MAKELPARAM(window.CenterPoint().x, window.CenterPoint().y);
    // Addressed to the edit while the pointer is at the centre of the dialog, so a redirected
    // wheel can be told from one left where it was.
    MSG wheel = Message(dialog.Item(10), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), at);
    EXPECT_FALSE(dialog.Impl().FilterMessage(&wheel)) << "no workspace";
    CKTWorkspace workspace;
    // Creating a workspace makes it the current one, and the filter reads the option from there.
    ASSERT_EQ(CurrentWorkspace(), &workspace);
    EXPECT_FALSE(dialog.Impl().FilterMessage(&wheel)) << "the option is off";
    workspace.m_wheelToWindowUnderPointer = TRUE;
    SentMessages sent({WM_MOUSEWHEEL});
    EXPECT_TRUE(dialog.Impl().FilterMessage(&wheel));
    EXPECT_EQ(sent.Count(dialog.GetSafeHwnd(), WM_MOUSEWHEEL), 1) << "the toolkit window under the pointer";
    dialog.EnableWindow(FALSE);
    EXPECT_FALSE(dialog.Impl().FilterMessage(&wheel)) << "a disabled dialog keeps it";
    dialog.EnableWindow(TRUE);
}

// A dialog shown inside a popup: its edits' clipboard and editing keys.
TEST_F(FilterTest, KeysOfAnEditOnADialogInsideThePopupAreItsEditingKeys)
{
    ScriptedPopup* popup = OpenPopup(dialog, CPoint(400, 200));
    ASSERT_NE(popup, nullptr);
    // The second edit differs from the first only in being read-only, so the different outcome for
    // Delete comes from that style.
    TemplateDialog inner(MakeTemplate({{"Edit", 31, WS_BORDER}, {"Edit", 32, WS_BORDER | ES_READONLY}},
                                      {0, 0, 80, 40}, WS_CHILD | WS_VISIBLE));
    ASSERT_TRUE(inner.Make(popup));
    // The popup is both the active menu and the parent of this dialog. That is what makes the
    // filter treat keys as meant for the edit instead of passing them to the popup.
    inner.Impl().SetActivePopupMenu(popup);
    struct Case {
        UINT edit;
        bool consumed;
        int clears;
        const char* why;
    } const cases[] = {
        {31, true, 1, "Delete clears the selection of an editable edit"},
        {32, false, 0, "a read-only edit only copies"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ::SetFocus(inner.Item(c.edit));
        SentMessages sent({WM_CLEAR, WM_KEYDOWN});
        MSG key = Message(inner.Item(c.edit), WM_KEYDOWN, VK_DELETE);
        // For edit 31 the filter turns Delete into WM_CLEAR and consumes the key. For edit 32 it
        // sends nothing and lets the key through.
        EXPECT_EQ(inner.Impl().FilterMessage(&key) != FALSE, c.consumed);
        EXPECT_EQ(sent.Count(inner.Item(c.edit), WM_CLEAR), c.clears);
        EXPECT_EQ(sent.Count(popup->GetSafeHwnd(), WM_KEYDOWN), 0) << "the popup is the dialog's own parent";
    }
    inner.Impl().SetActivePopupMenu(nullptr);
    // The dialog's window is destroyed before its parent popup is closed, because the popup
    // deletes itself and would take its child windows with it.
    inner.DestroyWindow();
    popup->SendMessage(WM_CLOSE);
}

// Hands activation changes directly to the implementation and reads WF_STAYACTIVE, the flag for
// keeping the dialog looking active while another window has the activation.
TEST_F(FilterTest, ActivationKeepsTheDialogActiveLookingOnlyForItselfOrASyncedWindow)
{
    dialog.Impl().HandleActivate(WA_ACTIVE, nullptr);
    EXPECT_NE(dialog.m_nFlags & WF_STAYACTIVE, 0u);
    marlevo::testkit::MessageSpy spy;
    const HWND synced = spy.Create("synced", WS_POPUP, 0, 0, 10, 10);
    // Answers WM_FLOATSTATUS with FS_SYNCACTIVE, by which a window says that it shares its active
    // look with the one that asks.
    spy.SetHandler([](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
        result = FS_SYNCACTIVE;
        return message == WM_FLOATSTATUS;
    });
    dialog.Impl().HandleActivate(WA_INACTIVE, CWnd::FromHandle(synced));
    EXPECT_NE(dialog.m_nFlags & WF_STAYACTIVE, 0u) << "a window that answers FS_SYNCACTIVE";
    // This spy has no handler, so its window does not claim to be in step with the dialog, and the
    // flag has to go.
    marlevo::testkit::MessageSpy plain;
    const HWND other = plain.Create("other", WS_POPUP, 0, 0, 10, 10);
    dialog.Impl().HandleActivate(WA_INACTIVE, CWnd::FromHandle(other));
    EXPECT_EQ(dialog.m_nFlags & WF_STAYACTIVE, 0u);
    ::DestroyWindow(synced);
    ::DestroyWindow(other);
}

// A popup that hosts a dialog: the dialog's start leaves it open.
class HostingPopup : public ScriptedPopup {
public:
    // Answers FALSE so that a dialog starting inside the popup does not close its own host.
    BOOL IsClosedByDialogInit() const override { return FALSE; }
};

TEST_F(FilterTest, ADialogThatStartsClosesTheActivePopupUnlessItHostsTheDialog)
{
    for (const bool hosting : {false, true}) {
        SCOPED_TRACE(hosting ? "hosting popup" : "plain popup");
        HMENU menu = ::CreatePopupMenu();
        ::AppendMenuA(menu, MF_STRING, kItemCommand, "Item");
        ScriptedPopup* popup = hosting ? new HostingPopup : new ScriptedPopup;
        ASSERT_TRUE(popup->CreatePopup(&dialog, 500, 300, menu, FALSE, TRUE));
        const HWND popupWindow = popup->GetSafeHwnd();
        // Registers the popup as the active menu of the whole toolkit. The dialog made below has
        // no popup of its own set, so this is the only way it can find it.
        CKTPopupMenu::SetActiveMenu(popup);
        TemplateDialog starting(MakeTemplate({}));
        ASSERT_TRUE(starting.Make());
        // A plain popup is closed, and so deleted, while Make runs; the hosting one must survive
        // it. Only the window handle is used from here on, since the object may be gone.
        EXPECT_EQ(::IsWindow(popupWindow) != FALSE, hosting);
        if (::IsWindow(popupWindow)) ::SendMessageA(popupWindow, WM_CLOSE, 0, 0);
        CKTPopupMenu::SetActiveMenu(nullptr);
    }
}

// Stands for the drop-down list (a popup with an edit of its own) until
// that class lands: the filter knows it by its run-time class name.
class CKTDropDownList : public ScriptedPopup {
    // Gives the class its own run-time name. Without it the class would report the name of
    // CKTPopupMenu, and the filter would not recognise it.
    DECLARE_DYNCREATE(CKTDropDownList)
};
// The base named here is CKTPopupMenu and not ScriptedPopup, which declares no run-time class of
// its own.
IMPLEMENT_DYNCREATE(CKTDropDownList, CKTPopupMenu)

TEST_F(FilterTest, KeysReachTheDropDownListsEditWhileItsBarHasAFocusedItem)
{
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING, kItemCommand, "First");
    ::AppendMenuA(menu, MF_STRING, kItemCommand + 1, "Second");
    auto* list = new CKTDropDownList;
    ASSERT_TRUE(list->CreatePopup(&dialog, 500, 300, menu, FALSE, TRUE));
    dialog.Impl().SetActivePopupMenu(list);
    const HWND listWindow = list->GetSafeHwnd();
    // The edit is a child of the list's own window, which is how the filter can tell its focus
    // from that of an edit on the dialog.
    const HWND edit = ::CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 0, 0, 60, 16, listWindow, nullptr,
                                        nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    list->SendMessage(WM_KEYDOWN, VK_DOWN);  // the bar's first item takes the focus
    // A hot index below zero means that no item is focused. The rows below need one, so the test
    // stops here if the key did not select it.
    ASSERT_GE(list->GetMenuBar()->GetHot(), 0);
    struct Case {
        WPARAM key;
        bool editFocused;
        bool consumed;
        const char* why;
    } const cases[] = {
        {'A', true, false, "a letter reaches the focused edit of the list"},
        {VK_DOWN, true, true, "the arrows move in the list"},
        {VK_UP, true, true, "both of them"},
        {'A', false, true, "without the edit's focus the list takes the key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ::SetFocus(c.editFocused ? edit : dialog.Item(10));
        SentMessages sent({WM_KEYDOWN});
        MSG key = Message(::GetFocus(), WM_KEYDOWN, c.key);
        EXPECT_EQ(dialog.Impl().FilterMessage(&key) != FALSE, c.consumed);
        // A consumed key must have reached the list exactly once, and a key left to the edit must
        // not reach the list at all.
        EXPECT_EQ(sent.Count(listWindow, WM_KEYDOWN), c.consumed ? 1 : 0);
        ASSERT_TRUE(::IsWindow(listWindow));
        // A key may have left the bar without a focused item, so one is selected again to give the
        // next row the same start.
        if (list->GetMenuBar()->GetHot() < 0) list->SendMessage(WM_KEYDOWN, VK_DOWN);
    }
    dialog.Impl().SetActivePopupMenu(nullptr);
    list->SendMessage(WM_CLOSE);
}

// Stands for the popup that hosts a dialog until that class lands.
class CKTDlgPopupMenu : public ScriptedPopup {
    // As with the drop-down list, the run-time name is what lets the filter tell this popup from a
    // plain one.
    DECLARE_DYNCREATE(CKTDlgPopupMenu)
};
IMPLEMENT_DYNCREATE(CKTDlgPopupMenu, CKTPopupMenu)

TEST_F(FilterTest, WithAPopupOpenTheWheelGoesOnlyToTheWindowUnderThePointerOfAHostedDialog)
{
    CRect window;
    dialog.GetWindowRect(window);
    const CPoint over(window.left + 4, window.bottom - 4);  // the dialog, not its edit
    // Makes sure that the chosen corner point hits the dialog itself; over the edit or the popup
    // the counts below would mean something else.
    ASSERT_EQ(::WindowFromPoint(over), dialog.GetSafeHwnd());
    for (const bool hosting : {true, false}) {
        SCOPED_TRACE(hosting ? "a popup hosting a dialog" : "a plain popup");
        HMENU menu = ::CreatePopupMenu();
        ::AppendMenuA(menu, MF_STRING, kItemCommand, "Item");
        ScriptedPopup* popup = hosting ? new CKTDlgPopupMenu : new ScriptedPopup;
        ASSERT_TRUE(popup->CreatePopup(&dialog, 500, 300, menu, FALSE, TRUE));
        dialog.Impl().SetActivePopupMenu(popup);
        SentMessages sent({WM_MOUSEWHEEL});
        MSG under = Message(dialog.GetSafeHwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(over.x, over.y));
        EXPECT_TRUE(dialog.Impl().FilterMessage(&under)) << "taken while a popup is open";
        // The wheel is taken in both cases, but only the hosting popup lets it through to the
        // dialog; with a plain popup it is dropped.
        EXPECT_EQ(sent.Count(dialog.GetSafeHwnd(), WM_MOUSEWHEEL), hosting ? 1 : 0);
        // The point is unchanged but the target is the edit, so the message's window and the
        // window under the pointer no longer agree.
        MSG elsewhere = Message(dialog.Item(10), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(over.x, over.y));
        EXPECT_TRUE(dialog.Impl().FilterMessage(&elsewhere));
        EXPECT_EQ(sent.Count(dialog.Item(10), WM_MOUSEWHEEL), 0) << "its window is not under the pointer";
        EXPECT_EQ(sent.Count(popup->GetSafeHwnd(), WM_MOUSEWHEEL), 0) << "a popup that does not scroll";
        // Cleared while the popup still exists; the WM_CLOSE that follows deletes it, and the next
        // turn sets a new one.
        dialog.Impl().SetActivePopupMenu(nullptr);
        popup->SendMessage(WM_CLOSE);
    }
}

}  // namespace
