// The tasks pane's pages and history, task activation and the command-UI
// update of its tasks.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "platform/afxwin/AfxMsg.h"
#include "platform/controls/CommCtrl.h"
#include "platform/mfc/List.h"
#include "platform/testkit/AppSpy.h"
#include "tests/toolkit/panes/TasksPaneFixture.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/controls/KTScrollBar.h"
#include "toolkit/panes/KTTaskCmdUI.h"
#include "toolkit/toolbars/KTUserToolsManager.h"

namespace kt_tasks_pane_test {

using taskspanetest::MoveTo;
using taskspanetest::TasksPaneTest;
using marlevo::testkit::PumpAppUntilIdle;

namespace {

// Lists the visited pages from oldest to newest; the current position is kept apart, in
// GetHistoryIndex.
std::vector<int> History(const CKTTasksPane& pane)
{
    std::vector<int> pages;
    for (int n = 0; n < pane.GetHistoryCount(); ++n) pages.push_back(pane.GetHistoryPage(n));
    return pages;
}

std::vector<std::string> Names(const CStringList& list)
{
    std::vector<std::string> names;
    // GetNext returns the element and moves the position on, which becomes null after the last
    // one.
    for (POSITION at = list.GetHeadPosition(); at != nullptr;) names.emplace_back(list.GetNext(at));
    return names;
}

// A pane that forces one task of a command off and counts the pages it activates.
class VetoPane : public CKTTasksPane {
public:
    std::vector<int> activated;
    // Refuses the task at index 1 of every group, whatever its command.
    BOOL CanEnableTask(int, int task, UINT, DWORD_PTR) override { return task != 1; }
    void OnActivatePage(int page) override { activated.push_back(page); }
};

}  // namespace

class KTTasksPaneTest : public TasksPaneTest {
protected:
    // Adds to a pane that already exists and has page 0, "Tasks"; call MakePane first.
    void MakePages(int count)
    {
        for (int n = 1; n < count; ++n) pane->AddPage(("Page " + std::to_string(n)).c_str());
    }
};

TEST_F(KTTasksPaneTest, TheHistoryStepsLikeABrowser)
{
    struct Case {
        const char* what;
        std::vector<int> visits;  // pages shown in order, -1 Back, -2 Forward, -3 Home
        std::vector<int> history;
        int current;
    };
    // The history starts as {0} and holds ten entries, so visiting pages 1 to 10 pushes out page 0
    // and leaves index 9. In {1, 2, -1, 3}, Back moves from index 2 to 1, and page 3 then replaces
    // the entry for page 2.
    const Case cases[] = {
        {"an eleventh page drops the oldest; the current entry names the newest",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 9},
        {"the page already shown changes nothing", {1, 1}, {0, 1}, 1},
        {"a new page after Back drops the forward entries", {1, 2, -1, 3}, {0, 1, 3}, 2},
        {"Back then Forward comes back", {1, 2, -1, -2}, {0, 1, 2}, 2},
        {"Home goes to page 0 as a new entry", {1, 2, -3}, {0, 1, 2, 0}, 3},
        {"Back at the start stays", {-1}, {0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakePane(200, 300);
        // Eleven pages, 0 to 10, because the first case visits page 10.
        MakePages(11);
        for (int visit : c.visits) {
            if (visit == -1) pane->OnPressBackButton();
            else if (visit == -2) pane->OnPressForwardButton();
            else if (visit == -3) pane->OnPressHomeButton();
            else pane->SetActivePage(visit);
        }
        EXPECT_EQ(History(*pane), c.history);
        EXPECT_EQ(pane->GetHistoryIndex(), c.current);
        // The page shown must be the one that the history index points at, also after a step that
        // changed nothing.
        EXPECT_EQ(pane->GetActivePage(), c.history[size_t(c.current)]);
        pane->DestroyWindow();
    }
}

TEST_F(KTTasksPaneTest, TheThirdBackItemGoesBackThreePagesInOneChange)
{
    auto* veto = new VetoPane;
    owned.reset(veto);
    MakePane(200, 300, veto);
    MakePages(5);
    // The history is now 0, 1, 2, 3, 4 with index 4.
    for (int page = 1; page <= 4; ++page) pane->SetActivePage(page);
    CStringList back;
    pane->GetBackList(back);
    // The nearest page comes first, so the third item, "Page 1", stands for a step of -3.
    EXPECT_EQ(Names(back), (std::vector<std::string>{"Page 3", "Page 2", "Page 1", "Tasks"}));
    // Drops the four activations made by the visits above, so that only the jump is counted.
    veto->activated.clear();
    pane->GoInHistory(-3);
    EXPECT_EQ(pane->GetActivePage(), 1);
    // A single entry: pages 3 and 2 are passed over without being activated.
    EXPECT_EQ(veto->activated, std::vector<int>{1});
    CStringList forward;
    pane->GetForwardList(forward);
    // Going back removes nothing; the entries for pages 2 to 4 are still there to go forward to.
    EXPECT_EQ(Names(forward), (std::vector<std::string>{"Page 2", "Page 3", "Page 4"}));
}

TEST_F(KTTasksPaneTest, AChangedPageHidesTheOldPagesWindows)
{
    MakePane(200, 300);
    MakePages(2);
    CWnd* edit = new CWnd;
    ASSERT_TRUE(edit->Create("STATIC", "hosted", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), pane, 77));
    const int group = pane->AddGroup(0, "Host");
    // The group is on page 0, so the window's visibility has to follow that page.
    pane->AddWindow(group, edit->GetSafeHwnd(), 30);
    EXPECT_TRUE(edit->IsWindowVisible());
    pane->SetActivePage(1);
    EXPECT_FALSE(edit->IsWindowVisible());
    pane->SetActivePage(0);
    EXPECT_TRUE(edit->IsWindowVisible());
    // The test owns this window and removes it while its parent, the pane, still exists.
    edit->DestroyWindow();
    delete edit;
}

TEST_F(KTTasksPaneTest, TheCommandUiSkipsReservedIdsAndActsOnEveryTaskOfTheCommand)
{
    auto* veto = new VetoPane;
    owned.reset(veto);
    MakePane(220, 300, veto);
    const int group = pane->AddGroup(0, "Commands");
    // The IDs 0xF000 and 0xF1EF mark both ends of a reserved range and 0xF1F0 lies just past it;
    // 0, 0xFF00 and 0xFFFE are reserved as well. The position in this array is also the task's
    // index in the group.
    const UINT ids[] = {taskspanetest::kDisabled, 0, 0xF000, 0xF1EF, 0xFF00, 0xFFFE, taskspanetest::kUnhandled, 0xF1F0};
    for (UINT id : ids) pane->AddTask(group, "task", -1, id);
    // TRUE asks for commands without a handler to be disabled, which turns off kUnhandled and
    // 0xF1F0.
    pane->OnUpdateCmdUI(frame, TRUE);
    // Index 1 stays enabled although VetoPane refuses that index: its ID is 0, and reserved IDs
    // are skipped before the pane is asked.
    const bool expected[] = {false, true, true, true, true, true, false, false};
    for (size_t n = 0; n < std::size(ids); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(bool(pane->GetTask(group, int(n))->m_bEnabled), expected[n]);
    }
}

TEST_F(KTTasksPaneTest, CanEnableTaskForcesATaskOffAndAChangeReachesTheHostedWindow)
{
    auto* veto = new VetoPane;
    owned.reset(veto);
    MakePane(220, 300, veto);
    const int group = pane->AddGroup(0, "Commands");
    pane->AddTask(group, "first", -1, taskspanetest::kHandled);
    // Both tasks carry the same handled command, so only the refusal of index 1 can tell them
    // apart.
    pane->AddTask(group, "vetoed", -1, taskspanetest::kHandled);
    pane->UpdateWindow();
    pane->OnUpdateCmdUI(frame, TRUE);
    EXPECT_TRUE(pane->GetTask(group, 0)->m_bEnabled);
    EXPECT_FALSE(pane->GetTask(group, 1)->m_bEnabled);

    // A disabled command disables the window of its task and invalidates the task.
    CWnd* hosted = new CWnd;
    ASSERT_TRUE(hosted->Create("STATIC", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), pane, 78));
    // The new task has index 2, which VetoPane allows. It gets its command ID on the next line,
    // because AddWindow is not given one here.
    const int window = pane->AddWindow(group, hosted->GetSafeHwnd(), 20);
    pane->GetTask(group, window)->m_uiCommandID = taskspanetest::kDisabled;
    pane->UpdateWindow();
    // Filled in by hand as a command update would do it: m_pOther is the pane, m_nIndex the group
    // and m_nID the command whose tasks are to change.
    CKTTaskCmdUI ui;
    ui.m_pOther = pane;
    ui.m_nIndex = UINT(group);
    ui.m_nID = taskspanetest::kDisabled;
    ui.Enable(FALSE);
    EXPECT_FALSE(hosted->IsWindowEnabled());
    // The hosted window must follow the task in both directions, not only when it is disabled.
    ui.Enable(TRUE);
    EXPECT_TRUE(hosted->IsWindowEnabled());
    hosted->DestroyWindow();
    delete hosted;
}

TEST_F(KTTasksPaneTest, SetTextCutsAtTheTab)
{
    MakePane(220, 300);
    const int group = pane->AddGroup(0, "Commands");
    pane->AddTask(group, "old", -1, taskspanetest::kRenamed);
    pane->AddTask(group, "other", -1, taskspanetest::kHandled);
    // The frame's update handler supplies the new text for the first task, and only the part
    // before the tab becomes its name. The second task has a different command and keeps its name.
    pane->OnUpdateCmdUI(frame, TRUE);
    EXPECT_EQ(std::string(pane->GetTask(group, 0)->m_strName), "Renamed");
    EXPECT_EQ(std::string(pane->GetTask(group, 1)->m_strName), "other");
}

TEST_F(KTTasksPaneTest, UserToolCommandsAreNeverDisabledForLackOfAHandler)
{
    // The tool commands run from 4100 to 4110, so 4105 is inside and 4111 is the first one past
    // the end. The manager is a local and has to live through the update below.
    CKTUserToolsManager tools(4090, 4100, 4110);
    MakePane(220, 300);
    const int group = pane->AddGroup(0, "Tools");
    pane->AddTask(group, "tool", -1, 4105);
    pane->AddTask(group, "outside", -1, 4111);
    pane->OnUpdateCmdUI(frame, TRUE);
    EXPECT_TRUE(pane->GetTask(group, 0)->m_bEnabled);
    EXPECT_FALSE(pane->GetTask(group, 1)->m_bEnabled);
}

TEST_F(KTTasksPaneTest, AClickPostsOneCommandToTheOwnerElseTheParent)
{
    MakePane(220, 300);
    const int group = pane->AddGroup(0, "Commands");
    pane->AddTask(group, "go", -1, taskspanetest::kHandled);
    pane->AddLabel(group, "label");
    pane->OnClickTask(group, 0, taskspanetest::kHandled, 0);
    // The label has no command, so a click on it must not post anything.
    pane->OnClickTask(group, 1, 0, 0);
    // The command is posted, not sent, so the frame sees it only once the queue has been pumped.
    PumpAppUntilIdle();
    EXPECT_EQ(frame->commands, std::vector<UINT>{taskspanetest::kHandled});

    auto* owner = new taskspanetest::TasksFrame;
    ASSERT_TRUE(owner->Make(CRect(0, 0, 50, 50)));
    // With an owner set, the command goes there instead of to the parent; the frame's count stays
    // at the one command from before.
    pane->SetOwner(owner);
    pane->OnClickTask(group, 0, taskspanetest::kHandled + 1, 0);
    PumpAppUntilIdle();
    EXPECT_EQ(owner->commands, std::vector<UINT>{taskspanetest::kHandled + 1});
    EXPECT_EQ(frame->commands.size(), 1u);
    // Detached first, so that the pane is not left with an owner that is about to be destroyed.
    pane->SetOwner(nullptr);
    owner->DestroyWindow();
}

TEST_F(KTTasksPaneTest, TheCaptionButtonsShowOnlyWithSeveralPagesAndNoOtherNavigation)
{
    pane = new CKTTasksPane;
    owned.reset(pane);
    ASSERT_TRUE(pane->CreatePane("Tasks", frame, CRect(0, 0, 220, 300), TRUE, 0xE900, WS_CHILD | WS_VISIBLE));
    const auto button = [&](UINT hit) { return pane->FindCaptionButton(hit); };
    // Recalculates and repaints the window frame before looking, because the state of the caption
    // buttons is brought up to date there. A missing button and a hidden one both count as not
    // shown.
    const auto shown = [&](UINT hit) {
        pane->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
        pane->RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        return button(hit) != nullptr && !button(hit)->m_bHidden;
    };
    // Hit codes 23 and 24 are Back and Forward, as the clicks below show, and 25 is the pages
    // button. With a single page there is nowhere to go.
    for (UINT hit : {23u, 24u, 25u}) EXPECT_FALSE(shown(hit)) << hit;
    pane->AddPage("Second");
    for (UINT hit : {23u, 24u, 25u}) EXPECT_TRUE(shown(hit)) << hit;
    // The history still holds only page 0, so the button is visible but disabled.
    EXPECT_FALSE(button(23)->m_bEnabled);
    pane->SetActivePage(1);
    EXPECT_TRUE(button(23)->m_bEnabled);
    EXPECT_FALSE(button(24)->m_bEnabled);
    pane->OnCustomCaptionButton(23);
    EXPECT_EQ(pane->GetActivePage(), 0);
    EXPECT_TRUE(button(24)->m_bEnabled);
    pane->OnCustomCaptionButton(24);
    EXPECT_EQ(pane->GetActivePage(), 1);
    // Their tooltips: tools 4, 5 and 6 of the pane's caption tooltip.
    ASSERT_NE(pane->GetCaptionTips(), nullptr);
    const struct { UINT_PTR tool; const char* text; } tips[] = {{4, "Back"}, {5, "Forward"}, {6, "Other Task Panes"}};
    for (const auto& tip : tips) {
        // Asks for the text with the same notification that a tooltip control sends to its parent,
        // with the tool number in idFrom.
        NMTTDISPINFOA info{};
        info.hdr.hwndFrom = pane->GetCaptionTips();
        info.hdr.idFrom = tip.tool;
        info.hdr.code = TTN_GETDISPINFOA;
        pane->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
        ASSERT_NE(info.lpszText, nullptr);
        EXPECT_STREQ(info.lpszText, tip.text);
    }
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    // A tooltip control finds a tool by its window together with its ID, so both are filled in
    // before the query.
    tool.hwnd = pane->GetSafeHwnd();
    tool.uId = 6;
    ASSERT_NE(::SendMessage(pane->GetCaptionTips(), TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&tool)), 0);
    EXPECT_FALSE(CRect(tool.rect).IsRectEmpty()) << "the pages tool lies over its button";
    // The toolbar offers the same navigation, so the caption buttons disappear even though there
    // are two pages.
    pane->ShowNavigationToolbar(TRUE);
    for (UINT hit : {23u, 24u, 25u}) EXPECT_FALSE(shown(hit)) << hit;
}

