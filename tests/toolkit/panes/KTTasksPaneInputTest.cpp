// The tasks pane under the mouse and the keyboard: clicks, hot tasks and
// prompts, the keyboard focus, commands passed to the focused child, and
// the animated collapse of groups on the virtual clock.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <vector>

#include "platform/afxwin/AfxMsg.h"
#include "platform/testkit/AppSpy.h"
#include "platform/user/SystemProfile.h"
#include "platform/user/WinEvent.h"
#include "tests/toolkit/AccessibleVariants.h"
#include "tests/toolkit/panes/TasksPaneFixture.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace kt_tasks_pane_input_test {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpAppUntilIdle;
using taskspanetest::Click;
using taskspanetest::Key;
using taskspanetest::MoveTo;
using taskspanetest::Press;
using taskspanetest::Release;
using taskspanetest::TasksPaneTest;

namespace {

// A child window that records the commands it is sent.
class CommandSink : public CWnd {
public:
    std::vector<WPARAM> commands;

protected:
    // The whole wParam is kept. The test sends the bare id with nothing in the high word, so it
    // can be compared with IDOK directly. TRUE marks the command as handled.
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(wParam);
        return TRUE;
    }
};

// A pane that counts its animation ends.
class CountingPane : public CKTTasksPane {
public:
    int animations = 0;
    std::vector<int> heights;  // the task-area heights the animation went through

protected:
    void OnAfterGroupAnimation(CKTTasksPaneGroup*) override { ++animations; }
    void OnAnimationValueChanged(double previous, double current) override
    {
        // The base class deals with the new value first, and the height is read after that. The
        // check for null is needed because the pane has no animated group outside an animation.
        CKTTasksPane::OnAnimationValueChanged(previous, current);
        if (GetAnimatedGroup() != nullptr) heights.push_back(GetAnimatedGroup()->m_rectGroup.Height());
    }
};

// Taking the events also empties the log, so each call returns what was raised since the last one,
// in order. Events of other windows and of other objects than the client area are dropped, but
// they are used up too.
std::vector<LONG> FocusChildren(HWND pane)
{
    std::vector<LONG> children;
    for (const auto& record : marlevo::user::TakeWinEvents())
        if (record.event == EVENT_OBJECT_FOCUS && record.window == pane && record.object == OBJID_CLIENT)
            children.push_back(record.child);
    return children;
}

}  // namespace

class KTTasksPaneInputTest : public TasksPaneTest {
protected:
    // The rectangles are read at the moment of the call and are in client coordinates. Ask again
    // after a collapse or a new layout, as an older point may then lie on something else. A
    // group's m_rect is its caption, while m_rectGroup is the area of its tasks.
    CPoint TaskPoint(int group, int task) { return ScreenPoint(pane->GetTask(group, task)->m_rect.CenterPoint()); }
    CPoint CaptionPoint(int group) { return ScreenPoint(pane->GetGroup(group)->m_rect.CenterPoint()); }
};

TEST_F(KTTasksPaneInputTest, APressAndReleaseOnOneEnabledTaskPostsItsCommandOnce)
{
    MakePane(220, 300);
    // The tasks get ids that count up from the given one, so task 1 of the group posts kHandled +
    // 1.
    const int group = AddTasks(0, "Tasks", 3, taskspanetest::kHandled);
    Click(TaskPoint(group, 1));
    EXPECT_EQ(frame->commands, std::vector<UINT>{taskspanetest::kHandled + 1});
    // Pressed on one task and released on another: nothing.
    Press(TaskPoint(group, 0));
    Release(TaskPoint(group, 2));
    // Released in the empty part of the pane: nothing.
    Press(TaskPoint(group, 0));
    Release(ScreenPoint(CPoint(100, 290)));
    // Still the one command of the first click: neither of the two broken clicks added another.
    EXPECT_EQ(frame->commands.size(), 1u);
}

