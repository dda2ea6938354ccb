// The tasks pane's ways between pages: the navigation toolbar (Back,
// Forward and their history drop-downs, Home, the pages drop-down, Close
// never shown), the tab strip that only selects pages, and which control
// shows when.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "platform/testkit/AppSpy.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/panes/OutlookFixtures.h"
#include "tests/toolkit/panes/TasksPaneFixture.h"
#include "tests/toolkit/panes/fixtures/panes.h"
#include "platform/testkit/InputScript.h"
#include "platform/user/Inject.h"
#include "toolkit/controls/KTCaptionMenuButton.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/docking/KTBaseControlBar.h"
#include "toolkit/panes/KTTaskPaneMiniFrameWnd.h"
#include "toolkit/panes/KTTasksPaneHistoryButton.h"
#include "toolkit/panes/KTTasksPaneMenuButton.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace kt_tasks_pane_navigation_test {

using marlevo::testkit::PumpAppUntilIdle;
using taskspanetest::Click;
using taskspanetest::TasksPaneTest;

namespace {

// What a toolbar button's tooltip says.
class TipReader : public CKTTasksPaneToolBar {
public:
    // Returns whatever the bar writes into the text; if it writes nothing, the tip comes out empty
    // and the comparison fails.
    static CString TipOf(const CKTTasksPaneToolBar& bar, const CKTToolbarButton& button)
    {
        CString text;
        bar.GetButtonTooltipText(button, text);
        return text;
    }
};

// A pane whose pages menu, instead of opening, records what the caption
// does meanwhile: a button released, the mouse moved over Forward.
class MenuWatchingPane : public CKTTasksPane {
public:
    // Each flag starts at the opposite of what the test expects, so the test fails if the menu
    // handler is not reached.
    BOOL menuIsToolkits = FALSE;
    BOOL flagWhileOpen = FALSE;
    BOOL backStillHot = FALSE;
    BOOL forwardHotWhileOpen = TRUE;

    // GetRect is relative to the window's top left corner, so the window's position is added to
    // get a screen point. A button at (10, 2, 26, 18) in a window at (100, 50) gives (118, 60).
    // The button must exist, as the lookup is not checked.
    CPoint CentreOf(UINT hit)
    {
        CRect rect;
        FindCaptionButton(hit)->GetRect(rect);
        CRect window;
        GetWindowRect(window);
        rect.OffsetRect(window.TopLeft());
        return rect.CenterPoint();
    }
    // Sent rather than injected: the pane handles the move before the call returns, even in the
    // middle of the menu handler. The message carries screen coordinates.
    void MoveOver(CPoint screen) { SendMessage(WM_NCMOUSEMOVE, HTCAPTION, MAKELPARAM(screen.x, screen.y)); }
    // Reached from OnCustomCaptionButton. The base class is not called, so no menu appears and
    // nothing waits for input; the pane's state is read at the moment a menu would be open.
    void OnPressOtherButton(CKTCaptionMenuButton* button, CWnd* /*parent*/) override
    {
        ASSERT_NE(button, nullptr);
        menuIsToolkits = !button->m_bOSMenu;
        flagWhileOpen = IsCaptionMenuOpen();
        const CPoint back = CentreOf(23);
        CPoint client = back;
        // WM_LBUTTONUP carries client coordinates, unlike the non-client move, so the point has to
        // be converted first.
        ScreenToClient(&client);
        SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));  // a release would reset them
        backStillHot = FindCaptionButton(23)->m_bFocused;
        MoveOver(CentreOf(24));
        // Read after the move over Forward, which must have had no effect while the pane counts
        // its menu as open.
        forwardHotWhileOpen = FindCaptionButton(24)->m_bFocused;
    }
};

}  // namespace

