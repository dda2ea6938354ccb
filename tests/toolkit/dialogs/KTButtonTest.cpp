// The themed button's behaviour: the check state of each kind, radio groups,
// the commands its parent hears for clicks, keys, double clicks and
// auto-repeat, capture and hot state, the default button's repaint, the
// command-link messages and the accessibility answers.
#include <gtest/gtest.h>

#include <afx.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/base/CodePage.h"
#include "platform/com/Variant.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTToolkitMessages.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/dialogs/KTToolTipCtrl.h"
#include "toolkit/dialogs/KTTooltipManager.h"

namespace {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpAppUntilIdle;

// A themed button that counts its paints.
class CountingButton : public CKTButton {
public:
    // Tests zero this just before the step under test, so paints from creation or earlier steps
    // are not counted.
    int draws = 0;

    void OnDraw(CDC* dc, const CRect& rect, UINT state) override
    {
        ++draws;
        CKTButton::OnDraw(dc, rect, state);
    }
};

// The parent: records the commands of its buttons and runs a handler on each.
class ButtonParent : public CWnd {
public:
    // One WM_COMMAND taken apart: the low word of wParam is the control id, the high word the
    // notification code.
    struct Command {
        UINT id;
        UINT code;
    };
    std::vector<Command> commands;
    // May be empty, in which case commands are only recorded. It runs while the command is still
    // being handled, so a handler that destroys the sender does so in the middle of that button's
    // own click.
    std::function<void(UINT id, UINT code)> onCommand;