TEST_F(KTTasksPaneTest, ThePagesMenuChecksTheActivePageAndTheCommandsStep)
{
    MakePane(220, 300);
    MakePages(3);
    pane->SetActivePage(2);
    HMENU menu = pane->GetPagesMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(::GetMenuItemCount(menu), 3);
    for (UINT n = 0; n < 3; ++n) {
        // The items share one command ID, so they can be told apart only by position; that is why
        // the state is read with MF_BYPOSITION.
        EXPECT_EQ(::GetMenuItemID(menu, int(n)), CKTTasksPane::kPagesCommand);
        EXPECT_EQ((::GetMenuState(menu, n, MF_BYPOSITION) & MF_CHECKED) != 0, n == 2) << n;
    }
    // The history is {0, 2}: Back shows 0 and Forward shows 2. Home then adds page 0 as a third
    // entry.
    pane->SendMessage(WM_COMMAND, CKTTasksPane::kBackCommand);
    EXPECT_EQ(pane->GetActivePage(), 0);
    pane->SendMessage(WM_COMMAND, CKTTasksPane::kForwardCommand);
    EXPECT_EQ(pane->GetActivePage(), 2);
    pane->SendMessage(WM_COMMAND, CKTTasksPane::kHomeCommand);
    EXPECT_EQ(pane->GetActivePage(), 0);
    // The menu is fetched again, since the check mark has to follow the change of page.
    EXPECT_EQ(::GetMenuState(pane->GetPagesMenu(), 0, MF_BYPOSITION) & MF_CHECKED, UINT(MF_CHECKED));
}