TEST_F(KTTasksPaneInputTest, ADisabledTaskIsNeverHotAndShowsTheIdlePrompt)
{
    MakePane(220, 300);
    const int group = AddTasks(0, "Tasks", 2, taskspanetest::kHandled);
    pane->GetTask(group, 1)->m_bEnabled = FALSE;
    MoveTo(TaskPoint(group, 0));
    EXPECT_EQ(pane->GetHotTask(), pane->GetTask(group, 0));
    EXPECT_EQ(frame->prompts.back(), WPARAM(taskspanetest::kHandled));
    // Leaving task 0 first takes the hot state away, and clearing the prompts afterwards leaves
    // just what the disabled task causes.
    MoveTo(ScreenPoint(CPoint(100, 290)));
    EXPECT_EQ(pane->GetHotTask(), nullptr);
    frame->prompts.clear();
    MoveTo(TaskPoint(group, 1));
    EXPECT_EQ(pane->GetHotTask(), nullptr);
    // Exactly one prompt, the idle one, and not the id of the disabled task, which would be
    // kHandled + 1.
    EXPECT_EQ(frame->prompts, std::vector<WPARAM>{0xE001});
    Click(TaskPoint(group, 1));
    EXPECT_TRUE(frame->commands.empty());
}

TEST_F(KTTasksPaneInputTest, TabWalksCaptionsTasksAndTheFooterWindow)
{
    MakePane(220, 400);
    auto* header = new CWnd;
    auto* footer = new CWnd;
    ASSERT_TRUE(header->Create("BUTTON", "h", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 50, 20), pane, 91));
    ASSERT_TRUE(footer->Create("BUTTON", "f", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 50, 20), pane, 92));
    pane->SetHeaderWindow(header->GetSafeHwnd());
    pane->SetFooterWindow(footer->GetSafeHwnd());
    const int first = AddTasks(0, "First", 2, taskspanetest::kHandled);
    const int labels = pane->AddGroup(0, "");  // no caption: its tasks take the focus
    pane->AddLabel(labels, "label");
    // The label takes index 0 of its group, so this task is number 1. Tab passes over the label
    // and lands here.
    pane->AddTask(labels, "plain", -1, taskspanetest::kHandled + 5);
    pane->SetFocus();
    pane->FocusFirst();
    // Captions and tasks are of different types, so the walk is kept as plain addresses. The first
    // entry is where FocusFirst landed, before any Tab; three Tabs add the other three.
    std::vector<const void*> order{pane->GetFocusedCaption()};
    for (int n = 0; n < 3; ++n) {
        Key(VK_TAB);
        order.push_back(pane->GetFocusedTask() != nullptr ? static_cast<const void*>(pane->GetFocusedTask())
                                                           : pane->GetFocusedCaption());
    }
    const std::vector<const void*> expected{pane->GetGroup(first), pane->GetTask(first, 0), pane->GetTask(first, 1),
                                            pane->GetTask(labels, 1)};
    EXPECT_EQ(order, expected);
    // The fourth Tab starts at the last task, so the focus leaves the pane's own items for the
    // footer window.
    Key(VK_TAB);
    EXPECT_EQ(::GetFocus(), footer->GetSafeHwnd());
    // Back up from the first caption reaches the header.
    pane->SetFocus();
    // The last Tab moved the focus to the footer, so the pane needs both the window focus and a
    // focused caption again before it can walk backwards.
    pane->SetFocusedItem(nullptr, pane->GetGroup(first));
    // Shift is held down around the Tab and let go afterwards, or it would still count as pressed
    // for later keys.
    marlevo::user::InjectKey(VK_SHIFT, true);
    Key(VK_TAB);
    marlevo::user::InjectKey(VK_SHIFT, false);
    PumpAppUntilIdle();
    EXPECT_EQ(::GetFocus(), header->GetSafeHwnd());
    // The pane is told to forget both windows before they are destroyed, so that it does not keep
    // handles to windows that are gone. A plain CWnd does not delete itself, hence the deletes.
    pane->SetHeaderWindow(nullptr);
    pane->SetFooterWindow(nullptr);
    header->DestroyWindow();
    footer->DestroyWindow();
    delete header;
    delete footer;
}