    // A popup without a border placed at 0,0 has its client origin at the screen origin. The
    // rectangles the tests pass for buttons are therefore screen positions too, and (200, 200)
    // lies inside the parent but on none of the small buttons.
    BOOL Make(const CRect& rect = CRect(0, 0, 300, 240))
    {
        return CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "parent", WS_POPUP | WS_VISIBLE, rect, nullptr, 0);
    }
    // Counts over all buttons without looking at the id, so a test clears the list first or
    // reckons with the running total.
    int Count(UINT code) const
    {
        int count = 0;
        for (const Command& command : commands) count += command.code == code ? 1 : 0;
        return count;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Only control notifications carry a window handle in lParam; menu and accelerator
        // commands have 0 there and are left out.
        if (message == WM_COMMAND && lParam != 0) {
            // Recorded before the handler runs, so the command is counted even if the handler
            // destroys the button that sent it.
            commands.push_back({LOWORD(wParam), HIWORD(wParam)});
            if (onCommand) onCommand(LOWORD(wParam), HIWORD(wParam));
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A headless desktop, a parent window and buttons made on it.
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(parent.Make()); }
    // Buttons go first, while their parent window still exists. The input state is reset last so
    // that a mouse button held down or a pointer position does not carry over into the next test.
    void TearDown() override
    {
        buttons.clear();
        parent.DestroyWindow();
        marlevo::user::ResetInputState();
    }

    // Creates a button on the parent and waits until its first paints are over. The order of calls
    // matters for radio tests, because a group runs in creation order from one WS_GROUP button to
    // the next. The returned reference stays valid when more buttons are added: the vector moves
    // its pointers, not the buttons.
    CountingButton& Add(DWORD style, const CRect& rect, const char* text = "Button", UINT id = 0)
    {
        buttons.push_back(std::make_unique<CountingButton>());
        CountingButton& button = *buttons.back();
        // The new button is already in the vector, so the first default id is 101 and the second
        // 102. Destroying a window does not shrink the vector, so default ids do not repeat within
        // a test.
        const UINT controlId = id != 0 ? id : UINT(100 + buttons.size());
        EXPECT_TRUE(button.Create(text, WS_CHILD | WS_VISIBLE | style, rect, &parent, controlId));
        PumpAppUntilIdle();
        return button;
    }
    // Screen coordinates, as the injected mouse input needs them. A button at (10, 10, 110, 30)
    // gives (60, 20).
    static CPoint Centre(CWnd& window)
    {
        CRect rect;
        window.GetWindowRect(rect);
        return rect.CenterPoint();
    }
    // Answers 0 for unchecked, 1 for checked and 2 for mixed; kinds without a check answer 0.
    static LRESULT Check(CWnd& button) { return button.SendMessage(BM_GETCHECK); }
    void Click(CWnd& button)
    {
        marlevo::testkit::ClickAt(Centre(button));
        PumpAppUntilIdle();
    }
    // Keyboard input goes to the window with the focus, so the focus is moved and its messages
    // handled before the key is pressed. A key that moves the focus on, such as an arrow in a
    // radio group, leaves it there.
    void Key(CWnd& button, BYTE key)
    {
        button.SetFocus();
        PumpAppUntilIdle();
        marlevo::testkit::PressKey(key);
        PumpAppUntilIdle();
    }

    // Declared first so that it is built before the windows and outlives them, since members are
    // destroyed in reverse order.
    HeadlessDesktop desktop{640, 480};
    ButtonParent parent;
    // Owns the button objects until TearDown. Tests destroy only the windows, so references from
    // Add remain usable objects afterwards.
    std::vector<std::unique_ptr<CountingButton>> buttons;
};

// ---------------------------------------------------------------- check state

struct ClickRow {
    DWORD type;
    LRESULT afterClicks[3];  // BM_GETCHECK after the first, second and third click
    const char* why;
};

TEST_F(ButtonTest, ClicksMoveOnlyTheAutoKindsThroughTheirStates)
{
    // The expected states build on each other, as the check is not reset between clicks. For the
    // auto three-state box the first click takes 0 to 1, the second 1 to 2 and the third 2 back to
    // 0.
    const ClickRow rows[] = {
        {BS_CHECKBOX, {0, 0, 0}, "a plain check box leaves its state to the parent"},
        {BS_AUTOCHECKBOX, {1, 0, 1}, "an auto check box toggles"},
        {BS_RADIOBUTTON, {0, 0, 0}, "a plain radio leaves its state to the parent"},
        {BS_3STATE, {0, 0, 0}, "a plain three-state box leaves its state to the parent"},
        {BS_AUTO3STATE, {1, 2, 0}, "an auto three-state box cycles unchecked, checked, mixed"},
        {BS_AUTORADIOBUTTON, {1, 1, 1}, "an auto radio stays checked"},
    };
    for (const ClickRow& row : rows) {
        SCOPED_TRACE(row.why);
        CountingButton& button = Add(row.type | WS_GROUP, CRect(10, 10, 110, 30));
        parent.commands.clear();
        for (LRESULT expected : row.afterClicks) {
            Click(button);
            EXPECT_EQ(Check(button), expected);
        }
        // The parent hears of every click, including for the plain kinds whose state did not move;
        // that is how it can set their state itself.
        EXPECT_EQ(parent.Count(BN_CLICKED), 3);
        // The next row puts its button at the same place, so this window has to be gone or the two
        // would overlap.
        button.DestroyWindow();
    }
}

// A standard button swapped for a themed one keeps the check it had; a
// BM_CLICK moves an auto kind's check as a mouse click does.
TEST_F(ButtonTest, ASwappedButtonKeepsItsCheckAndBmClickMovesIt)
{
    struct Row {
        DWORD type;
        LRESULT before;
        LRESULT afterClick;
        const char* why;
    } rows[] = {
        {BS_AUTOCHECKBOX, BST_CHECKED, BST_UNCHECKED, "a checked box"},
        {BS_AUTO3STATE, BST_INDETERMINATE, BST_UNCHECKED, "a mixed three-state box"},
        {BS_AUTORADIOBUTTON, BST_CHECKED, BST_CHECKED, "a checked radio stays checked"},
        {BS_AUTOCHECKBOX, BST_UNCHECKED, BST_CHECKED, "an unchecked box"},
        {BS_PUSHBUTTON, BST_UNCHECKED, BST_UNCHECKED, "a push button has none"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // The check is set on the standard control before the themed object is attached. The
        // themed button thus has to take over a state it never saw being set.
        const HWND plain = ::CreateWindowExA(0, "BUTTON", "Box", WS_CHILD | WS_VISIBLE | row.type, 10, 10, 120, 20,
                                             parent.GetSafeHwnd(), reinterpret_cast<HMENU>(300), nullptr, nullptr);
        ::SendMessageA(plain, BM_SETCHECK, WPARAM(row.before), 0);
        CKTButton themed;
        ASSERT_TRUE(themed.SubclassWindow(plain));
        // Tested before the click, so that a check lost in the swap is told apart from a click
        // that moves it wrongly. In the mixed row 2 must survive the swap, and the click then
        // takes it to 0.
        EXPECT_EQ(Check(themed), row.before);
        parent.commands.clear();
        themed.SendMessage(BM_CLICK);
        PumpAppUntilIdle();
        EXPECT_EQ(Check(themed), row.afterClick);
        EXPECT_EQ(parent.Count(BN_CLICKED), 1) << "one click command";
        // The themed object is local to this pass, so its window is destroyed before the object
        // goes out of scope.
        themed.DestroyWindow();
    }
}

TEST_F(ButtonTest, SpaceAdvancesAnAutoCheckBoxAndSendsOneCommand)
{
    const ClickRow rows[] = {
        {BS_AUTOCHECKBOX, {1, 0, 1}, "two states"},
        {BS_AUTO3STATE, {1, 2, 0}, "three states"},
    };
    for (const ClickRow& row : rows) {
        SCOPED_TRACE(row.why);
        CountingButton& button = Add(row.type, CRect(10, 10, 110, 30));
        for (LRESULT expected : row.afterClicks) {
            // Cleared for each press, so the count of 1 holds for every single key press and not
            // just as a total over three.
            parent.commands.clear();
            Key(button, VK_SPACE);
            EXPECT_EQ(Check(button), expected);
            EXPECT_EQ(parent.Count(BN_CLICKED), 1);
        }
        button.DestroyWindow();
    }
}

// Both arrays are indexed by the value sent. The values are sent one after the other to the same
// button, so each entry also depends on the state the previous value left.
struct SetCheckRow {
    DWORD type;
    LRESULT afterSet[4];  // BM_GETCHECK after BM_SETCHECK 0, 1, 2, 3 in turn (from unchecked)
    bool repainted[4];
    const char* why;
};

TEST_F(ButtonTest, SetCheckChangesOnlyWhatTheKindHoldsAndRepaintsOnChange)
{
    // A two-state kind takes 1 as a change, then 2 and 3 both mean checked again and cause no
    // paint. The three-state kinds repaint for every value they accept, even for 0 when already
    // unchecked, while 3 leaves them at 2 without a paint.
    const SetCheckRow rows[] = {
        {BS_PUSHBUTTON, {0, 0, 0, 0}, {false, false, false, false}, "a push button ignores it"},
        {BS_CHECKBOX, {0, 1, 1, 1}, {false, true, false, false}, "its own state again is no change"},
        {BS_AUTOCHECKBOX, {0, 1, 1, 1}, {false, true, false, false}, "two states: any non-zero checks"},
        {BS_RADIOBUTTON, {0, 1, 1, 1}, {false, true, false, false}, "a radio as a two-state box"},
        {BS_AUTORADIOBUTTON, {0, 1, 1, 1}, {false, true, false, false}, "an auto radio the same"},
        {BS_3STATE, {0, 1, 2, 2}, {true, true, true, false}, "3 is no state of a three-state box"},
        {BS_AUTO3STATE, {0, 1, 2, 2}, {true, true, true, false}, "the auto one the same"},
    };
    for (const SetCheckRow& row : rows) {
        SCOPED_TRACE(row.why);
        CountingButton& button = Add(row.type | WS_GROUP, CRect(10, 10, 110, 30));
        for (int value = 0; value < 4; ++value) {
            // Messages are not pumped between this reset and the comparison below, so a repaint
            // counts only if it happens inside BM_SETCHECK itself.
            button.draws = 0;
            EXPECT_EQ(button.SendMessage(BM_SETCHECK, WPARAM(value)), 0);
            EXPECT_EQ(Check(button), row.afterSet[value]) << "value " << value;
            EXPECT_EQ(button.draws > 0, row.repainted[value]) << "value " << value;
        }
        button.DestroyWindow();
    }
}

// ---------------------------------------------------------------- radio groups

TEST_F(ButtonTest, AClickedRadioTakesTheCheckAndTheTabStopOfItsGroup)
{
    // The first three form one group, because only the first has WS_GROUP; the fourth starts
    // another. Only the first of each group begins as a tab stop.
    CountingButton& first = Add(BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, CRect(10, 10, 110, 30), "One");
    CountingButton& second = Add(BS_AUTORADIOBUTTON, CRect(10, 40, 110, 60), "Two");
    CountingButton& third = Add(BS_AUTORADIOBUTTON, CRect(10, 70, 110, 90), "Three");
    CountingButton& outside = Add(BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, CRect(10, 100, 110, 120), "Other");
    first.SendMessage(BM_SETCHECK, BST_CHECKED);
    // Checked beforehand so that a click which cleared radios beyond its own group would show up.
    outside.SendMessage(BM_SETCHECK, BST_CHECKED);

    Click(third);

    EXPECT_EQ(Check(first), 0);
    EXPECT_EQ(Check(second), 0);
    EXPECT_EQ(Check(third), 1);
    EXPECT_EQ(Check(outside), 1) << "another group keeps its check";
    // The tab stop travels with the check, so that the Tab key enters the group at the checked
    // radio.
    EXPECT_FALSE(first.GetStyle() & WS_TABSTOP);
    EXPECT_TRUE(third.GetStyle() & WS_TABSTOP);
    EXPECT_TRUE(outside.GetStyle() & WS_TABSTOP);
}

TEST_F(ButtonTest, ArrowsMoveTheCheckPastDisabledAndHiddenRadiosAndWrapAround)
{
    CountingButton& first = Add(BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, CRect(10, 10, 110, 30), "One");
    CountingButton& disabled = Add(BS_AUTORADIOBUTTON, CRect(10, 40, 110, 60), "Off");
    CountingButton& hidden = Add(BS_AUTORADIOBUTTON, CRect(10, 70, 110, 90), "Hidden");
    CountingButton& last = Add(BS_AUTORADIOBUTTON, CRect(10, 100, 110, 120), "Last");
    // WS_GROUP here ends the radio group, so the arrow walk has a neighbour it must not step onto.
    Add(BS_PUSHBUTTON | WS_GROUP, CRect(10, 130, 110, 150), "Next group");
    disabled.EnableWindow(FALSE);
    hidden.ShowWindow(SW_HIDE);
    first.SendMessage(BM_SETCHECK, BST_CHECKED);
    parent.commands.clear();

    // Two of the four radios cannot be chosen, so one press goes from the first straight to the
    // last. Check, focus and command all move together.
    Key(first, VK_DOWN);
    EXPECT_EQ(Check(last), 1);
    EXPECT_EQ(Check(first), 0);
    EXPECT_EQ(CWnd::GetFocus(), &last);
    ASSERT_EQ(parent.Count(BN_CLICKED), 1);
    // The command carries the id of the radio that received the check, not of the one that
    // received the key.
    EXPECT_EQ(parent.commands[0].id, UINT(last.GetDlgCtrlID()));

    parent.commands.clear();
    Key(last, VK_DOWN);
    EXPECT_EQ(Check(first), 1) << "the walk wraps to the group's start";
    EXPECT_EQ(Check(last), 0);
    EXPECT_EQ(parent.Count(BN_CLICKED), 1);

    parent.commands.clear();
    Key(first, VK_UP);
    EXPECT_EQ(Check(last), 1) << "backwards wraps to the group's end";
    EXPECT_EQ(parent.Count(BN_CLICKED), 1);
}

TEST_F(ButtonTest, ArrowsInAGroupOfOneDoNothing)
{
    CountingButton& alone = Add(BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, CRect(10, 10, 110, 30), "Alone");
    // Gives the arrows a following control to land on if the group's end were not respected.
    Add(BS_PUSHBUTTON | WS_GROUP, CRect(10, 40, 110, 60), "Next group");
    alone.SendMessage(BM_SETCHECK, BST_CHECKED);
    parent.commands.clear();
    // Both axes and both directions are tried. With no other radio to move to, the check stays and
    // the parent is not told of a click.
    for (BYTE key : {VK_DOWN, VK_UP, VK_RIGHT, VK_LEFT}) Key(alone, key);
    EXPECT_EQ(Check(alone), 1);
    EXPECT_EQ(parent.Count(BN_CLICKED), 0);
}

// ---------------------------------------------------------------- commands

struct KindRow {
    DWORD type;
    bool ownerDrawn;  // the platform takes a double click as one (no press)
};

// Shared by the double-click test and the test that destroys the button in its click handler, so a
// kind added here is run through both.
const KindRow kKinds[] = {
    {BS_PUSHBUTTON, true},   {BS_DEFPUSHBUTTON, true},    {BS_CHECKBOX, true},
    {BS_AUTOCHECKBOX, true}, {BS_RADIOBUTTON, false},     {BS_3STATE, false},
    {BS_AUTO3STATE, false},  {BS_AUTORADIOBUTTON, true},
};

TEST_F(ButtonTest, EveryKindGivesOneClickCommandPerPhysicalClick)
{
    for (const KindRow& kind : kKinds) {
        SCOPED_TRACE(kind.type);
        CountingButton& button = Add(kind.type | WS_GROUP, CRect(10, 10, 110, 30));
        parent.commands.clear();
        Click(button);
        EXPECT_EQ(parent.Count(BN_CLICKED), 1) << "a single click";

        parent.commands.clear();
        // Every kind must report two clicks. Kinds marked true also send one BN_DOUBLECLICKED, so
        // for them the parent hears three commands in all, for the others two.
        marlevo::testkit::DoubleClickAt(Centre(button));
        PumpAppUntilIdle();
        EXPECT_EQ(parent.Count(BN_CLICKED), 2) << "a double click is two clicks";
        EXPECT_EQ(parent.Count(BN_DOUBLECLICKED), kind.ownerDrawn ? 1 : 0);
        button.DestroyWindow();
        HeadlessDesktop::AdvanceTime(1000);  // the next click is no double click
    }
}

TEST_F(ButtonTest, ClickOnPressSendsAtThePressOnly)
{
    CountingButton& button = Add(BS_PUSHBUTTON, CRect(10, 10, 110, 30));
    button.m_bClickOnPress = TRUE;
    // The pointer is placed first, since a press is delivered to whatever lies under it.
    marlevo::user::InjectMouseMove(Centre(button));
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    PumpAppUntilIdle();
    EXPECT_EQ(parent.Count(BN_CLICKED), 1);
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    PumpAppUntilIdle();
    // The list was not cleared after the press, so a total still at 1 means the release added
    // nothing.
    EXPECT_EQ(parent.Count(BN_CLICKED), 1);
}

TEST_F(ButtonTest, EnterOnAPushButtonSendsOneCommand)
{
    CountingButton& button = Add(BS_PUSHBUTTON, CRect(10, 10, 110, 30));
    // The parent is a plain window and not a dialog, so no dialog handling of Enter takes part in
    // the result.
    Key(button, VK_RETURN);
    ASSERT_EQ(parent.Count(BN_CLICKED), 1);
    EXPECT_EQ(parent.commands[0].id, UINT(button.GetDlgCtrlID()));
}

TEST_F(ButtonTest, AutoRepeatSendsWhileThePointerHoldsTheButtonDownOverIt)
{
    CountingButton& button = Add(BS_PUSHBUTTON, CRect(10, 10, 110, 30));
    button.SetAutoRepeatDelay(200);
    const CPoint inside = Centre(button);
    const CPoint outside(200, 200);
    // Time moves in steps of 10 ms with the messages handled after each one. WM_TIMER messages do
    // not pile up in the queue, so a single jump of 1000 ms could yield one tick instead of five.
    auto runFor = [](DWORD milliseconds) {
        for (DWORD step = 0; step < milliseconds; step += 10) {
            HeadlessDesktop::AdvanceTime(10);
            PumpAppUntilIdle();
        }
    };
    marlevo::user::InjectMouseMove(inside);
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    PumpAppUntilIdle();
    runFor(1000);
    // 1000 ms at a delay of 200 ms gives five commands; the press itself adds none.
    EXPECT_EQ(parent.Count(BN_CLICKED), 5) << "every 200 ms over the button";

    marlevo::user::InjectMouseMove(outside);
    PumpAppUntilIdle();
    // Long enough for three ticks, none of which may send while the pointer is outside, although
    // the mouse button is still down.
    runFor(600);
    EXPECT_EQ(parent.Count(BN_CLICKED), 5) << "none while the pointer is away";

    marlevo::user::InjectMouseMove(inside);
    PumpAppUntilIdle();
    // 400 ms holds two more ticks, taking the total from 5 to 7.
    runFor(400);
    EXPECT_EQ(parent.Count(BN_CLICKED), 7) << "again once it is back";

    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    PumpAppUntilIdle();
    EXPECT_EQ(parent.Count(BN_CLICKED), 8) << "the release is the click itself";
    // Three more ticks would fit in here if the timer were still running.
    runFor(600);
    EXPECT_EQ(parent.Count(BN_CLICKED), 8) << "the timer stops at the release";
}

TEST_F(ButtonTest, AParentMayDestroyTheButtonInItsClickHandler)
{
    for (const KindRow& kind : kKinds) {
        SCOPED_TRACE(kind.type);
        // Allocated on its own and not through Add, because the handler deletes the object and the
        // fixture must not own it as well.
        auto* button = new CKTButton;
        ASSERT_TRUE(button->Create("Gone", WS_CHILD | WS_VISIBLE | WS_GROUP | kind.type, CRect(10, 10, 110, 30),
                                   &parent, 7));
        PumpAppUntilIdle();
        // Deletes the button while the click that sent the command is still on the call stack, so
        // the button must not touch its own members once the parent has returned. Clearing the
        // pointer, captured by reference, makes any later command a no-op instead of a second
        // delete.
        parent.onCommand = [&button](UINT, UINT code) {
            if (code != BN_CLICKED || button == nullptr) return;
            button->DestroyWindow();
            delete button;
            button = nullptr;
        };
        const CPoint at = Centre(*button);
        marlevo::testkit::ClickAt(at);
        PumpAppUntilIdle();
        // Null only if the handler ran, so this also shows that the click command arrived.
        EXPECT_EQ(button, nullptr);
        // Removed before the pass ends, because the handler refers to a pointer local to this
        // pass.
        parent.onCommand = nullptr;
        // Does nothing after a successful run; frees the button if the command never came.
        delete button;
        HeadlessDesktop::AdvanceTime(1000);
    }
}

// ---------------------------------------------------------------- capture and hot state

TEST_F(ButtonTest, CancelModeFocusLossAndDisablingReleaseThePress)
{
    // Each action receives the pressed button first and an idle one second. Only the focus case
    // needs the second, as somewhere for the focus to go.
    const std::vector<std::pair<const char*, std::function<void(CKTButton&, CKTButton&)>>> cases = {
        {"cancel mode", [](CKTButton& button, CKTButton&) { button.SendMessage(WM_CANCELMODE); }},
        {"focus loss", [](CKTButton&, CKTButton& other) { other.SetFocus(); }},
        {"disabling", [](CKTButton& button, CKTButton&) { button.EnableWindow(FALSE); }},
    };
    for (const auto& [name, action] : cases) {
        SCOPED_TRACE(name);
        CountingButton& button = Add(BS_PUSHBUTTON, CRect(10, 10, 110, 30));
        CountingButton& other = Add(BS_PUSHBUTTON, CRect(10, 40, 110, 60));
        marlevo::user::InjectMouseMove(Centre(button));
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
        PumpAppUntilIdle();
        // The press must really be in force with the mouse captured, otherwise the checks after
        // the action would pass without showing anything.
        ASSERT_TRUE(button.IsPushed());
        ASSERT_EQ(CWnd::GetCapture(), &button);

        action(button, other);
        PumpAppUntilIdle();
        EXPECT_FALSE(button.IsPushed());
        EXPECT_FALSE(button.IsHighlighted());
        EXPECT_FALSE(button.IsCaptured());
        EXPECT_NE(CWnd::GetCapture(), &button);
        // The injected mouse button is still down although the themed button has let go; it is
        // raised here so that the next case can start with a fresh press.
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
        PumpAppUntilIdle();
        button.DestroyWindow();
        other.DestroyWindow();
    }
}

TEST_F(ButtonTest, LeavingWithTheButtonDownDrawsItRaisedUntilThePointerComesBack)
{
    CountingButton& button = Add(BS_PUSHBUTTON, CRect(10, 10, 110, 30));
    marlevo::user::InjectMouseMove(Centre(button));
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    PumpAppUntilIdle();
    marlevo::user::InjectMouseMove(CPoint(200, 200));
    PumpAppUntilIdle();
    // The press is suspended and not ended: the mouse button stays down, and coming back over the
    // button pushes it in again with no new press.
    EXPECT_FALSE(button.IsPushed());
    marlevo::user::InjectMouseMove(Centre(button));
    PumpAppUntilIdle();
    EXPECT_TRUE(button.IsPushed());
    // Leaves once more so that the release falls outside; the count below covers the whole
    // sequence, including the return in between.
    marlevo::user::InjectMouseMove(CPoint(200, 200));
    PumpAppUntilIdle();
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    PumpAppUntilIdle();
    EXPECT_EQ(parent.Count(BN_CLICKED), 0) << "a release outside is no click";
}

// ---------------------------------------------------------------- default button

struct FocusRow {
    // The kinds are those of the buttons to create, except that BS_DEFPUSHBUTTON as the target
    // stands for the default button already there.
    DWORD from;      // the button that has the focus
    DWORD to;        // where it goes
    bool repainted;  // the default button is repainted
    const char* why;
};

TEST_F(ButtonTest, TheDefaultButtonIsRepaintedWhenAPushButtonTakesOrLeavesTheFocus)
{
    const FocusRow rows[] = {
        {BS_CHECKBOX, BS_PUSHBUTTON, true, "a push button taking the focus"},
        {BS_PUSHBUTTON, BS_PUSHBUTTON, true, "from one push button to another"},
        {BS_PUSHBUTTON, BS_CHECKBOX, true, "to a check box: the default shows its frame again"},
        {BS_PUSHBUTTON, BS_DEFPUSHBUTTON, false, "to the default button: it repaints itself"},
    };
    for (const FocusRow& row : rows) {
        SCOPED_TRACE(row.why);
        CountingButton& defaultButton = Add(BS_DEFPUSHBUTTON, CRect(10, 10, 110, 30), "OK");
        CountingButton& from = Add(row.from, CRect(10, 40, 110, 60), "From");
        CountingButton& to = row.to == BS_DEFPUSHBUTTON ? defaultButton : Add(row.to, CRect(10, 70, 110, 90), "To");
        from.SetFocus();
        PumpAppUntilIdle();
        // Reset only after the first focus change has been handled, so just the paints caused by
        // the second one count.
        defaultButton.draws = 0;
        to.SetFocus();
        PumpAppUntilIdle();
        if (&to == &defaultButton) {
            // Exactly one paint is demanded. A second would mean it was repainted both for gaining
            // the focus and again as the default button.
            EXPECT_EQ(defaultButton.draws, 1) << "only its own focus repaint";
        } else {
            EXPECT_EQ(defaultButton.draws > 0, row.repainted);
        }
        // The vector still holds the buttons of earlier rows; they have no window left, so the
        // call has no effect on them.
        for (auto& button : buttons) button->DestroyWindow();
    }
}

// ---------------------------------------------------------------- command links

TEST_F(ButtonTest, ACommandLinkKeepsItsNoteInUtf16)
{
    CountingButton& link = Add(BS_COMMANDLINK, CRect(10, 10, 210, 70), "Open");
    // Characters from several scripts, which no single Western code page can hold, so the note
    // survives only if it is kept as UTF-16. It is 10 units long.
    const std::u16string note = u"Grüße – 東京";
    EXPECT_EQ(link.SendMessage(BCM_SETNOTE, 0, LPARAM(note.c_str())), 1);
    EXPECT_EQ(link.SendMessage(BCM_GETNOTELENGTH), LRESULT(note.size()));

    // Filled with x, so that the terminating zero is seen to be written and not merely found
    // there.
    std::u16string buffer(note.size() + 1, u'x');
    // On input the capacity in UTF-16 units with the terminator included, here 11, whereas
    // BCM_GETNOTELENGTH leaves the terminator out and answers 10.
    DWORD length = DWORD(buffer.size());
    EXPECT_EQ(link.SendMessage(BCM_GETNOTE, WPARAM(&length), LPARAM(buffer.data())), 1);
    EXPECT_EQ(buffer.substr(0, note.size()), note);
    EXPECT_EQ(buffer[note.size()], u'\0');

    DWORD small = 3;
    std::u16string tooSmall(small, u'x');
    // Cleared so that an error left over from an earlier call cannot satisfy the check below.
    SetLastError(0);
    EXPECT_EQ(link.SendMessage(BCM_GETNOTE, WPARAM(&small), LPARAM(tooSmall.data())), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    // On failure the length is overwritten with the size needed, terminator included: 3 goes in
    // and 11 comes out, so a caller can allocate and ask again.
    EXPECT_EQ(small, DWORD(note.size() + 1));
}

TEST_F(ButtonTest, CommandLinkMessagesOnOtherKindsAnswerZero)
{
    CountingButton& button = Add(BS_PUSHBUTTON, CRect(10, 10, 110, 30));
    const std::u16string note = u"note";
    EXPECT_EQ(button.SendMessage(BCM_SETNOTE, 0, LPARAM(note.c_str())), 0);
    EXPECT_EQ(button.SendMessage(BCM_GETNOTELENGTH), 0);
    std::u16string buffer(8, u'x');
    DWORD length = 8;
    EXPECT_EQ(button.SendMessage(BCM_GETNOTE, WPARAM(&length), LPARAM(buffer.data())), 0);
    EXPECT_EQ(button.SendMessage(BCM_SETSHIELD, 0, 1), 0);
    // Read through the button's own accessors, to show that the refused messages also stored
    // nothing.
    EXPECT_TRUE(button.GetNote().IsEmpty());
    EXPECT_FALSE(button.IsShield());
}

TEST_F(ButtonTest, SetShieldSwapsArrowAndShield)
{
    CountingButton& link = Add(BS_COMMANDLINK, CRect(10, 10, 210, 70), "Run");
    EXPECT_FALSE(link.IsShield());
    EXPECT_EQ(link.GetImageSize(), CSize(16, 16)) << "the arrow";
    EXPECT_EQ(link.GetImages(FALSE, CKTButton::IMAGE_HOT).GetCount(), 1) << "the arrow in the hot colour";
    // The answer is 1 both for turning the shield on and for turning it off below, so it says that
    // the message was taken and not which image is now shown.
    EXPECT_EQ(link.SendMessage(BCM_SETSHIELD, 0, 1), 1);
    EXPECT_TRUE(link.IsShield());
    EXPECT_EQ(link.GetImageSize(), CSize(16, 16)) << "the shield, drawn from its SVG document";
    EXPECT_EQ(link.GetImages(FALSE, CKTButton::IMAGE_NORMAL).GetCount(), 1);
    EXPECT_EQ(link.GetImages(FALSE, CKTButton::IMAGE_HOT).GetCount(), 0) << "the shield keeps its colours";
    EXPECT_EQ(link.SendMessage(BCM_SETSHIELD, 0, 0), 1);
    EXPECT_FALSE(link.IsShield());
    EXPECT_EQ(link.GetImageSize(), CSize(16, 16)) << "the arrow again";
}

// ---------------------------------------------------------------- accessibility

struct AccRow {
    // One kind in one check state, with the accessibility answers expected for it.
    DWORD type;
    WPARAM check;
    LONG role;              // 0: the window's own answer
    LONG stateBits;         // of CHECKED and MIXED
    const char16_t* action; // null: the window's own answer
};

// Takes over the string: it is copied first and then freed, so the caller must not use or free it
// again. A null string gives an empty result, and SysFreeString accepts null.
std::u16string TakeString(BSTR text)
{
    std::u16string result = text != nullptr ? std::u16string(text) : std::u16string();
    SysFreeString(text);
    return result;
}

TEST_F(ButtonTest, AccessibilityAnswersFollowKindAndState)
{
    // The default action depends on kind and state together. A checked two-state box offers
    // UnCheck, but a checked three-state box offers Toggle and only the mixed one UnCheck. A radio
    // offers Check even when it is already checked.
    const AccRow rows[] = {
        {BS_AUTOCHECKBOX, 0, ROLE_SYSTEM_CHECKBUTTON, 0, u"Check"},
        {BS_AUTOCHECKBOX, 1, ROLE_SYSTEM_CHECKBUTTON, STATE_SYSTEM_CHECKED, u"UnCheck"},
        {BS_AUTO3STATE, 0, ROLE_SYSTEM_CHECKBUTTON, 0, u"Check"},
        {BS_AUTO3STATE, 1, ROLE_SYSTEM_CHECKBUTTON, STATE_SYSTEM_CHECKED, u"Toggle"},
        {BS_AUTO3STATE, 2, ROLE_SYSTEM_CHECKBUTTON, STATE_SYSTEM_MIXED, u"UnCheck"},
        {BS_AUTORADIOBUTTON, 0, ROLE_SYSTEM_RADIOBUTTON, 0, u"Check"},
        {BS_AUTORADIOBUTTON, 1, ROLE_SYSTEM_RADIOBUTTON, STATE_SYSTEM_CHECKED, u"Check"},
    };
    // Addresses the button itself and not a child element of it.
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    for (const AccRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "type " << row.type << " check " << row.check);
        CountingButton& button = Add(row.type | WS_GROUP, CRect(10, 10, 110, 30));
        button.SendMessage(BM_SETCHECK, row.check);
        VARIANT role{};
        ASSERT_EQ(button.get_accRole(self, &role), S_OK);
        EXPECT_EQ(role.lVal, row.role);
        VARIANT state{};
        ASSERT_EQ(button.get_accState(self, &state), S_OK);
        // Other state bits, such as those for focus, are masked out because they are not what the
        // rows describe.
        EXPECT_EQ(state.lVal & (STATE_SYSTEM_CHECKED | STATE_SYSTEM_MIXED), row.stateBits);
        BSTR action = nullptr;
        ASSERT_EQ(button.get_accDefaultAction(self, &action), S_OK);
        EXPECT_EQ(TakeString(action), std::u16string(row.action));
        button.DestroyWindow();
    }
}

TEST_F(ButtonTest, ACommandLinksNoteIsItsAccessibleDescription)
{
    CountingButton& link = Add(BS_COMMANDLINK, CRect(10, 10, 210, 70), "Open");
    link.SendMessage(BCM_SETNOTE, 0, LPARAM(u"Opens the stream"));
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR description = nullptr;
    ASSERT_EQ(link.get_accDescription(self, &description), S_OK);
    EXPECT_EQ(TakeString(description), u"Opens the stream");
}

// ---------------------------------------------------------------- toolkit messages

TEST_F(ButtonTest, ToolkitMessagesSetTheModesTheyName)
{
    CountingButton& button = Add(BS_PUSHBUTTON, CRect(10, 10, 110, 30), "&Save");
    // Set to TRUE and then to FALSE, so the result does not depend on the value the button starts
    // with.
    button.SendMessage(VIVI_ONSETCONTROLVMMODE, TRUE);
    EXPECT_TRUE(button.m_bVisualManagerStyle);
    button.SendMessage(VIVI_ONSETCONTROLVMMODE, FALSE);
    EXPECT_FALSE(button.m_bVisualManagerStyle);

    EXPECT_EQ(button.SendMessage(VIVI_ROUNDED_CORNERS_ALLOWED), 1);
    button.m_bNoRoundedCorners = TRUE;
    EXPECT_EQ(button.SendMessage(VIVI_ROUNDED_CORNERS_ALLOWED), 0);

    // Flips whatever state the button starts in, which is then read back. From there the same
    // value must cause no paint and the opposite value exactly one.
    button.SendMessage(VIVI_ONCHANGEUNDERLINE, !button.m_bShowUnderlines, 0);
    const BOOL shown = button.m_bShowUnderlines;
    button.draws = 0;
    button.SendMessage(VIVI_ONCHANGEUNDERLINE, shown, 1);
    EXPECT_EQ(button.draws, 0) << "no change, no repaint";
    // No messages are pumped before the count is read, so the repaint has to happen within the
    // message itself.
    button.SendMessage(VIVI_ONCHANGEUNDERLINE, !shown, 1);
    EXPECT_EQ(button.m_bShowUnderlines, !shown);
    EXPECT_EQ(button.draws, 1);
}

// ---------------------------------------------------------------- tooltip

TEST_F(ButtonTest, TheTooltipIsTheManagersButtonTypeAndIsMadeAgainWhenItsTypeChanges)
{
    // Local to the test and so gone before TearDown; the button's window is therefore destroyed at
    // the end of the body, while the manager still exists.
    CKTTooltipManager manager;
    const CKTToolTipParams params;
    manager.SetTooltipParams(KT_TOOLTIP_BUTTON, RUNTIME_CLASS(CKTToolTipCtrl), &params);
    CountingButton& button = Add(BS_PUSHBUTTON, CRect(10, 10, 110, 30), "Save");
    button.SetTooltipText("Save", "Saves the list of inputs.");
    auto* tip = dynamic_cast<CKTToolTipCtrl*>(button.GetToolTipCtrl());
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetDescription(), "Saves the list of inputs.");
    // Kept so that the later checks can tell whether the tooltip window was left alone or made
    // again.
    const HWND first = tip->GetSafeHwnd();

    button.SendMessage(VIVI_UPDATETOOLTIPS, 1);
    EXPECT_EQ(button.GetToolTipCtrl()->GetSafeHwnd(), first) << "another type leaves it";

    button.SendMessage(VIVI_UPDATETOOLTIPS, KT_TOOLTIP_BUTTON);
    tip = dynamic_cast<CKTToolTipCtrl*>(button.GetToolTipCtrl());
    ASSERT_NE(tip, nullptr);
    // Asks whether the old window is gone instead of comparing handles, since a new window may be
    // given a handle that was used before.
    EXPECT_FALSE(::IsWindow(first));
    CString text;
    tip->GetText(text, &button, 0);
    // Title and description were set on the tooltip that is now gone, so the button has to pass
    // them on to the new one.
    EXPECT_EQ(text, "Save");
    EXPECT_EQ(tip->GetDescription(), "Saves the list of inputs.");

    // A null text clears the tooltip's text; the tooltip control itself is checked only after the
    // window is destroyed.
    button.SetTooltipText(nullptr);
    EXPECT_TRUE(button.GetTooltipText().IsEmpty());
    button.DestroyWindow();
    EXPECT_EQ(button.GetToolTipCtrl(), nullptr) << "deleted through the manager with the window";
}

}  // namespace