TEST_F(KTTasksPaneTest, RemovingAGroupForgetsEveryPointerThatNamesIt)
{
    MakePane(220, 300);
    for (int round = 0; round < 100; ++round) {
        const int group = AddTasks(0, "Doomed", 3, taskspanetest::kHandled);
        CKTTasksPaneTask* task = pane->GetTask(group, 1);
        // Moving the mouse over the task makes it the hot one. Together with the focus and the
        // animation below, three separate references lead into the group when it is removed.
        MoveTo(ScreenPoint(task->m_rect.CenterPoint()));
        pane->SetFocusedItem(task, nullptr);
        // With animation on, the toggle leaves the group as the animated one, and it is removed
        // before any time has passed.
        pane->EnableAnimation(TRUE);
        pane->ToggleGroup(pane->GetGroup(group), FALSE);
        ASSERT_TRUE(pane->RemoveGroup(group));
        EXPECT_EQ(pane->GetHotTask(), nullptr);
        EXPECT_EQ(pane->GetFocusedTask(), nullptr);
        EXPECT_EQ(pane->GetAnimatedGroup(), nullptr);
        // Lets time pass and runs the queue, so that a timer or message left over from the
        // animation would act now, after the group is gone. The redraw does the same for painting.
        marlevo::testkit::HeadlessDesktop::AdvanceTime(100);
        PumpAppUntilIdle();
        pane->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
}


TEST_F(KTTasksPaneTest, PagesAreTabsAndGroupsAreObjectsOfTheirOwnForAccessibility)
{
    MakePane(220, 300);
    MakePages(2);
    const int group = taskspanetest::TasksPaneTest::AddTasks(0, "Commands", 2, taskspanetest::kHandled);
    // CHILDID_SELF addresses the object itself rather than one of its children.
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role{}, state{};
    ASSERT_EQ(pane->GetPage(0)->get_accRole(self, &role), S_OK);
    EXPECT_EQ(role.lVal, 37) << "a page tab";
    ASSERT_EQ(pane->GetPage(0)->get_accState(self, &state), S_OK);
    EXPECT_EQ(state.lVal, 0x100) << "the active page: default";
    ASSERT_EQ(pane->GetPage(1)->get_accState(self, &state), S_OK);
    EXPECT_EQ(state.lVal, 0x8000) << "another page: invisible";
    VARIANT other{};
    other.vt = VT_I4;
    other.lVal = 1;
    EXPECT_EQ(pane->GetPage(0)->get_accState(other, &state), E_INVALIDARG) << "a page has no children";

    VARIANT child{};
    child.vt = VT_I4;
    // The pane numbers its groups among its accessible children from this value on, so it stands
    // for the first group.
    child.lVal = pane->GetFirstGroupChild();
    IDispatch* object = nullptr;
    ASSERT_EQ(pane->get_accChild(child, &object), S_OK);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object, pane->GetGroup(group)->GetIDispatch(FALSE)) << "the group's own object";
    // get_accChild returns a counted reference, which has to be released. GetIDispatch(FALSE) in
    // the comparison adds none.
    object->Release();
    long left = 0, top = 0, width = 0, height = 0;
    ASSERT_EQ(pane->GetGroup(group)->accLocation(&left, &top, &width, &height, self), S_OK);
    CRect expected;
    // The location covers both of the group's rectangles. They are in client coordinates, while
    // accLocation answers in screen coordinates, hence the conversion that follows.
    expected.UnionRect(pane->GetGroup(group)->m_rect, pane->GetGroup(group)->m_rectGroup);
    pane->ClientToScreen(expected);
    // accLocation gives a width and a height, so the right and bottom edges are worked out here.
    EXPECT_EQ(CRect(left, top, left + width, top + height), expected) << "caption and task area together";
}