TEST_F(KTTasksPaneInputTest, KeysToggleTheFocusedGroupAtOnce)
{
    struct Case {
        UINT key;
        BOOL collapsedBefore;
        BOOL collapsedAfter;
    };
    // Return toggles, Left and minus close, Right and plus open. The rows where before and after
    // are equal show that closing a closed group or opening an open one changes nothing.
    const Case cases[] = {{VK_RETURN, FALSE, TRUE}, {VK_RETURN, TRUE, FALSE}, {VK_LEFT, FALSE, TRUE},
                          {VK_LEFT, TRUE, TRUE},    {VK_SUBTRACT, FALSE, TRUE}, {VK_RIGHT, TRUE, FALSE},
                          {VK_ADD, TRUE, FALSE},    {VK_ADD, FALSE, FALSE}};
    MakePane(220, 300);
    // Animation is switched on so that the check for no running animation means something: a key
    // closes the group at once even then.
    pane->EnableAnimation(TRUE);
    const int group = AddTasks(0, "Group", 3, taskspanetest::kHandled);
    CKTTasksPaneGroup* g = pane->GetGroup(group);
    pane->SetFocus();
    pane->SetFocusedItem(nullptr, g);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Every case sets its own start state, as the case before may have left the group either
        // way.
        pane->CollapseGroup(g, c.collapsedBefore);
        Key(c.key);
        EXPECT_EQ(g->m_bIsCollapsed, c.collapsedAfter);
        EXPECT_FALSE(pane->IsAnimationRunning());
    }
}

TEST_F(KTTasksPaneInputTest, OkAndCancelReachTheChildWithTheFocus)
{
    MakePane(220, 300);
    auto* sink = new CommandSink;
    ASSERT_TRUE(sink->Create("STATIC", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), pane, 93));
    // The button with the focus is a grandchild of the pane, inside the sink. The pane has to pass
    // the command to its own child that holds the focus, not to the button.
    auto* inner = new CWnd;
    ASSERT_TRUE(inner->Create("BUTTON", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), sink, 94));
    inner->SetFocus();
    pane->SendMessage(WM_COMMAND, IDOK, 0);
    // Needed again because passing a command on gives the focus to the frame, as the check after
    // the second command shows.
    inner->SetFocus();
    pane->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(sink->commands, (std::vector<WPARAM>{IDOK, IDCANCEL}));
    EXPECT_EQ(::GetFocus(), frame->GetSafeHwnd());
    // The inner window goes first, since destroying the sink's window would destroy it as well.
    inner->DestroyWindow();
    sink->DestroyWindow();
    delete inner;
    delete sink;
}

TEST_F(KTTasksPaneInputTest, AClickedCaptionCollapsesWithAnAnimationProportionalToItsHeight)
{
    auto* counting = new CountingPane;
    // The fixture owns the pane from here on. The typed pointer is kept just to read the counters
    // and must not be deleted.
    owned.reset(counting);
    MakePane(220, 400, counting);
    pane->EnableAnimation(TRUE);
    const int small = AddTasks(0, "Small", 2, taskspanetest::kHandled);
    const int large = AddTasks(0, "Large", 12, taskspanetest::kHandled + 10);
    struct Case {
        int group;
    };
    for (int group : {small, large}) {
        SCOPED_TRACE(group);
        CKTTasksPaneGroup* g = pane->GetGroup(group);
        // Taken while the group is open, as the animation shrinks this rectangle. It is both the
        // start of the closing and the height expected after reopening.
        const int h = g->m_rectGroup.Height();
        Click(CaptionPoint(group));
        ASSERT_TRUE(pane->IsAnimationRunning());
        // The flag changes at once on the click, while the height follows during the animation.
        EXPECT_TRUE(g->m_bIsCollapsed);
        const auto& request = pane->GetLastRequest();
        // The time is 0.05 s for each row of height, but at most 0.5 s. An area four rows high
        // takes 0.2 s; one twelve rows high would take 0.6 s and is cut to 0.5 s.
        EXPECT_DOUBLE_EQ(request.seconds, std::min(0.5, 0.05 * h / pane->GetRowStep()));
        EXPECT_EQ(request.start, h);
        EXPECT_EQ(request.end, 0);
        // A second click while it runs does nothing.
        Click(CaptionPoint(group));
        EXPECT_TRUE(g->m_bIsCollapsed);
        // The clock is virtual, so the test moves it itself in steps of 10 ms and pumps the
        // messages each time. The limit of 1000 ms is twice the longest animation and keeps a
        // stuck one from looping forever.
        for (int ms = 0; ms < 1000 && pane->IsAnimationRunning(); ms += 10) {
            HeadlessDesktop::AdvanceTime(10);
            PumpAppUntilIdle();
        }
        EXPECT_FALSE(pane->IsAnimationRunning());
        EXPECT_EQ(pane->GetAnimatedGroup(), nullptr);
        // Laid out right after the end: the group is closed to its caption.
        EXPECT_EQ(g->m_rectGroup.Height(), 0);
        // With the animation over, the same click works again and opens the group.
        Click(CaptionPoint(group));
        for (int ms = 0; ms < 1000 && pane->IsAnimationRunning(); ms += 10) {
            HeadlessDesktop::AdvanceTime(10);
            PumpAppUntilIdle();
        }
        EXPECT_FALSE(g->m_bIsCollapsed);
        EXPECT_EQ(g->m_rectGroup.Height(), h);
    }
    // Two groups, each closed and opened once, make four ends. The clicks made during an animation
    // add none.
    EXPECT_EQ(counting->animations, 4);
    ASSERT_GE(counting->heights.size(), 2u);
}

