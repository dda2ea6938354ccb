// Scripted mouse and focus on a toolbar in a frame: the hot button and its
// status-bar text, pressing and releasing with capture, check boxes, double
// clicks on the virtual clock, cancelling, the focus given back and the
// thread mouse hook.
#include <gtest/gtest.h>

#include <afx.h>

#include <vector>

#include "platform/a11y/Accessible.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/AfxMsg.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "tests/toolkit/WorkspaceLoadSpy.h"
#include "toolkit/toolbars/CmdUsageCount.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace {

// The four ids must stay consecutive, since the frame's message map takes them as one range from
// kOpen to kGone. The buttons are inserted in this order, so their indexes are 0 to 3.
constexpr UINT kOpen = 101, kSave = 102, kBold = 103, kGone = 104;
// The style bit that makes a click toggle the button; the check-box test combines it with the
// checked and indeterminate bits.
constexpr UINT kCheckBox = 0x2;
constexpr int kButtonWidth = 30;

// The frame that owns the bar: it runs the commands, greys kGone and
// records the status-bar texts it is asked to show.
class InputFrame : public CFrameWnd {
public:
    // Ids in the order the commands were handled. The raw messages are kept apart below, because
    // the hosted-control test also needs the notification code and the control's handle.
    std::vector<UINT> commands;
    std::vector<UINT> statusTexts;
    std::vector<std::pair<WPARAM, LPARAM>> commandMessages;

    // Records before the base class handles the message, so a message is noted whether or not a
    // handler exists for it. Every message is still passed on.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SETMESSAGESTRING) statusTexts.push_back(UINT(wParam));
        if (message == WM_COMMAND) commandMessages.emplace_back(wParam, lParam);
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }

protected:
    void OnCommandRange(UINT id) { commands.push_back(id); }
    // The state comes through command updating, so the button is grey only after the bar has asked
    // the frame.
    void OnUpdateGone(CCmdUI* ui) { ui->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(InputFrame, CFrameWnd)
    ON_COMMAND_RANGE(kOpen, kGone, OnCommandRange)
    ON_UPDATE_COMMAND_UI(kGone, OnUpdateGone)
END_MESSAGE_MAP()

// A button of a fixed size that counts what its bar tells it.
class CountingButton : public CKTToolbarButton {
public:
    explicit CountingButton(UINT command) : CKTToolbarButton(command, 0, nullptr, FALSE, TRUE) {}
    // A width that depends on no text or image puts the buttons at known places: four take 120 of
    // the bar's 300 pixels and leave empty space at the right.
    SIZE CalcSize(CDC*, const CSize& defaultSize, BOOL) override { return CSize(kButtonWidth, defaultSize.cy); }
    // Counts only; the base class is not called, here or in OnCancelMode.
    void OnDblClk(CWnd*) override { ++doubleClicks; }
    void OnCancelMode() override { ++cancels; }
    int doubleClicks = 0;
    int cancels = 0;
};

// Gives each test a visible frame, a bar with four counting buttons and a mouse driven by script.
// Input is injected in screen coordinates and takes effect when the messages are pumped, so the
// helpers pump before they return and a test can check state straight after them.
class KTToolBarInputTest : public toolbartest::ToolbarResourcesTest {
protected:
    void SetUp() override
    {
        ToolbarResourcesTest::SetUp();
        frame = new InputFrame;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, "Input", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 200)));
        ASSERT_TRUE(bar.CreateToolBar(frame));
        for (UINT id : {kOpen, kSave, kBold, kGone}) bar.InsertButtonObject(new CountingButton(id));
        // The bar covers only the top 40 pixels of the 200-pixel frame. The tests use the area
        // below to leave the bar and to place other windows.
        bar.MoveWindow(0, 0, 300, 40);
        // The buttons' rectangles, which At relies on, are set by the layout.
        bar.LayoutButtons();
        marlevo::testkit::PumpUntilIdle();
        // Drops the texts shown during creation, so that a test can expect the list to be empty or
        // the last entry to be its own.
        frame->statusTexts.clear();
    }
    void TearDown() override
    {
        // The hook is installed through a static call and outlives a bar, and the help test can
        // end with it in place.
        CKTToolBar::InstallMouseHook(FALSE);
        // The bar is a child of the frame, so it goes first, while its own object is still there
        // to handle the messages.
        bar.DestroyWindow();
        frame->DestroyWindow();
        marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);  // no click of one test pairs with the next
        ToolbarResourcesTest::TearDown();
    }
    // The screen point in the middle of a button.
    POINT At(int index)
    {
        // The rectangle is in the bar's client coordinates, while injected input needs screen
        // coordinates.
        CPoint point = bar.GetButton(index)->Rect().CenterPoint();
        bar.ClientToScreen(&point);
        return point;
    }
    // The cast holds only for buttons created as CountingButton, as those of SetUp are. It must
    // not be used on a HostingButton.
    CountingButton& Button(int index) { return *static_cast<CountingButton*>(bar.GetButton(index)); }
    // A complete click: press and release, the messages handled, then a second on the virtual
    // clock so that the next click on the same spot is not taken as a double click.
    void Click(int index)
    {
        marlevo::testkit::ClickAt(At(index));
        marlevo::testkit::PumpUntilIdle();
        marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
    }
    void MoveTo(POINT point)
    {
        marlevo::user::InjectMouseMove(point);
        marlevo::testkit::PumpUntilIdle();
    }

    // Declared before the bar, so it is created earlier and destroyed later than the bar.
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    InputFrame* frame = nullptr;
    CKTToolBar bar;
};