// Most tests here start from MakePagedPane; those that need a docked or floating caption create
// their pane themselves.
class KTTasksPaneNavigationTest : public TasksPaneTest {
protected:
    // The pane with pages "Tasks", "Page 1" ... up to count pages, each with a group.
    void MakePagedPane(int count, BOOL history = FALSE)
    {
        owned = std::make_unique<CKTTasksPane>();
        // The history menus are chosen before the pane gets its window; with them, Back and
        // Forward are buttons that drop a list down.
        owned->EnableHistoryMenus(history);
        MakePane(220, 300, owned.get());
        // The first page comes with the pane, so count - 1 pages are added: a count of 3 gives
        // "Tasks", "Page 1" and "Page 2" at indexes 0 to 2.
        for (int n = 1; n < count; ++n) pane->AddPage(("Page " + std::to_string(n)).c_str());
        for (int n = 0; n < count; ++n) taskspanetest::TasksPaneTest::AddTasks(n, ("Group " + std::to_string(n)).c_str(), 2, taskspanetest::kHandled);
    }
    CKTTasksPaneToolBar& Bar() { return pane->GetNavigationToolbar(); }
    // The command must be on the bar, since its index goes straight into GetButton.
    CKTToolbarButton* ButtonOf(UINT command) { return Bar().GetButton(Bar().CommandToIndex(command)); }
    // The point is a copy, so the caller's own is left as it was. Both the toolbar and the tab
    // strip use this to turn their rectangles into click positions.
    CPoint ScreenOf(CWnd& window, CPoint client)
    {
        window.ClientToScreen(&client);
        return client;
    }
    // Opens the drop-down of the button and runs its item as a choice in the menu would.
    void Choose(CKTToolbarMenuButton& button, int item)
    {
        // A failed ASSERT leaves this helper but not the test that called it; the caller's own
        // checks then report the page that was not reached.
        ASSERT_TRUE(button.OpenPopupMenu());
        CKTPopupMenu* popup = button.GetPopupMenu();
        ASSERT_NE(popup, nullptr);
        CKTPopupMenuBar* bar = popup->GetMenuBar();
        // Items count from 0, so the menu needs more entries than the item's number.
        ASSERT_GT(bar->GetCount(), item);
        bar->OnSendCommand(bar->GetButton(item));
        // Lets everything queued by the choice run before the caller looks at the active page.
        PumpAppUntilIdle();
    }
};

TEST_F(KTTasksPaneNavigationTest, WithOnePageNoNavigationControlShows)
{
    MakePagedPane(1);
    // Both controls are asked for, so it is the single page that keeps them away.
    pane->ShowNavigationToolbar(TRUE);
    pane->ShowTabWindow(TRUE);
    EXPECT_FALSE(Bar().IsWindowVisible());
    EXPECT_FALSE(pane->GetTabWindow().IsWindowVisible());
    EXPECT_EQ(pane->GetNavigationHeight(), 0);
    // With no strip above, the first group starts one vertical margin below the top of the tasks
    // rectangle.
    EXPECT_EQ(pane->GetTasksRect().top, pane->GetGroup(0)->m_rect.top - pane->ResolvedMetric(CKTTasksPane::kVertMargin));
}