TEST_F(KTTasksPaneInputTest, ARemoteSessionCollapsesWithoutAnimation)
{
    auto profile = marlevo::user::GetUserProfile();
    const auto saved = profile;
    profile.remoteSession = true;
    // Set before the pane is made, so the pane sees a remote session from the start. The profile
    // is shared by the whole process, which is why the saved copy is put back at the end.
    marlevo::user::SetUserProfile(profile);
    MakePane(220, 300);
    pane->EnableAnimation(TRUE);
    const int group = AddTasks(0, "Group", 3, taskspanetest::kHandled);
    // The pane was asked to animate, but the remote session wins over that setting.
    EXPECT_FALSE(pane->IsAnimationEnabled());
    Click(CaptionPoint(group));
    EXPECT_TRUE(pane->GetGroup(group)->m_bIsCollapsed);
    EXPECT_FALSE(pane->IsAnimationRunning());
    marlevo::user::SetUserProfile(saved);
}

TEST_F(KTTasksPaneInputTest, HotAndKeyboardFocusRaiseTheirOwnFocusEvents)
{
    MakePane(220, 300);
    const int group = AddTasks(0, "Group", 2, taskspanetest::kHandled);
    pane->SetFocus();
    // Throws away the events raised by the setup, so that the next check sees the new one alone.
    marlevo::user::TakeWinEvents();
    pane->SetFocusedItem(pane->GetTask(group, 1), nullptr);
    // The keyboard focus is reported as element 0x20000 and the hot item as 0x10000, whichever
    // task it is.
    EXPECT_EQ(FocusChildren(pane->GetSafeHwnd()), std::vector<LONG>{0x20000});
    MoveTo(TaskPoint(group, 0));
    // One pixel further on the same task: the hot item stays the same, so the two moves raise a
    // single event.
    MoveTo(TaskPoint(group, 0) + CPoint(1, 0));
    EXPECT_EQ(FocusChildren(pane->GetSafeHwnd()), std::vector<LONG>{0x10000});
    // A caption that becomes hot is reported under the same number as a hot task.
    MoveTo(CaptionPoint(group));
    EXPECT_EQ(FocusChildren(pane->GetSafeHwnd()), std::vector<LONG>{0x10000});
}

TEST_F(KTTasksPaneInputTest, GroupsAreChildrenAfterTheWindowsAndAreHitOverCaptionAndTasks)
{
    MakePane(220, 300);
    const int first = AddTasks(0, "First", 2, taskspanetest::kHandled);
    const int second = AddTasks(0, "Second", 1, taskspanetest::kHandled + 5);
    pane->AddPage("Other");
    pane->AddGroup(1, "Elsewhere");
    // Two scroll buttons, then the two groups of the active page.
    long count = 0;
    ASSERT_EQ(pane->get_accChildCount(&count), S_OK);
    // The group on the second page is not counted. The scroll buttons are 1 and 2, so the groups
    // of the active page are 3 and 4.
    EXPECT_EQ(count, 4);
    EXPECT_EQ(pane->GetFirstGroupChild(), 3);
    EXPECT_EQ(pane->GetAccChildId(pane->GetGroup(first)), 3);
    EXPECT_EQ(pane->GetAccChildId(pane->GetGroup(second)), 4);
    // Group indices run on across pages, so the group added to page 1 comes right after the second
    // one. The answer 0 means that it has no child number now.
    EXPECT_EQ(pane->GetAccChildId(pane->GetGroup(second + 1)), 0) << "a group of another page";
    EXPECT_EQ(pane->GetAccGroup(4), pane->GetGroup(second));
    IDispatch* self = pane->GetAccObject();
    ASSERT_NE(self, nullptr);
    // The object comes with a reference for the caller, which has to be given back.
    self->Release();
    // A point on a caption or on a task answers with the number of its group, not of the task.
    // Empty space answers 0, the pane itself.
    const struct {
        CPoint point;
        LONG child;
    } cases[] = {{CaptionPoint(first), 3},
                 {TaskPoint(first, 1), 3},
                 {CaptionPoint(second), 4},
                 {ScreenPoint(CPoint(110, 295)), 0}};
    for (const auto& c : cases) {
        VARIANT hit{};
        ASSERT_EQ(pane->accHitTest(c.point.x, c.point.y, &hit), S_OK);
        EXPECT_EQ(hit.lVal, c.child);
    }
    long left = 0, top = 0, width = 0, height = 0;
    ASSERT_EQ(pane->accLocation(&left, &top, &width, &height, accessibletest::Child(3)), S_OK);
    CRect whole;
    // A group's place is its caption together with its task area, in screen coordinates.
    // accLocation reports a width and a height, so the edges are added up before comparing.
    whole.UnionRect(pane->GetGroup(first)->m_rect, pane->GetGroup(first)->m_rectGroup);
    pane->ClientToScreen(whole);
    EXPECT_EQ(CRect(left, top, left + width, top + height), whole);
}