TEST_F(KTToolBarInputTest, HoverMakesAButtonHotAndLeavingShowsTheIdleText)
{
    MoveTo(At(1));
    EXPECT_EQ(bar.m_iHighlighted, 1);
    ASSERT_FALSE(frame->statusTexts.empty());
    EXPECT_EQ(frame->statusTexts.back(), kSave);
    MoveTo(CPoint(200, 150));  // the frame below the bar
    EXPECT_EQ(bar.m_iHighlighted, -1);
    EXPECT_EQ(frame->statusTexts.back(), UINT(AFX_IDS_IDLEMESSAGE));
}

TEST_F(KTToolBarInputTest, AClickSendsTheCommandToTheFrameAndCountsTheUse)
{
    // The counter is shared by all bars and keeps the counts of earlier tests, so only the
    // difference is compared.
    const UINT before = CKTToolBar::UsageCounter().GetCount(kOpen);
    Click(0);
    EXPECT_EQ(frame->commands, std::vector<UINT>{kOpen});
    EXPECT_EQ(CKTToolBar::UsageCounter().GetCount(kOpen), before + 1);
    // After the release nothing may remain of the press: no captured button, no pressed style and
    // no window holding the mouse.
    EXPECT_EQ(bar.m_iButtonCapture, -1);
    EXPECT_EQ(bar.GetButtonStyle(0) & CKTToolbarButton::kPressed, 0u);
    EXPECT_EQ(::GetCapture(), nullptr);
}

// No user tools exist in this toolkit: every clicked command reaches the
// frame, in click order.
TEST_F(KTToolBarInputTest, WithoutUserToolsEveryClickedCommandReachesTheFrame)
{
    Click(0);
    Click(1);
    EXPECT_EQ(frame->commands, (std::vector<UINT>{kOpen, kSave}));
}

TEST_F(KTToolBarInputTest, AnAccessibleChildsDefaultActionRunsItsCommand)
{
    VARIANT child{};
    child.vt = VT_I4;
    // Accessible children count from 1, as 0 means the bar itself, so child 2 is the button at
    // index 1.
    child.lVal = 2;  // the second button
    EXPECT_EQ(bar.accDoDefaultAction(child), S_OK);
    EXPECT_EQ(frame->commands, std::vector<UINT>{kSave});
    // There are four buttons, so child 9 does not exist. The call must fail and add no command to
    // the one already recorded.
    child.lVal = 9;
    EXPECT_EQ(bar.accDoDefaultAction(child), E_INVALIDARG);
    EXPECT_EQ(frame->commands.size(), 1u);
}

TEST_F(KTToolBarInputTest, AMnemonicKeyRunsItsButtonsCommand)
{
    CKTToolbarButton* open = bar.GetButton(0);
    open->m_bText = TRUE;
    // The ampersand makes O the mnemonic. Letters without a button and keys that give no character
    // must be refused, so that others can handle them.
    bar.SetButtonText(0, "&Open");
    EXPECT_TRUE(bar.ProcessMnemonicKey('O'));
    EXPECT_FALSE(bar.ProcessMnemonicKey('Q')) << "no button has it";
    EXPECT_FALSE(bar.ProcessMnemonicKey(VK_F5)) << "no character";
    marlevo::testkit::PumpUntilIdle();  // the command is posted
    EXPECT_EQ(frame->commands, std::vector<UINT>{kOpen});
}