TEST_F(KTTasksPaneNavigationTest, TheToolbarShowsBackForwardHomeAndThePagesDropDownToItsEnd)
{
    MakePagedPane(3);
    pane->ShowNavigationToolbar(TRUE);
    PumpAppUntilIdle();
    ASSERT_TRUE(Bar().IsWindowVisible());
    CRect bar;
    Bar().GetWindowRect(bar);
    // Screen coordinates become the pane's own, in which the bar has to start at 0 and the tasks
    // where it ends.
    pane->ScreenToClient(bar);
    EXPECT_EQ(bar.top, 0);
    EXPECT_EQ(pane->GetTasksRect().top, bar.bottom) << "the tasks start below the toolbar";

    // Close is listed because the button exists on the bar and has its tooltip; the layout hides
    // it.
    const struct Row {
        UINT command;
        const char* tip;
        BOOL shown;
    } rows[] = {
        {CKTTasksPane::kBackCommand, "Back", TRUE},
        {CKTTasksPane::kForwardCommand, "Forward", TRUE},
        {CKTTasksPane::kHomeCommand, "Home", TRUE},
        {CKTTasksPane::kCloseCommand, "Close", FALSE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tip);
        CKTToolbarButton* button = ButtonOf(row.command);
        ASSERT_NE(button, nullptr);
        // Shown means both not hidden by the layout and given a real rectangle, so a button
        // squeezed down to nothing would count as missing.
        EXPECT_EQ(!button->m_bHiddenByLayout && !button->Rect().IsRectEmpty(), row.shown);
        EXPECT_STREQ(TipReader::TipOf(Bar(), *button), row.tip);
    }
    CKTTasksPaneMenuButton* menu = Bar().GetMenuButton();
    ASSERT_NE(menu, nullptr);
    CRect client;
    Bar().GetClientRect(client);
    EXPECT_EQ(menu->Rect().right, client.right - 1) << "the drop-down spans to the bar's end";
    EXPECT_GE(menu->Rect().Width(), 3 * menu->Rect().Height());
    EXPECT_STREQ(TipReader::TipOf(Bar(), *menu), "Other Task Panes");
    // The button's label follows the active page; the change to page 2 below must reach it without
    // a pump in between.
    EXPECT_STREQ(menu->m_strText, "Tasks") << "the active page's name";
    pane->SetActivePage(2);
    EXPECT_STREQ(menu->m_strText, "Page 2");

    // Narrow: the drop-down keeps three times its height.
    Resize(100, 300);
    // At 100 pixels there is little room beside the other buttons, yet the drop-down must not fall
    // below its minimum: a height of 22, for example, asks for 66.
    EXPECT_GE(Bar().GetMenuButton()->Rect().Width(), 3 * Bar().GetMenuButton()->Rect().Height());
    EXPECT_TRUE(ButtonOf(CKTTasksPane::kCloseCommand)->m_bHiddenByLayout);
}

TEST_F(KTTasksPaneNavigationTest, ToolbarClicksStepThroughTheHistoryAndTheCommandsFollowIt)
{
    MakePagedPane(3);
    pane->ShowNavigationToolbar(TRUE);
    // The two changes build the history 0, 1, 2 that the clicks walk: Back to 1, Back to 0,
    // Forward to 1, then Home to 0.
    pane->SetActivePage(1);
    pane->SetActivePage(2);
    const auto click = [&](UINT command) {
        CKTToolbarButton* button = ButtonOf(command);
        Click(ScreenOf(Bar(), button->Rect().CenterPoint()));
        marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);  // no double click with the next
    };
    click(CKTTasksPane::kBackCommand);
    EXPECT_EQ(pane->GetActivePage(), 1);
    click(CKTTasksPane::kBackCommand);
    EXPECT_EQ(pane->GetActivePage(), 0);
    // MFC sends this message when it is idle; sending it here brings the enabled states up to date
    // before they are read.
    Bar().SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_NE(ButtonOf(CKTTasksPane::kBackCommand)->GetStyle() & CKTToolbarButton::kDisabled, 0u)
        << "Back is off at the first entry";
    // Going back keeps the later entries, so Forward is still available at the first one.
    EXPECT_EQ(ButtonOf(CKTTasksPane::kForwardCommand)->GetStyle() & CKTToolbarButton::kDisabled, 0u);
    click(CKTTasksPane::kForwardCommand);
    EXPECT_EQ(pane->GetActivePage(), 1);
    click(CKTTasksPane::kHomeCommand);
    EXPECT_EQ(pane->GetActivePage(), 0);
    // The frame records the commands that reach it, and none of the four clicks may have left one
    // there.
    EXPECT_TRUE(frame->commands.empty()) << "the toolbar's commands stay with the pane";
}