TEST_F(KTTasksPaneTest, ACompactScrollBarTakesThePanesBackgroundShiftedByTheClientWidth)
{
    MakePane(220, 300);
    marlevo::testkit::PixelCanvas canvas(40, -40);
    CDC dc;
    dc.Attach(canvas.dc());
    // Filled with red first, so that a pixel the pane does not paint can be recognised.
    dc.FillSolidRect(CRect(0, 0, 40, 40), RGB(255, 0, 0));
    DAVI_SCROLLBAR_DRAW_INFO info;
    info.pDC = &dc;
    info.rect = CRect(20, 0, 40, 40);
    const LRESULT answer = pane->SendMessage(VIVI_ON_ERASE_COMPACT_SCROLLBAR, 0, reinterpret_cast<LPARAM>(&info));
    // The canvas owns the device context; while still attached, the CDC would delete it in its
    // destructor.
    dc.Detach();
    EXPECT_EQ(answer, 1);
    // Row 10, column 30 lies inside the strip, which spans columns 20 to 39. Red is 0xFF0000 in
    // the bitmap's pixel order, and the mask drops the unused top byte.
    EXPECT_NE(canvas.bits()[10 * 40 + 30] & 0xFFFFFF, 0xFF0000u) << "the strip painted";
    // Column 5 lies left of the strip, so the background has to reach beyond the rectangle passed
    // in.
    EXPECT_NE(canvas.bits()[10 * 40 + 5] & 0xFFFFFF, 0xFF0000u) << "from the client width to its left";
}

}  // namespace kt_tasks_pane_test