TEST_F(KTToolBarInputTest, PressingCapturesAndReleasingElsewhereCancels)
{
    MoveTo(At(0));
    // The button is held down, without a release, to look at the state in between.
    marlevo::user::InjectMouseButton(marlevo::testkit::MouseButton::Left, true);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(bar.m_iButtonCapture, 0);
    EXPECT_EQ(::GetCapture(), bar.GetSafeHwnd());
    EXPECT_NE(bar.GetButtonStyle(0) & CKTToolbarButton::kPressed, 0u);
    // The capture stays with button 0 while the mouse is over button 1, so only the pressed look
    // goes.
    MoveTo(At(1));
    EXPECT_EQ(bar.GetButtonStyle(0) & CKTToolbarButton::kPressed, 0u) << "pressed only while the mouse is on it";
    // Released over button 1, the click belongs to neither button: no command is sent, and only
    // button 0, which held the press, is told of the cancelling.
    marlevo::user::InjectMouseButton(marlevo::testkit::MouseButton::Left, false);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_TRUE(frame->commands.empty());
    EXPECT_EQ(Button(0).cancels, 1) << "the pressed button hears of the cancelled click";
    EXPECT_EQ(Button(1).cancels, 0);
    EXPECT_EQ(bar.m_iButtonCapture, -1);
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(KTToolBarInputTest, ADisabledButtonDoesNotPress)
{
    Click(3);  // the frame greys kGone
    // Checks that the click met a disabled button. Without this, a click that missed the bar would
    // pass the remaining checks too.
    EXPECT_NE(bar.GetButtonStyle(3) & CKTToolbarButton::kDisabled, 0u);
    EXPECT_TRUE(frame->commands.empty());
    EXPECT_EQ(bar.m_iButtonCapture, -1);
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(KTToolBarInputTest, CheckBoxesToggleAlsoOutOfTheIndeterminateState)
{
    constexpr UINT kChecked = CKTToolbarButton::kChecked, kMixed = CKTToolbarButton::kIndeterminate;
    struct Case {
        UINT before, after;
    };
    // A click clears the indeterminate bit in every case and flips the checked bit: mixed alone
    // becomes checked, mixed and checked becomes unchecked.
    const Case cases[] = {
        {kCheckBox, kCheckBox | kChecked},
        {kCheckBox | kChecked, kCheckBox},
        {kCheckBox | kMixed, kCheckBox | kChecked},
        {kCheckBox | kMixed | kChecked, kCheckBox},
        {0, 0},  // a plain button stays plain
    };
    for (const Case& c : cases) {
        // The style is set afresh before each click, so no case depends on the result of the one
        // before.
        bar.SetButtonStyle(2, c.before);
        Click(2);
        EXPECT_EQ(bar.GetButtonStyle(2), c.after) << std::hex << c.before;
    }
    // Each of the five clicks also runs the command, including the one on the plain button.
    EXPECT_EQ(frame->commands.size(), std::size(cases));
}

TEST_F(KTToolBarInputTest, TwoClicksCloseInTimeAreADoubleClick)
{
    struct Case {
        DWORD gap;
        int doubleClicks;
    };
    // The gaps lie on both sides of the double-click time: 400 ms still pairs the clicks, 600 ms
    // does not.
    for (const Case c : {Case{400, 1}, Case{600, 0}}) {
        Button(1).doubleClicks = 0;
        frame->commands.clear();
        marlevo::testkit::ClickAt(At(1));
        marlevo::testkit::PumpUntilIdle();
        marlevo::testkit::HeadlessDesktop::AdvanceTime(c.gap);
        marlevo::testkit::ClickAt(At(1));
        marlevo::testkit::PumpUntilIdle();
        // Keeps the second click of this case from pairing with the first click of the next.
        marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
        EXPECT_EQ(Button(1).doubleClicks, c.doubleClicks) << c.gap;
        EXPECT_EQ(frame->commands, (std::vector<UINT>{kSave, kSave})) << "each press runs the command";
    }
}

TEST_F(KTToolBarInputTest, CancelModeDropsThePressAndTheCapture)
{
    MoveTo(At(1));
    marlevo::user::InjectMouseButton(marlevo::testkit::MouseButton::Left, true);
    marlevo::testkit::PumpUntilIdle();
    ASSERT_EQ(bar.m_iButtonCapture, 1);
    // Sent and not posted, so the handler has finished before the next line and no pumping is
    // needed.
    bar.SendMessage(WM_CANCELMODE);
    EXPECT_EQ(bar.m_iButtonCapture, -1);
    EXPECT_EQ(bar.m_iHighlighted, -1);
    EXPECT_EQ(bar.GetButtonStyle(1) & CKTToolbarButton::kPressed, 0u);
    EXPECT_EQ(::GetCapture(), nullptr);
    // Button 0 was not the pressed one. This differs from a release elsewhere, where only the
    // pressed button is told.
    EXPECT_EQ(Button(0).cancels, 1) << "every button resets";
    // The scripted mouse button is still down after the cancel. Releasing it checks that no late
    // command is sent and makes the next press a new one.
    marlevo::user::InjectMouseButton(marlevo::testkit::MouseButton::Left, false);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_TRUE(frame->commands.empty()) << "the release after a cancel sends nothing";

    // Losing the mouse to another window cancels the same way.
    marlevo::user::InjectMouseButton(marlevo::testkit::MouseButton::Left, true);
    marlevo::testkit::PumpUntilIdle();
    ASSERT_EQ(bar.m_iButtonCapture, 1);
    // Taking the capture notifies the window that loses it at once, so the bar's state can be
    // checked without pumping.
    frame->SetCapture();
    EXPECT_EQ(bar.m_iButtonCapture, -1);
    EXPECT_EQ(bar.GetButtonStyle(1) & CKTToolbarButton::kPressed, 0u);
    ::ReleaseCapture();
    marlevo::user::InjectMouseButton(marlevo::testkit::MouseButton::Left, false);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_TRUE(frame->commands.empty());
}

// Context help asks which help id lies under a point: a command's id above
// 0x10000, a system command's that of its prompt; empty space none. A
// press in progress is cancelled and a help id ends the mouse hook.
TEST_F(KTToolBarInputTest, HelpHitTestsGiveTheHelpIdOfTheButtonUnderThePoint)
{
    // The fifth button, at index 4. Its command is a system command, which takes the other way to
    // a help id.
    bar.InsertButtonObject(new CountingButton(0xF060));  // the system menu's Close
    bar.LayoutButtons();
    struct Case {
        const char* why;
        CPoint point;
        LRESULT id;
    };
    // The command gives 0x10000 + 102. For 0xF060 the prompt is 0xEF00 + (0xF060 - 0xF000) / 16 =
    // 0xEF06, and adding 0x10000 gives 0x1EF06. The five buttons end before column 290, which is
    // still inside the bar of 300.
    const Case cases[] = {
        {"a command", bar.GetButton(1)->Rect().CenterPoint(), 0x10000 + kSave},
        {"a system command", bar.GetButton(4)->Rect().CenterPoint(), 0x1EF00 + 6},
        {"empty space", CPoint(290, 20), -1},
    };
    for (const Case& c : cases) {
        // Installed again for each case, because a help id that was found removes the hook. Only
        // the empty space, with -1, leaves it in place.
        CKTToolBar::InstallMouseHook(TRUE);
        EXPECT_EQ(bar.SendMessage(WM_HELPHITTEST, 0, MAKELPARAM(c.point.x, c.point.y)), c.id) << c.why;
        EXPECT_EQ(CKTToolBar::IsMouseHookInstalled(), c.id < 0) << c.why;
    }
}

// A right click outside customise mode leaves no button hot; from the
// keyboard (no point) the bar also lets go of the focus it took.
TEST_F(KTToolBarInputTest, TheContextMenuKeyDropsTheHotButtonAndGivesTheFocusBack)
{
    CWnd other;
    // A plain child window of the frame, below the bar, that can hold the focus. It is destroyed
    // at the end of the test, before the frame goes.
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "other", WS_CHILD | WS_VISIBLE, CRect(0, 100, 50, 150), frame, 7));
    other.SetFocus();
    bar.SetRememberFocus(TRUE);
    bar.SetFocus();
    // Set directly, so that there is a hot button to drop without moving the mouse.
    bar.m_iHighlighted = 2;
    // The position (-1, -1) is how Windows marks a context menu asked for from the keyboard.
    bar.SendMessage(WM_CONTEXTMENU, WPARAM(bar.GetSafeHwnd()), MAKELPARAM(-1, -1));
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(bar.m_iHighlighted, -1);
    EXPECT_EQ(::GetFocus(), other.GetSafeHwnd()) << "the focus went back";
    other.DestroyWindow();
}