// A dialog asks its children whether they set their own touch gestures:
// the pane does, so its panning stays its own.
TEST_F(KTTasksPaneInputTest, TheGestureQueryIsAnsweredSoADialogLeavesThePanesPanning)
{
    MakePane(220, 300);
    EXPECT_EQ(pane->SendMessage(VIVI_ONGETGESTURECONFIG, 0, 0), 1);
}

// While a toolkit menu is open its keys do not move the pane's focus.
TEST_F(KTTasksPaneInputTest, KeysGoToAnOpenToolkitMenuNotToThePane)
{
    MakePane(220, 300);
    const int group = AddTasks(0, "Group", 3, taskspanetest::kHandled);
    pane->SetFocus();
    pane->SetFocusedItem(pane->GetTask(group, 0), nullptr);
    HMENU items = ::CreatePopupMenu();
    ::AppendMenu(items, MF_STRING, 100, "Item");
    auto* menu = new CKTPopupMenu;
    ASSERT_TRUE(menu->CreatePopup(pane, 10, 10, items));
    // The test runs no menu loop, so it names the active menu itself.
    CKTPopupMenu::SetActiveMenu(menu);
    // The pane gets the focus back on purpose: the keys would move its focused task if no menu
    // were active, as the Down key does at the end of the test.
    pane->SetFocus();
    Key(VK_DOWN);
    Key(VK_TAB);
    EXPECT_EQ(pane->GetFocusedTask(), pane->GetTask(group, 0));
    // Cleared before the menu's window is destroyed, so that the pane's keys work again and no
    // closed menu stays active.
    CKTPopupMenu::SetActiveMenu(nullptr);
    if (menu->GetSafeHwnd() != nullptr) menu->DestroyWindow();
    ::DestroyMenu(items);
    pane->SetFocus();
    Key(VK_DOWN);
    EXPECT_EQ(pane->GetFocusedTask(), pane->GetTask(group, 1)) << "the menu closed: the pane's keys again";
}