TEST_F(KTTasksPaneNavigationTest, TheBackDropDownListsNearestFirstAndItsThirdItemGoesBackThree)
{
    MakePagedPane(5, TRUE);
    pane->ShowNavigationToolbar(TRUE);
    // Visiting every page in turn makes the history 0, 1, 2, 3, 4 and leaves the pane at its last
    // entry.
    for (int page = 1; page < 5; ++page) pane->SetActivePage(page);
    auto* back = dynamic_cast<CKTTasksPaneHistoryButton*>(ButtonOf(CKTTasksPane::kBackCommand));
    ASSERT_NE(back, nullptr) << "with history menus Back drops its list down";
    std::vector<std::string> names;
    // GetNext returns the name at the position and moves the position on; it becomes null after
    // the last name.
    for (POSITION at = back->GetNames().GetHeadPosition(); at != nullptr;) names.emplace_back(back->GetNames().GetNext(at));
    EXPECT_EQ(names, (std::vector<std::string>{"Page 3", "Page 2", "Page 1", "Tasks"}));

    const int before = pane->GetHistoryIndex();
    // Items count from 0, so item 2 is the third name, "Page 1". From page 4 that is three entries
    // back, and the history index drops by 3 in one go.
    Choose(*back, 2);
    EXPECT_EQ(pane->GetActivePage(), 1);
    EXPECT_EQ(pane->GetHistoryIndex(), before - 3) << "three steps in one change";
    auto* forward = dynamic_cast<CKTTasksPaneHistoryButton*>(ButtonOf(CKTTasksPane::kForwardCommand));
    ASSERT_NE(forward, nullptr);
    // The entries stepped over are kept: from page 1 the forward list holds pages 2, 3 and 4.
    EXPECT_EQ(forward->GetNames().GetCount(), 3) << "the forward list follows";
    // Item 1 is the second nearest name going forward, two entries on from page 1, which is page
    // 3.
    Choose(*forward, 1);
    EXPECT_EQ(pane->GetActivePage(), 3);
}

TEST_F(KTTasksPaneNavigationTest, ThePagesDropDownChecksTheActivePageAndActivatesTheChoice)
{
    MakePagedPane(3);
    pane->ShowNavigationToolbar(TRUE);
    pane->SetActivePage(2);
    CKTTasksPaneMenuButton* menu = Bar().GetMenuButton();
    // Opening comes first, as the menu bar with its items is taken from the popup.
    ASSERT_TRUE(menu->OpenPopupMenu());
    CKTPopupMenuBar* items = menu->GetPopupMenu()->GetMenuBar();
    ASSERT_EQ(items->GetCount(), 3);
    for (int n = 0; n < 3; ++n) {
        EXPECT_STREQ(items->GetButton(n)->m_strText, n == 0 ? "Tasks" : ("Page " + std::to_string(n)).c_str());
        // The check mark is compared for each item, so a mark on page 2 is not enough; the others
        // must have none.
        EXPECT_EQ((items->GetButton(n)->GetStyle() & CKTToolbarButton::kChecked) != 0, n == 2) << n;
    }
    items->OnSendCommand(items->GetButton(1));
    PumpAppUntilIdle();
    EXPECT_EQ(pane->GetActivePage(), 1);
}

TEST_F(KTTasksPaneNavigationTest, TheTabStripSelectsPagesAndNeverMovesThePane)
{
    MakePagedPane(3);
    // Kept to compare at the end: after a tab click, a page change and a step back the pane must
    // lie exactly where it was.
    CRect before;
    pane->GetWindowRect(before);
    pane->ShowTabWindow(TRUE);
    PumpAppUntilIdle();
    CKTTaskPaneTabWnd& tabs = pane->GetTabWindow();
    ASSERT_TRUE(tabs.IsWindowVisible());
    EXPECT_EQ(tabs.GetTabsNum(), 3);
    long children = 0;
    EXPECT_EQ(tabs.get_accChildCount(&children), S_OK);
    EXPECT_EQ(children, 3) << "one accessible child per tab";
    // The tab strip takes its height from the top of the pane just as the toolbar does, and the
    // tasks start below it.
    EXPECT_EQ(pane->GetTasksRect().top, pane->GetNavigationHeight());
    // A caption button may be missing or merely hidden; both mean that the caption offers no
    // navigation beside the tabs.
    for (UINT hit : {23u, 24u, 25u}) EXPECT_TRUE(pane->FindCaptionButton(hit) == nullptr || pane->FindCaptionButton(hit)->m_bHidden);

    CRect tab;
    // The rectangle is in the tab window's coordinates, so the click goes through ScreenOf.
    ASSERT_TRUE(tabs.GetTabRect(2, tab));
    Click(ScreenOf(tabs, tab.CenterPoint()));
    EXPECT_EQ(pane->GetActivePage(), 2) << "a tab click selects its page";
    pane->SetActivePage(1);
    EXPECT_EQ(tabs.GetActiveTab(), 1) << "the page selects its tab";
    // The history is now 0, 2, 1: the click on the third tab added 2 and SetActivePage added 1.
    // Back therefore leads to page 2 and not to the neighbouring page 0.
    pane->OnPressBackButton();
    EXPECT_EQ(tabs.GetActiveTab(), 2);
    CRect after;
    pane->GetWindowRect(after);
    EXPECT_EQ(after, before) << "selecting never sizes or moves the pane";
    EXPECT_TRUE(pane->IsWindowVisible());
    EXPECT_EQ(pane->GetParent(), static_cast<CWnd*>(frame));
    // Renaming a page must reach a tab that already exists.
    pane->SetPageCaption(1, "Renamed");
    EXPECT_STREQ(tabs.GetTabLabel(1), "Renamed");
}