// The mapping is a static function, so this test needs neither a frame nor a bar.
TEST(KTToolBarStatusTextTest, CommandsMapToTheirStatusBarTexts)
{
    struct Case {
        UINT command, text;
    };
    // 0, -1 and -20 give the idle text 0xE001. From 0xF000 to 0xF1EF every 16 ids share a text, so
    // 0xF010 gives 0xEF01. The ids 0xFF00 to 0xFF32 share 0xEF1F. The cases sit on both sides of
    // the limits: 0xF1F0 and 0xFF33 map to themselves, like ordinary commands.
    const Case cases[] = {
        {0, 0xE001},        {0xFFFFFFFFu, 0xE001}, {UINT(-20), 0xE001}, {0xF000, 0xEF00}, {0xF010, 0xEF01},
        {0xF1EF, 0xEF1E},   {0xF1F0, 0xF1F0},      {0xFF00, 0xEF1F},    {0xFF32, 0xEF1F}, {0xFF33, 0xFF33},
        {kOpen, kOpen},
    };
    for (const Case& c : cases) EXPECT_EQ(CKTToolBar::StatusMessageId(c.command), c.text) << std::hex << c.command;
}

TEST_F(KTToolBarInputTest, TheFocusGoesBackWhereItCameFrom)
{
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "other", WS_CHILD | WS_VISIBLE,
                               CRect(0, 100, 50, 150), frame, 7));
    other.SetFocus();
    bar.SetFocus();
    // The bar noted which window lost the focus to it. Deactivate below gives it back and forgets
    // it, so a later call cannot return the focus to an outdated window.
    EXPECT_EQ(bar.FocusToRestore(), other.GetSafeHwnd());
    bar.m_iHighlighted = 1;
    bar.Deactivate();
    EXPECT_EQ(bar.m_iHighlighted, -1);
    EXPECT_EQ(::GetFocus(), other.GetSafeHwnd());
    EXPECT_EQ(bar.FocusToRestore(), nullptr);
    EXPECT_EQ(frame->statusTexts.back(), UINT(AFX_IDS_IDLEMESSAGE));

    // Losing the focus drops the highlight too; a bar does not remember
    // another toolbar.
    CKTToolBar second;
    ASSERT_TRUE(second.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE801));
    // The second bar stores no window of its own here; the check is about what the first bar does
    // when the focus comes from a toolbar.
    second.SetRememberFocus(FALSE);
    second.SetFocus();
    bar.SetFocus();
    EXPECT_EQ(bar.FocusToRestore(), nullptr);
    bar.m_iHighlighted = 2;
    // The focus leaves without a call to Deactivate, and the highlight must go all the same.
    other.SetFocus();
    EXPECT_EQ(bar.m_iHighlighted, -1);
    second.DestroyWindow();
    other.DestroyWindow();
}