// The focus events name elements 0x10000 and 0x20000: a screen reader asks
// the pane for them and reads the hot and the focused task or caption.
TEST_F(KTTasksPaneInputTest, TheHotAndTheFocusedElementTellTheirNameStateAndPlace)
{
    MakePane(220, 300);
    const int group = AddTasks(0, "Group", 2, taskspanetest::kHandled);
    pane->SetFocus();
    pane->SetFocusedItem(pane->GetTask(group, 1), nullptr);
    MoveTo(TaskPoint(group, 0));
    // Takes the rectangle by value, so turning it into screen coordinates leaves the task's own
    // one alone.
    const auto rectOf = [&](CRect rect) {
        pane->ClientToScreen(rect);
        return rect;
    };
    // In the states, 0x4 is focused and 0x80 is hot-tracked, so the hot task reports both, 0x84,
    // although the keyboard focus is on the other one. The names count from one: "Task 1" is task
    // 0.
    const struct {
        LONG element;
        std::string name;
        LONG state;
        CRect place;
        const char* why;
    } cases[] = {
        {CKTTasksPane::kHotElement, "Task 1", 0x4 | 0x80, rectOf(pane->GetTask(group, 0)->m_rect), "the task under the cursor"},
        {CKTTasksPane::kFocusElement, "Task 2", 0x4, rectOf(pane->GetTask(group, 1)->m_rect), "the focused task"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        BSTR name = nullptr;
        ASSERT_EQ(pane->get_accName(accessibletest::Child(c.element), &name), S_OK);
        EXPECT_EQ(accessibletest::Text(name), c.name);
        VARIANT state{};
        ASSERT_EQ(pane->get_accState(accessibletest::Child(c.element), &state), S_OK);
        EXPECT_EQ(state.lVal, c.state);
        long left = 0, top = 0, width = 0, height = 0;
        ASSERT_EQ(pane->accLocation(&left, &top, &width, &height, accessibletest::Child(c.element)), S_OK);
        EXPECT_EQ(CRect(left, top, left + width, top + height), c.place);
    }
    // Both element numbers follow the pane's state, so once the mouse and the focus are on the
    // caption, each of them answers with the group's name.
    MoveTo(CaptionPoint(group));
    pane->SetFocusedItem(nullptr, pane->GetGroup(group));
    for (LONG element : {CKTTasksPane::kHotElement, CKTTasksPane::kFocusElement}) {
        BSTR name = nullptr;
        ASSERT_EQ(pane->get_accName(accessibletest::Child(element), &name), S_OK);
        EXPECT_EQ(accessibletest::Text(name), "Group") << element;
    }
}

// The navigation toolbar, the scroll buttons, the header and the footer
// are their own accessible objects, found by number, by place and located
// at their windows.
TEST_F(KTTasksPaneInputTest, WindowChildrenAreTheWindowsOwnObjects)
{
    MakePane(220, 400);
    auto* header = new CWnd;
    ASSERT_TRUE(header->Create("BUTTON", "Head", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), pane, 91));
    pane->SetHeaderWindow(header->GetSafeHwnd());
    AddTasks(0, "Group", 2, taskspanetest::kHandled);
    pane->AddPage("Other");
    pane->ShowNavigationToolbar(TRUE);
    // The toolbar and the header change what the pane has to place, so the layout is brought up to
    // date before places are compared.
    pane->AdjustLayout();
    const std::vector<HWND> windows = pane->GetAccessibleWindows();
    ASSERT_EQ(windows.size(), 4u) << "toolbar, two scroll buttons, header";
    EXPECT_EQ(windows[0], pane->GetNavigationToolbar().GetSafeHwnd());
    EXPECT_EQ(windows[3], header->GetSafeHwnd());
    // Four windows take the numbers 1 to 4, so the groups start at 5. In a pane without toolbar
    // and header they start at 3.
    EXPECT_EQ(pane->GetFirstGroupChild(), 5);
    // The first and the last window, the toolbar and the header. Child numbers count from one and
    // the list from zero, hence the minus one below.
    for (LONG child : {1L, 4L}) {
        SCOPED_TRACE(child);
        const HWND window = windows[size_t(child - 1)];
        IDispatch* object = nullptr;
        ASSERT_EQ(pane->get_accChild(accessibletest::Child(child), &object), S_OK);
        ASSERT_NE(object, nullptr);
        object->Release();
        CRect rect;
        ::GetWindowRect(window, rect);
        long left = 0, top = 0, width = 0, height = 0;
        ASSERT_EQ(pane->accLocation(&left, &top, &width, &height, accessibletest::Child(child)), S_OK);
        EXPECT_EQ(CRect(left, top, left + width, top + height), rect);
        VARIANT hit{};
        ASSERT_EQ(pane->accHitTest(rect.CenterPoint().x, rect.CenterPoint().y, &hit), S_OK);
        // A hit on a window child answers with an object, where a hit on a group answers with a
        // number. That object carries a reference, which is released here.
        ASSERT_EQ(hit.vt, VT_DISPATCH);
        hit.pdispVal->Release();
    }
    IDispatch* none = nullptr;
    // The children are four windows and one group, so 99 is far past the last and is refused.
    EXPECT_EQ(pane->get_accChild(accessibletest::Child(99), &none), E_INVALIDARG);
    pane->SetHeaderWindow(nullptr);
    header->DestroyWindow();
    delete header;
}

}  // namespace kt_tasks_pane_input_test