// With tab icons each tab takes the image at its page's position.
TEST_F(KTTasksPaneNavigationTest, TabIconsGiveEachTabTheImageAtItsPosition)
{
    MakePagedPane(3);
    pane->ShowTabWindow(TRUE);
    CKTTaskPaneTabWnd& tabs = pane->GetTabWindow();
    // -1 stands for a tab without an image.
    for (int tab = 0; tab < 3; ++tab) EXPECT_EQ(tabs.GetTabImageIndex(tab), -1) << "off by default";
    pane->SetTabIcons(TRUE);
    // Added while the icons are on, so the new tab must get image 3 by itself, along with the
    // three that were there before.
    pane->AddPage("Fourth");
    ASSERT_EQ(tabs.GetTabsNum(), 4);
    for (int tab = 0; tab < 4; ++tab) EXPECT_EQ(tabs.GetTabImageIndex(tab), tab);
    pane->SetTabIcons(FALSE);
    // Switching off must take the image away again from existing tabs, including the one added in
    // between.
    EXPECT_EQ(tabs.GetTabImageIndex(3), -1);
}

TEST_F(KTTasksPaneNavigationTest, ACustomToolbarBitmapBringsItsOwnSizes)
{
    outlooktest::PaneResources resources;
    owned = std::make_unique<CKTTasksPane>();
    // The bitmap and its sizes are given before the window is created. The first size is that of
    // one image, the second that of a button.
    owned->SetNavigationToolbarBitmap(IDB_PANES_BACK_BITMAP, CSize(8, 16), CSize(30, 28));
    MakePane(220, 300, owned.get());
    pane->AddPage("Second");
    pane->ShowNavigationToolbar(TRUE);
    EXPECT_EQ(Bar().CurrentImageSize(), CSize(8, 16));
    EXPECT_EQ(Bar().CurrentButtonSize(), CSize(30, 28));
    // The strip is cut by the image width: 16 / 8 gives 2 images.
    EXPECT_EQ(Bar().OwnImages(CKTToolBar::kNormal).GetCount(), 2) << "the application's 16-pixel strip in two images";
    EXPECT_EQ(ButtonOf(CKTTasksPane::kBackCommand)->Rect().Height(), 28);

    auto other = std::make_unique<CKTTasksPane>();
    other->SetNavigationToolbarBitmap(IDB_PANES_BACK_BITMAP, CSize(8, 16));
    ASSERT_TRUE(other->CreatePane("Other", frame, CRect(250, 0, 450, 200), FALSE, 0xE901, WS_CHILD | WS_VISIBLE));
    // Without a button size each side gets 8 more than the image: 8 + 8 = 16 wide and 16 + 8 = 24
    // high.
    EXPECT_EQ(other->GetNavigationToolbar().CurrentButtonSize(), CSize(16, 24)) << "image + 8 without a button size";
    // The window goes before the unique_ptr deletes its object at the end of the test.
    other->DestroyWindow();
}

TEST_F(KTTasksPaneNavigationTest, GoldenNavigationToolbar)
{
    MakePagedPane(3);
    pane->ShowNavigationToolbar(TRUE);
    pane->SetActivePage(1);
    // A negative height means rows stored from the top down, as in a Windows bitmap.
    marlevo::testkit::PixelCanvas canvas(220, -130);  // the toolbar and the page's whole group
    CaptureFromScreen(canvas);
    EXPECT_TRUE(taskspanetest::MatchesTasksGolden(canvas, "tasks_navigation_toolbar"));
}

}  // namespace kt_tasks_pane_navigation_test