TEST_F(KTToolBarInputTest, EscapeCancelsAPressOrGivesTheFocusBack)
{
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "other", WS_CHILD | WS_VISIBLE, CRect(0, 100, 50, 150),
                               frame, 7));
    other.SetFocus();
    bar.SetFocus();
    MoveTo(At(1));
    marlevo::user::InjectMouseButton(marlevo::testkit::MouseButton::Left, true);
    marlevo::testkit::PumpUntilIdle();
    ASSERT_EQ(bar.m_iButtonCapture, 1);
    // The message is built by hand and given straight to PreTranslateMessage, so its return value
    // can be checked: TRUE means the key was used up.
    MSG escape{bar.GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
    EXPECT_TRUE(bar.PreTranslateMessage(&escape));
    EXPECT_EQ(bar.m_iButtonCapture, -1) << "first the press goes";
    EXPECT_EQ(::GetFocus(), bar.GetSafeHwnd());
    // The mouse button is still held after Escape; its release must not run the command.
    marlevo::user::InjectMouseButton(marlevo::testkit::MouseButton::Left, false);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_TRUE(frame->commands.empty());

    // With no press left, the same key now takes the second path: the highlight goes and the focus
    // returns.
    bar.m_iHighlighted = 2;
    EXPECT_TRUE(bar.PreTranslateMessage(&escape));
    EXPECT_EQ(bar.m_iHighlighted, -1);
    EXPECT_EQ(::GetFocus(), other.GetSafeHwnd()) << "then the focus goes back";
    MSG other_key{bar.GetSafeHwnd(), WM_KEYDOWN, 'A', 0, 0, {0, 0}};
    // Other keys are not used up and go on to normal handling.
    EXPECT_FALSE(bar.PreTranslateMessage(&other_key));
    other.DestroyWindow();
}

// An older mouse hook of the thread, counting the moves it sees.
int g_olderHookMoves = 0;
// Global because a hook procedure gets no context of its own and needs the handle to call the next
// hook.
HHOOK g_olderHook = nullptr;
LRESULT CALLBACK OlderHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION && wParam == WM_MOUSEMOVE) ++g_olderHookMoves;
    return ::CallNextHookEx(g_olderHook, code, wParam, lParam);
}

TEST_F(KTToolBarInputTest, TheMouseHookTracksAndPassesEverythingOn)
{
    g_olderHookMoves = 0;
    // Installed before the bar's hook. Windows calls the newest hook first, so this one sees a
    // move only if the bar's hook passes it on.
    g_olderHook = ::SetWindowsHookEx(WH_MOUSE, OlderHook, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(g_olderHook, nullptr);
    CKTToolBar::InstallMouseHook(TRUE);
    EXPECT_TRUE(CKTToolBar::IsMouseHookInstalled());
    MoveTo(At(2));
    EXPECT_EQ(bar.m_iHighlighted, 2);
    EXPECT_GE(g_olderHookMoves, 1) << "the older hook still sees the move";
    EXPECT_TRUE(frame->statusTexts.empty()) << "no status text while a menu tracks";
    // The direct call is silent as well, so the hook holds back the text itself and not only the
    // hover.
    bar.ShowCommandMessage(kOpen);
    EXPECT_TRUE(frame->statusTexts.empty());

    // The bar's hook is removed first and the older one after it, in the reverse order of
    // installing.
    CKTToolBar::InstallMouseHook(FALSE);
    EXPECT_FALSE(CKTToolBar::IsMouseHookInstalled());
    EXPECT_EQ(bar.m_iHighlighted, -1) << "removing the hook cancels tracking";
    ::UnhookWindowsHookEx(g_olderHook);
    g_olderHook = nullptr;
}

// A button hosting a window whose notification 5 triggers its command.
class HostingButton : public CKTToolbarButton {
public:
    // The window handle is only borrowed; the test creates the control and destroys it.
    HostingButton(UINT command, HWND hosted) : CKTToolbarButton(command, -1, nullptr, FALSE, TRUE), m_hosted(hosted) {}
    HWND GetHwnd() const override { return m_hosted; }
    // Only code 5 is accepted as the button's command, so the test can send one code that triggers
    // it and one that does not.
    BOOL NotifyCommand(int code) override { return code == 5; }

private:
    HWND m_hosted;
};

TEST_F(KTToolBarInputTest, HostedControlsTriggerTheirButtonsCommands)
{
    CWnd control;
    ASSERT_TRUE(control.CreateEx(0, AfxRegisterWndClass(0), "control", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20),
                                 &bar, 900));
    bar.InsertButtonObject(new HostingButton(kSave, control.GetSafeHwnd()));
    // In WM_COMMAND a control names itself by its handle in lParam, and the low word of wParam
    // holds its id.
    const LPARAM from = reinterpret_cast<LPARAM>(control.GetSafeHwnd());
    struct Case {
        int code;
        size_t posted;
    };
    for (const Case c : {Case{5, 1}, Case{6, 0}}) {
        frame->commandMessages.clear();
        bar.SendMessage(WM_COMMAND, MAKEWPARAM(900, c.code), from);
        marlevo::testkit::PumpUntilIdle();
        // ASSERT and not EXPECT, because the first element is read next.
        ASSERT_EQ(frame->commandMessages.size(), c.posted) << c.code;
        if (c.posted == 1) {
            // The frame gets the button's command in place of the control's id 900, while the
            // notification code and the control's handle stay as they were.
            EXPECT_EQ(frame->commandMessages[0].first, MAKEWPARAM(kSave, 5));
            EXPECT_EQ(frame->commandMessages[0].second, from);
        }
    }
    // Cancel from the keyboard gives the focus back.
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "other", WS_CHILD | WS_VISIBLE, CRect(0, 100, 50, 150),
                               frame, 7));
    other.SetFocus();
    bar.SetFocus();
    // IDCANCEL without a control handle is what the dialog keyboard handling sends for Escape, so
    // no hosted control is involved.
    bar.SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(::GetFocus(), other.GetSafeHwnd());
    other.DestroyWindow();
    control.DestroyWindow();
}

}  // namespace