namespace kt_tasks_pane_navigation_test {

// Docked with a caption, the pane's caption carries Back, Forward and the
// pages menu whenever it has more than one page and neither the toolbar nor
// the tab window: a page added while it shows, or the tab window switched
// off, brings them at the next caption paint, not at the next resize.
TEST_F(KTTasksPaneNavigationTest, TheCaptionsNavigationFollowsThePagesAndTheTabWindowAtOnce)
{
    owned = std::make_unique<CKTTasksPane>();
    pane = owned.get();
    // Created directly instead of through MakePane, because this test needs a caption and a pane
    // that can be docked.
    ASSERT_TRUE(pane->CreatePane("Tasks", frame, CRect(0, 0, 200, 300), TRUE, 0xE902,
                                 WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | kBarAlignLeft));
    // Docking has to be allowed before the pane can be docked at a side.
    pane->EnableDocking(kBarAlignAny);
    ASSERT_TRUE(pane->DockAtFrameSide(kBarAlignLeft));
    PumpAppUntilIdle();
    CRect before;
    // Taken once the docking has settled. It gives the width the buttons must fit into and, at the
    // end, the proof that nothing was resized.
    pane->GetWindowRect(before);
    // Paints the caption first, because its buttons are brought up to date there, and looks the
    // button up afterwards. It counts as shown if it exists, is not hidden and has a rectangle
    // that is not empty and lies within the window's width.
    const auto shown = [&](UINT hit) {
        pane->SendMessage(WM_NCPAINT);
        CKTCaptionButton* button = pane->FindCaptionButton(hit);
        if (button == nullptr || button->m_bHidden) return false;
        CRect rect;
        button->GetRect(rect);
        return !rect.IsRectEmpty() && rect.left >= 0 && rect.right <= before.Width() && rect.top >= 0;
    };
    // The starting point: with one page none of the three may show, so their appearance below
    // comes from the added page.
    for (UINT hit : {23u, 24u, 25u}) EXPECT_FALSE(shown(hit)) << "one page: nothing to go between " << hit;

    pane->AddPage("Page 1");
    for (UINT hit : {23u, 24u, 25u}) EXPECT_TRUE(shown(hit)) << "a second page, added while shown: " << hit;
    pane->ShowTabWindow(TRUE);
    for (UINT hit : {23u, 24u, 25u}) EXPECT_FALSE(shown(hit)) << "the tab window took over " << hit;
    pane->ShowTabWindow(FALSE);
    for (UINT hit : {23u, 24u, 25u}) EXPECT_TRUE(shown(hit)) << "the tab window switched off: " << hit;
    CRect back, forward, pages;
    pane->FindCaptionButton(23)->GetRect(back);
    pane->FindCaptionButton(24)->GetRect(forward);
    pane->FindCaptionButton(25)->GetRect(pages);
    // Each button could pass the check above while covering another, so the order from left to
    // right is tested as well.
    EXPECT_LE(back.right, forward.left) << "side by side, not on top of each other";
    EXPECT_LE(forward.right, pages.left);
    CRect after;
    pane->GetWindowRect(after);
    EXPECT_EQ(after, before) << "no resize was needed";
}

// While the docked caption's pages menu is open, moving over the caption
// makes no other button hot and a release leaves the hot one as it is; the
// menu is the toolkit's, as in the floating frame.
TEST_F(KTTasksPaneNavigationTest, TheOpenCaptionMenuKeepsTheCaptionButtonsStill)
{
    // The pane is made as the recording type but used through the fixture's base pointer; the
    // second pointer below is for its extra members.
    owned = std::make_unique<MenuWatchingPane>();
    pane = owned.get();
    auto* watching = static_cast<MenuWatchingPane*>(pane);
    ASSERT_TRUE(pane->CreatePane("Tasks", frame, CRect(0, 0, 200, 300), TRUE, 0xE902,
                                 WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | kBarAlignLeft));
    pane->EnableDocking(kBarAlignAny);
    ASSERT_TRUE(pane->DockAtFrameSide(kBarAlignLeft));
    pane->AddPage("Page 1");
    // Changing the page puts an entry behind the current one, so that Back has somewhere to go.
    pane->SetActivePage(1);
    PumpAppUntilIdle();
    // The paint lays the caption out; the button's rectangle is needed for the mouse positions
    // that follow.
    pane->SendMessage(WM_NCPAINT);
    ASSERT_FALSE(pane->FindCaptionButton(23)->m_bHidden);

    // Back must be hot beforehand, otherwise finding it still hot during the menu would prove
    // nothing.
    watching->MoveOver(watching->CentreOf(23));
    ASSERT_TRUE(pane->FindCaptionButton(23)->m_bFocused) << "Back hot before the menu";
    // The recording handler runs within this call, so its flags can be read right after it.
    pane->OnCustomCaptionButton(25);
    EXPECT_TRUE(watching->flagWhileOpen);
    EXPECT_TRUE(watching->menuIsToolkits) << "one kind of menu for the docked and the floating caption";
    EXPECT_TRUE(watching->backStillHot) << "not reset while the menu is open";
    EXPECT_FALSE(watching->forwardHotWhileOpen) << "not tracked while the menu is open";
    // The open state must end with the handler, or the caption would go on ignoring the mouse.
    EXPECT_FALSE(pane->IsCaptionMenuOpen());

    // Closed again, the caption tracks as before.
    watching->MoveOver(watching->CentreOf(24));
    EXPECT_TRUE(pane->FindCaptionButton(24)->m_bFocused);
    EXPECT_FALSE(pane->FindCaptionButton(23)->m_bFocused);
    // A point far from every button must cool the last hot one. The negative coordinates fit
    // because the message packs them as signed 16-bit values.
    pane->SendMessage(WM_NCMOUSEMOVE, HTCAPTION, MAKELPARAM(-500, -500));
    EXPECT_FALSE(pane->FindCaptionButton(24)->m_bFocused);
}

// Floating alone, the pane's own frame carries Back, Forward and the pages
// menu; its pages tooltip differs from the docked pane's by one word.
TEST_F(KTTasksPaneNavigationTest, TheFloatingFramesButtonsStepAndOpenThePagesMenu)
{
    owned = std::make_unique<CKTTasksPane>();
    pane = owned.get();
    ASSERT_TRUE(pane->CreatePane("Tasks", frame, CRect(0, 0, 200, 300), TRUE, 0xE902,
                                 WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | kBarAlignLeft));
    pane->EnableDocking(kBarAlignAny);
    ASSERT_TRUE(pane->DockAtFrameSide(kBarAlignLeft));
    for (int n = 1; n < 3; ++n) pane->AddPage(("Page " + std::to_string(n)).c_str());
    const int group = pane->AddGroup(1, "Shapes");  // the floating frame shows the page it holds
    pane->AddTask(group, "Circle", -1, taskspanetest::kHandled);
    pane->AddTask(group, "Square", -1, taskspanetest::kHandled + 5);
    // This makes a history of two entries with the pane at the second, which is why Back is
    // enabled and Forward is not when the frame is first checked.
    pane->SetActivePage(1);
    ASSERT_TRUE(pane->FloatBar(CRect(300, 100, 520, 320), kDockShow, TRUE));
    PumpAppUntilIdle();
    // The cast checks the kind of frame as well as its presence: a plain mini frame would give
    // null here.
    auto* mini = dynamic_cast<CKTTaskPaneMiniFrameWnd*>(pane->GetParentMiniFrame());
    ASSERT_NE(mini, nullptr) << "the pane floats in a tasks-pane frame";
    mini->SendMessage(WM_NCPAINT);
    // Looks the button up anew at each use, so no pointer is kept across paints and clicks.
    const auto button = [&](UINT hit) { return mini->FindButton(hit); };
    for (UINT hit : {23u, 24u, 25u}) {
        ASSERT_NE(button(hit), nullptr) << hit;
        EXPECT_FALSE(button(hit)->m_bHidden) << hit;
    }
    EXPECT_TRUE(button(23)->m_bEnabled);
    EXPECT_FALSE(button(24)->m_bEnabled);
    // The mask covers the three bits 0x10, 0x20 and 0x40, and all of them have to be set.
    EXPECT_EQ(mini->GetCaptionButtonBits() & 0x70u, 0x70u);
    EXPECT_STREQ(mini->GetButtonTooltip(*button(23)), "Back");
    EXPECT_STREQ(mini->GetButtonTooltip(*button(24)), "Forward");
    EXPECT_STREQ(mini->GetButtonTooltip(*button(25)), "Other Tasks Pane");
    EXPECT_STREQ(KTLoadToolkitString(CKTTasksPane::kPagesCommand), "Other Task Panes") << "the docked pane's text";

    // RDW_UPDATENOW paints within the call, frame and children included, so the pixels read below
    // are up to date.
    mini->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpAppUntilIdle();
    CRect frameRect;
    mini->GetWindowRect(frameRect);
    marlevo::testkit::PixelCanvas canvas(frameRect.Width(), -100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < frameRect.Width(); ++x) {
            // Read from the desktop rather than drawn into a context, so the picture holds the
            // frame's caption as well as the pane.
            const COLORREF pixel = marlevo::testkit::HeadlessDesktop::Pixel(frameRect.left + x, frameRect.top + y);
            // COLORREF has red in its lowest byte and the canvas has blue there, so the bytes are
            // put together anew: RGB(200, 0, 0), which is 0x0000C8, becomes 0xC80000.
            canvas.bits()[y * frameRect.Width() + x] =
                (uint32_t(GetRValue(pixel)) << 16) | (uint32_t(GetGValue(pixel)) << 8) | GetBValue(pixel);
        }
    EXPECT_TRUE(taskspanetest::MatchesTasksGolden(canvas, "tasks_floating_frame"));

    // The rectangle is relative to the frame's window and is moved to the screen for the click.
    // The second that passes afterwards keeps two clicks from being taken as a double click.
    const auto click = [&](UINT hit) {
        CRect rect;
        button(hit)->GetRect(rect);
        CRect window;
        mini->GetWindowRect(window);
        rect.OffsetRect(window.TopLeft());
        Click(rect.CenterPoint());
        marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
    };
    click(23);
    EXPECT_EQ(pane->GetActivePage(), 0) << "Back";
    // The caption is painted again so that the buttons take over the new place in the history: at
    // the first entry Forward becomes enabled.
    mini->SendMessage(WM_NCPAINT);
    EXPECT_TRUE(button(24)->m_bEnabled);
    click(24);
    EXPECT_EQ(pane->GetActivePage(), 1) << "Forward";
    // The pages menu opens on the release; the keys queued behind it choose the third page.
    CRect pages;
    button(25)->GetRect(pages);
    CRect window;
    mini->GetWindowRect(window);
    pages.OffsetRect(window.TopLeft());
    // Press, release and keys are all queued before the pump. The open menu runs its own message
    // loop and takes the keys from there, whereas a pump after the release would wait with the
    // menu open and no key to close it.
    taskspanetest::Press(pages.CenterPoint());
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    // Nothing is selected when the menu opens: the first Down goes to the first page, the third to
    // the third, and Return chooses it.
    for (BYTE key : {BYTE(VK_DOWN), BYTE(VK_DOWN), BYTE(VK_DOWN), BYTE(VK_RETURN)}) marlevo::testkit::PressKey(key);
    PumpAppUntilIdle();
    EXPECT_EQ(pane->GetActivePage(), 2) << "the third page chosen";
    // The frame must notice that its menu has closed.
    EXPECT_FALSE(mini->IsPagesMenuOpen());

    pane->ShowNavigationToolbar(TRUE);
    mini->SendMessage(WM_NCPAINT);
    // The floating frame follows the same rule as the docked caption: its buttons give way once
    // the pane's own toolbar offers the navigation.
    for (UINT hit : {23u, 24u, 25u}) EXPECT_TRUE(button(hit)->m_bHidden) << "the toolbar took over " << hit;
}

}  // namespace kt_tasks_pane_navigation_test
