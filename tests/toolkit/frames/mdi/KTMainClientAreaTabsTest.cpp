// The client area's tabs follow the MDI children: shown, hidden and
// destroyed children, the group a new child joins, the next-window order
// across groups (and none without a tab to start from), tiling and
// cascading in tab groups, the two modes switching each other off, labels
// and icons following the children, and caption tabs taking over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MDIFixture.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITab.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabs.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/base/SystemProfile.h"
#include "platform/display/Screen.h"
#include "platform/gdi/ImageList.h"
#include "platform/shell/Taskbar.h"
#include "platform/user/MdiClient.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTToolkitMessages.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/docking/KTTabButton.h"

namespace {

using mditest::ActiveChild;
using mditest::MDITest;
using mditest::NewChild;
using mditest::TabLabels;
using Labels = std::vector<std::string>;

// A taskbar that takes every request and records the tab order asked of it.
class RecordingTaskbar : public ITaskbarList3 {
public:
    // Each entry is the tab and the one it goes before; a null second handle puts the tab at the
    // end.
    std::vector<std::pair<HWND, HWND>> orders;

    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    // The object lives on a test's stack, so the reference counts are fixed and Release deletes
    // nothing.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT HrInit() override { return S_OK; }
    HRESULT AddTab(HWND) override { return S_OK; }
    HRESULT DeleteTab(HWND) override { return S_OK; }
    HRESULT ActivateTab(HWND) override { return S_OK; }
    HRESULT SetActiveAlt(HWND) override { return S_OK; }
    HRESULT MarkFullscreenWindow(HWND, BOOL) override { return S_OK; }
    HRESULT SetProgressValue(HWND, ULONGLONG, ULONGLONG) override { return S_OK; }
    HRESULT SetProgressState(HWND, TBPFLAG) override { return S_OK; }
    HRESULT RegisterTab(HWND, HWND) override { return S_OK; }
    HRESULT UnregisterTab(HWND) override { return S_OK; }
    HRESULT SetTabOrder(HWND tab, HWND before) override
    {
        orders.emplace_back(tab, before);
        return S_OK;
    }
    HRESULT SetTabActive(HWND, HWND, DWORD) override { return S_OK; }
    HRESULT ThumbBarAddButtons(HWND, UINT, LPTHUMBBUTTON) override { return S_OK; }
    HRESULT ThumbBarUpdateButtons(HWND, UINT, LPTHUMBBUTTON) override { return S_OK; }
    HRESULT ThumbBarSetImageList(HWND, HIMAGELIST) override { return S_OK; }
    HRESULT SetOverlayIcon(HWND, HICON, LPCWSTR) override { return S_OK; }
    HRESULT SetThumbnailTooltip(HWND, LPCWSTR) override { return S_OK; }
    HRESULT SetThumbnailClip(HWND, RECT*) override { return S_OK; }
};

class TabsFollowChildrenTest : public MDITest {
protected:
    // Three children in two groups: "A" and "B" in the first, "C" in the second.
    void MakeTwoGroups()
    {
        frame->EnableMDITabbedGroups(TRUE);
        a = NewChild(*frame, "A");
        b = NewChild(*frame, "B");
        ASSERT_EQ(Area().TabGroups().size(), 1u);
        CKTTabWnd* first = Area().TabGroups().front();
        CRect rect;
        first->GetWindowRect(rect);
        // The second group gets the right half: for a rectangle from 0 to 600 the left edge moves
        // to 300.
        rect.left = rect.CenterPoint().x;
        CKTTabWnd* second = Area().CreateNewTabGroup(first, rect, TRUE);
        ASSERT_NE(second, nullptr);
        Area().ActivateTabOfChild(b->GetSafeHwnd());
        // A new child joins the group marked active, so the mark is moved by hand before "C" is
        // made; left on the first group, it would draw "C" in beside "A" and "B".
        first->SetActiveInMDITabGroup(FALSE);
        second->SetActiveInMDITabGroup(TRUE);
        c = NewChild(*frame, "C");
        // A fatal assertion leaves only this helper, and the calling test would go on with
        // whatever groups exist by then.
        ASSERT_EQ(TabLabels(*second), Labels{"C"});
    }
    HWND Next(BOOL previous) { return Area().GetNextMDIChild(previous); }

    CKTMDIChildWnd* a = nullptr;
    CKTMDIChildWnd* b = nullptr;
    CKTMDIChildWnd* c = nullptr;
};

// A frame that makes (or declines to make) the new document of the tabs'
// new-tab pseudo-tab and notes what it is told.
class NewDocumentFrame : public CKTMDIFrameWnd {
public:
    // What OnNewDocumentButton answers. TRUE only claims that a document was made, no window is
    // created, so a test can look at the order of the questions alone.
    BOOL makes = TRUE;
    // Counts the requests, the declined ones included.
    int made = 0;
    int newTabNotices = 0;
    BOOL OnNewDocumentButton() override
    {
        ++made;
        return makes;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The check against zero keeps a plain WM_NULL from being counted should the notice's id
        // be zero.
        if (message != 0 && message == VIVI_NEW_TAB) ++newTabNotices;
        return CKTMDIFrameWnd::WindowProc(message, wParam, lParam);
    }
};

// The document tabs' new-tab pseudo-tab is first the MDI frame's new
// document; only a frame that makes none hears the new-tab notice.
TEST_F(TabsFollowChildrenTest, TheDocumentTabsNewTabAsksTheFrameForANewDocumentFirst)
{
    auto* own = mditest::NewFrame<NewDocumentFrame>();
    ASSERT_NE(own, nullptr);
    own->EnableMDITabs(TRUE);
    ASSERT_NE(mditest::NewChild(*own, "One"), nullptr);
    CKTTabWnd& tabs = own->GetClientArea().ClassicTabWnd();
    ASSERT_TRUE(tabs.IsMDITabs());
    // The frame's answer is enough to end the request, so the notice is not sent and its counter
    // stays at 0.
    EXPECT_TRUE(tabs.FireNewTab());
    EXPECT_EQ(own->made, 1);
    EXPECT_EQ(own->newTabNotices, 0) << "the frame made the document";
    own->makes = FALSE;
    tabs.FireNewTab();
    // The frame is asked again although it declines, so made goes from 1 to 2, and only then does
    // the notice raise the other counter to 1.
    EXPECT_EQ(own->made, 2);
    EXPECT_EQ(own->newTabNotices, 1) << "declined, the notice follows";
    own->DestroyWindow();
}

TEST_F(TabsFollowChildrenTest, MDITabsFollowShownHiddenAndRenamedChildren)
{
    frame->EnableMDITabs(TRUE);
    CKTMDIChildWnd* one = NewChild(*frame, "One");
    CKTMDIChildWnd* two = NewChild(*frame, "Two");
    CKTTabWnd& tabs = Area().ClassicTabWnd();
    EXPECT_EQ(TabLabels(tabs), (Labels{"One", "Two"}));
    EXPECT_EQ(tabs.GetActiveTab(), 1) << "the new child's tab is the active one";
    EXPECT_TRUE(two->IsZoomed() || (two->GetStyle() & WS_SYSMENU) != 0);

    // No messages are pumped between the changes here and the checks after them, so the tabs have
    // to follow the children at once and not on a later posted update.
    one->SetWindowText("Renamed");
    EXPECT_EQ(TabLabels(tabs), (Labels{"Renamed", "Two"})) << "WM_SETTEXT renames the tab";
    two->ShowWindow(SW_HIDE);
    EXPECT_EQ(TabLabels(tabs), (Labels{"Renamed"})) << "a hidden child loses its tab";
    two->ShowWindow(SW_SHOW);
    EXPECT_EQ(TabLabels(tabs), (Labels{"Renamed", "Two"})) << "shown again it gets it back";
    two->MDIDestroy();
    EXPECT_EQ(TabLabels(tabs), (Labels{"Renamed"})) << "a destroyed child loses its tab";
}

TEST_F(TabsFollowChildrenTest, IconsFollowWmSetIconWhenTheTabsShowThem)
{
    CKTMDITabParams params;
    params.m_bTabIcons = TRUE;
    frame->EnableMDITabs(TRUE, params);
    CKTMDIChildWnd* one = NewChild(*frame, "One");
    CKTTabWnd& tabs = Area().ClassicTabWnd();
    EXPECT_EQ(tabs.GetTabImageIndex(0), -1) << "no icon yet";
    // The icon is a shared one of the system, so the test does not destroy it.
    one->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(::LoadIconA(nullptr, IDI_APPLICATION)));
    EXPECT_EQ(tabs.GetTabImageIndex(0), 0) << "WM_SETICON gives the tab its icon";
    EXPECT_NE(tabs.GetImageList(), nullptr);
}

TEST_F(TabsFollowChildrenTest, ANewChildJoinsTheActiveGroup)
{
    struct Case {
        const char* why;
        int activeGroup;  // -1: none marked active
        size_t joined;
    } cases[] = {
        {"the active group takes it", 1, 1},
        {"without an active group the first takes it", -1, 0},
    };
    MakeTwoGroups();
    for (const Case& c : cases) {
        // Sets the mark on each group, not just the chosen one, because the earlier case leaves
        // its own behind. With -1 no index matches, and the groups are all left unmarked.
        for (size_t i = 0; i < Area().TabGroups().size(); ++i)
            Area().TabGroups()[i]->SetActiveInMDITabGroup(static_cast<int>(i) == c.activeGroup);
        CKTMDIChildWnd* child = NewChild(*frame, c.why);
        EXPECT_EQ(child->GetTabGroup(), Area().TabGroups()[c.joined]) << c.why;
        // Holds for both ways of joining: the tab stands in for the caption, so the child has
        // neither a title bar nor a system menu.
        EXPECT_EQ((child->GetStyle() & (WS_SYSMENU | WS_CAPTION)), 0u) << "a child in a group loses its caption";
    }
}

TEST_F(TabsFollowChildrenTest, WithoutGroupsAFirstChildMakesOne)
{
    frame->EnableMDITabbedGroups(TRUE);
    EXPECT_TRUE(Area().TabGroups().empty());
    CKTMDIChildWnd* child = NewChild(*frame, "First");
    ASSERT_EQ(Area().TabGroups().size(), 1u);
    EXPECT_EQ(child->GetTabGroup(), Area().TabGroups().front());
    EXPECT_FALSE(child->IsZoomed()) << "inside a group a child stays normal";
}

TEST_F(TabsFollowChildrenTest, AHiddenLastChildTakesItsGroupAway)
{
    MakeTwoGroups();
    CKTTabWnd* second = Area().TabGroups()[1];
    c->ShowWindow(SW_HIDE);
    EXPECT_EQ(Area().TabGroups().size(), 1u);
    // The group leaves the list of groups but is kept in the removed ones, so the pointer taken
    // before the hide can still be compared.
    EXPECT_EQ(Area().RemovedTabGroups().back(), second) << "the emptied group goes to the removed groups";
    EXPECT_EQ(c->GetTabGroup(), nullptr);
    CRect client;
    // The groups stand side by side, so the first one, once halved, has to span the whole client
    // width again.
    Area().GetClientRect(client);
    CRect first;
    Area().TabGroups().front()->GetWindowRect(first);
    EXPECT_EQ(first.Width(), client.Width()) << "its area goes to the one before";
}

TEST_F(TabsFollowChildrenTest, NextWindowWrapsAcrossGroups)
{
    // The order is A, B in the first group and then C in the second. Forward from C wraps to A,
    // back from A wraps to C, and back from C crosses the border between the groups to B.
    MakeTwoGroups();
    struct Case {
        const char* why;
        CKTMDIChildWnd* from;
        BOOL previous;
        CKTMDIChildWnd* to;
    } cases[] = {
        {"next inside a group", a, FALSE, b},
        {"from the last tab of the last group to the first of the first", c, FALSE, a},
        {"back from the first tab of the first group to the last of the last", a, TRUE, c},
        {"back inside the second group's neighbour", c, TRUE, b},
    };
    for (const Case& k : cases) {
        // Each case first activates its starting child, so the result does not hang on where the
        // earlier case ended.
        Area().SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(k.from->GetSafeHwnd()));
        ASSERT_EQ(ActiveChild(*frame), k.from->GetSafeHwnd()) << k.why;
        // The first parameter names the child to start from; a second one other than zero asks for
        // the previous child instead of the next.
        Area().SendMessage(WM_MDINEXT, reinterpret_cast<WPARAM>(k.from->GetSafeHwnd()), k.previous);
        EXPECT_EQ(ActiveChild(*frame), k.to->GetSafeHwnd()) << k.why;
        // The mark of the active group has to move with the child. A wrong one would send the next
        // new child to another group.
        EXPECT_EQ(Area().FindActiveTabGroup(), k.to->GetTabGroup()) << k.why;
    }
}

TEST_F(TabsFollowChildrenTest, NoNextWindowWithoutATabToStartFrom)
{
    struct Case {
        const char* why;
        int mode;  // 1 MDI tabs, 2 tab groups
    } cases[] = {{"MDI tabs without tabs", 1}, {"a tab group without tabs", 2}};
    for (const Case& c : cases) {
        if (c.mode == 1) frame->EnableMDITabs(TRUE);
        else frame->EnableMDITabbedGroups(TRUE);
        if (c.mode == 2) {
            CKTMDIChildWnd* child = NewChild(*frame, "Only");
            CKTTabWnd* group = child->GetTabGroup();
            ASSERT_NE(group, nullptr);
            // The child itself stays, only its tab goes. Marking the emptied group active makes it
            // the starting point of the search, which then finds no tab to go on from.
            group->RemoveAllTabs();
            group->SetActiveInMDITabGroup(TRUE);
        }
        // Both directions are tried, since stepping back from a missing tab must not wrap round to
        // a last one either.
        for (BOOL previous : {FALSE, TRUE}) EXPECT_EQ(Next(previous), nullptr) << c.why << " previous=" << previous;
    }
}

TEST_F(TabsFollowChildrenTest, TilingAndCascadingWaitInTabGroups)
{
    MakeTwoGroups();
    CRect before;
    a->GetWindowRect(before);
    // In tab groups the layout belongs to the groups, so the three messages answer 0 and the
    // child's rectangle stays as it was.
    for (UINT message : {WM_MDITILE, WM_MDICASCADE, WM_MDIICONARRANGE}) {
        EXPECT_EQ(Area().SendMessage(message), 0) << message;
        CRect after;
        a->GetWindowRect(after);
        EXPECT_EQ(after, before) << message;
    }
    // With the groups off the same message is carried out, and the answer other than 0 shows that
    // the zeros above came from the mode.
    frame->EnableMDITabbedGroups(FALSE);
    EXPECT_NE(Area().SendMessage(WM_MDICASCADE), 0) << "plain MDI cascades again";
}

TEST_F(TabsFollowChildrenTest, EachTabModeSwitchesTheOtherOff)
{
    MakeTwoGroups();
    frame->EnableMDITabs(TRUE);
    EXPECT_TRUE(frame->AreMDITabs());
    EXPECT_FALSE(frame->IsMDITabbedGroup());
    EXPECT_TRUE(Area().TabGroups().empty()) << "the groups are gone";
    EXPECT_NE(a->GetStyle() & WS_SYSMENU, 0u) << "children got their system menu back";
    EXPECT_EQ(TabLabels(Area().ClassicTabWnd()).size(), 3u);
    // Changing back does not bring the earlier split back: the three children, two and one before,
    // are gathered in a single new group.
    frame->EnableMDITabbedGroups(TRUE);
    EXPECT_FALSE(frame->AreMDITabs());
    EXPECT_TRUE(frame->IsMDITabbedGroup());
    EXPECT_FALSE(Area().ClassicTabWnd().IsWindowVisible());
    ASSERT_EQ(Area().TabGroups().size(), 1u);
    EXPECT_EQ(Area().TabGroups().front()->GetTabsNum(), 3);
}

TEST_F(TabsFollowChildrenTest, CaptionTabsTakeOverFromTheClientsOwnTabs)
{
    frame->EnableMDITabs(TRUE);
    CKTMDIChildWnd* one = NewChild(*frame, "One");
    CKTMDIChildWnd* two = NewChild(*frame, "Two");
    // Caption tabs name the documents; the client area places them.
    CKTRibbonCaptionMDITabs caption;
    caption.SetRect(CRect(0, 0, 300, 30));
    Area().SetCaptionTabs(&caption);
    EXPECT_FALSE(Area().ClassicTabWnd().IsWindowVisible()) << "the client's own tabs hide";
    // Tabs in the caption do not count as the client's MDI tabs, although that mode was switched
    // on above and not off.
    EXPECT_FALSE(frame->AreMDITabs());
    EXPECT_EQ(caption.GetClientArea(), &Area());
    // The object is compared through the tab base class, because converting to a base may change
    // the address.
    EXPECT_EQ(Area().GetMDITabs(TRUE), static_cast<CKTBaseTabImpl*>(&caption));
    auto labels = [&caption] {
        Labels names;
        for (int i = 0; i < caption.GetTabsNum(); ++i) names.emplace_back(static_cast<LPCSTR>(caption.GetTab(i)->GetText()));
        return names;
    };
    // "Two" was made last and lies on top, so it comes first, unlike the client's own tabs, which
    // keep the order of creation.
    EXPECT_EQ(labels(), (Labels{"Two", "One"})) << "in z-order";
    EXPECT_EQ(caption.GetActiveTab(), 0) << "the active child's tab";
    Area().ActivateTabOfChild(one->GetSafeHwnd());
    EXPECT_EQ(caption.GetActiveTab(), 1) << "activation goes through the caption tabs";
    EXPECT_EQ(one->GetTabHost(), static_cast<CKTBaseTabImpl*>(&caption));
    two->MDIDestroy();
    EXPECT_EQ(labels(), (Labels{"One"}));
    // The caption tabs are a local of this test and the frame outlives them, so the client area
    // must drop its pointer before the function ends.
    Area().SetCaptionTabs(nullptr);
}

// A group keeps its own map of icons to images while its tabs show icons;
// with the icons switched off the group forgets them and its images.
TEST_F(TabsFollowChildrenTest, AGroupForgetsItsIconsWhenTheTabsStopShowingThem)
{
    CKTMDITabParams params;
    params.m_bTabIcons = TRUE;
    frame->EnableMDITabbedGroups(TRUE, params);
    const HICON icon = ::LoadIconA(nullptr, IDI_APPLICATION);
    CKTMDIChildWnd* one = NewChild(*frame, "One");
    CKTMDIChildWnd* two = NewChild(*frame, "Two");
    // Both children get the same icon handle, and the map goes by the icon: one entry, and image 0
    // for both tabs.
    for (CKTMDIChildWnd* child : {one, two}) child->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    ASSERT_EQ(Area().TabGroups().size(), 1u);
    CKTTabWnd* group = Area().TabGroups().front();
    EXPECT_EQ(group->GroupIconMap().size(), 1u) << "one image for the icon both children show";
    EXPECT_NE(group->GetImageList(), nullptr);
    EXPECT_EQ(group->GetTabImageIndex(group->GetTabFromHwnd(one->GetSafeHwnd())), 0);
    EXPECT_EQ(group->GetTabImageIndex(group->GetTabFromHwnd(two->GetSafeHwnd())), 0);

    params.m_bTabIcons = FALSE;
    // Called while the groups are already on, this only takes over the new options. The group is
    // the same object before and after, so the pointer to it can still be used.
    frame->EnableMDITabbedGroups(TRUE, params);
    Area().UpdateTabs(FALSE);
    EXPECT_TRUE(group->GroupIconMap().empty());
    EXPECT_EQ(group->GetImageList(), nullptr);
    EXPECT_EQ(TabLabels(*group), (Labels{"One", "Two"})) << "the tabs stay";
}

// A child asks for attention: its tab blinks at the interval it gave (the
// one it gave last when it gives none) until the child is activated, and
// only while the frame has MDI tab images.
TEST_F(TabsFollowChildrenTest, AHighlightedTabBlinksUntilItsChildIsActivated)
{
    frame->EnableMDITabs(TRUE);
    CKTMDIChildWnd* one = NewChild(*frame, "One");
    CKTMDIChildWnd* two = NewChild(*frame, "Two");
    CKTTabWnd& tabs = Area().ClassicTabWnd();
    const int tab = tabs.GetTabFromHwnd(one->GetSafeHwnd());
    ASSERT_GE(tab, 0);
    // An interval of 0 means none given, and the child falls back to the one it holds, 150 until
    // another is set.
    one->HighlightTab(0);
    EXPECT_FALSE(one->IsTabHighlighted()) << "no MDI tab images: no highlight";

    ASSERT_GE(frame->m_MDITabImages.AddIcon(::LoadIconA(nullptr, IDI_APPLICATION)), 0);
    one->HighlightTab(0);
    EXPECT_TRUE(one->IsTabHighlighted());
    EXPECT_EQ(tabs.GetTabHighlightInterval(), 150u) << "the child's own interval";
    EXPECT_TRUE(tabs.IsBlinkPhaseOn());
    std::vector<BOOL> phases;
    // The phase starts on and each 150 ms turn it over once: off, on, off, on. The desktop's clock
    // is moved by hand, so the test neither waits nor depends on the machine's speed.
    for (int tick = 0; tick < 4; ++tick) {
        marlevo::testkit::HeadlessDesktop::AdvanceTime(150);
        marlevo::testkit::PumpUntilIdle();
        phases.push_back(tabs.IsBlinkPhaseOn());
    }
    EXPECT_EQ(phases, (std::vector<BOOL>{FALSE, TRUE, FALSE, TRUE}));

    // The child remembers 400 for later calls that give no interval. The strip has a single
    // interval, so the next call, from "Two" with its own 150, sets it back.
    one->HighlightTab(400);
    EXPECT_EQ(one->m_nTabHighlightInterval, 400u);
    two->HighlightTab(0);
    EXPECT_EQ(tabs.GetTabHighlightInterval(), 150u) << "each child its own";
    EXPECT_TRUE(two->IsTabHighlighted()) << "the active child's tab blinks too";

    // Activation ends the blinking of that child alone; the strip's timer has to go on as long as
    // another tab is highlighted.
    frame->ActivateMDIChild(one);
    EXPECT_FALSE(one->IsTabHighlighted()) << "activated: the blinking ends";
    EXPECT_TRUE(two->IsTabHighlighted()) << "the other tab goes on blinking";
    frame->ActivateMDIChild(two);
    EXPECT_FALSE(two->IsTabHighlighted());
    marlevo::testkit::HeadlessDesktop::AdvanceTime(150);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_FALSE(tabs.IsBlinkPhaseOn()) << "no tab blinks: the timer stops";
    // A second tick after the phase went off. A timer still running would turn it on again, so
    // FALSE here shows that it has really stopped.
    marlevo::testkit::HeadlessDesktop::AdvanceTime(150);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_FALSE(tabs.IsBlinkPhaseOn());
}

}  // namespace

namespace {

// In tab groups the taskbar's tabs follow the tab order: the child whose tab
// a group activates takes its place before the next child's taskbar tab.
TEST_F(TabsFollowChildrenTest, AGroupsNewActiveTabPutsItsTaskbarTabBeforeTheNextChilds)
{
    RecordingTaskbar taskbar;
    // The global pointer is set before the children are made, because they register their taskbar
    // tabs while being created.
    globalData.pTaskbarList = &taskbar;
    frame->EnableMDITabbedGroups(TRUE);
    a = NewChild(*frame, "A", mditest::kTabManagedStyle);
    b = NewChild(*frame, "B", mditest::kTabManagedStyle);
    c = NewChild(*frame, "C", mditest::kTabManagedStyle);
    for (CKTMDIChildWnd* child : {a, b, c}) ASSERT_TRUE(child->HasTaskbarTab());
    CKTTabWnd& group = *Area().TabGroups().front();
    ASSERT_EQ(TabLabels(group), (Labels{"A", "B", "C"}));
    // The taskbar knows a child by its proxy window, not by the child's own handle, so the
    // recorded pairs are compared with the proxies.
    const auto proxy = [](CKTMDIChildWnd* child) { return child->TabProxy().GetSafeHwnd(); };

    // Making and showing the children has already asked for orders; clearing leaves just those of
    // the one step that follows. The same goes for the later clears.
    taskbar.orders.clear();
    group.ActivateTab(0);
    EXPECT_EQ(taskbar.orders, (std::vector<std::pair<HWND, HWND>>{{proxy(a), proxy(b)}}));
    taskbar.orders.clear();
    group.ActivateTab(2);
    // "C" has no child after it, so the tab is asked to go before nothing, which means to the end.
    EXPECT_EQ(taskbar.orders, (std::vector<std::pair<HWND, HWND>>{{proxy(c), nullptr}})) << "the last goes last";

    // Laying the group's children out puts their taskbar tabs in tab order.
    taskbar.orders.clear();
    Area().AdjustGroupChildren(&group);
    // Each tab is sent to the end in turn, so A, then B, then C leaves the taskbar in the order A,
    // B, C whatever it was before.
    EXPECT_EQ(taskbar.orders, (std::vector<std::pair<HWND, HWND>>{
                                  {proxy(a), nullptr}, {proxy(b), nullptr}, {proxy(c), nullptr}}));

    // Has no window of its own. Its address is all that is needed, as it must be found in none of
    // the area's groups.
    CKTTabWnd stranger;
    EXPECT_EQ(Area().SendMessage(VIVI_ONCHANGE_ACTIVE_TAB, 0, reinterpret_cast<LPARAM>(&stranger)), 0)
        << "a tab window that is no group of this area";
    frame->EnableMDITabbedGroups(FALSE);
    taskbar.orders.clear();
    EXPECT_EQ(Area().SendMessage(VIVI_ONCHANGE_ACTIVE_TAB, 0, reinterpret_cast<LPARAM>(&group)), 0)
        << "outside tab groups";
    EXPECT_TRUE(taskbar.orders.empty());
    // The children unregister their tabs as they go: the taskbar stays until then.
    frame->DestroyWindow();
    // Cleared so that the fixture's teardown does not work on a frame that is already destroyed.
    frame = nullptr;
    // The recorder ends with this function, so the global must not go on pointing at it.
    globalData.pTaskbarList = nullptr;
}

// The documents-menu option turns the strip's scroll-right button into the
// Active Files button: it opens the tab list, stays enabled, and the
// scroll-left button takes no room.
TEST_F(TabsFollowChildrenTest, TheDocumentsMenuOptionGivesTheStripAnActiveFilesButton)
{
    CKTMDITabParams params;
    params.m_bDocumentMenu = TRUE;
    frame->EnableMDITabs(TRUE, params);
    NewChild(*frame, "One");
    NewChild(*frame, "Two");
    PumpTranslated();
    CKTTabWnd& tabs = Area().ClassicTabWnd();
    ASSERT_TRUE(tabs.IsActiveFilesButton());
    // The first button scrolls left and the second scrolls right, or opens the list while the
    // option is on. The third plays no part here.
    ASSERT_EQ(tabs.Buttons().size(), 3u);
    CKTTabButton* left = tabs.Buttons()[0];
    CKTTabButton* right = tabs.Buttons()[1];
    CRect leftRect, rightRect;
    left->GetWindowRect(leftRect);
    right->GetWindowRect(rightRect);
    EXPECT_TRUE(leftRect.IsRectEmpty()) << "scroll left takes no room";
    EXPECT_FALSE(rightRect.IsRectEmpty());
    EXPECT_EQ(right->GetGlyph(), 13);
    EXPECT_STREQ(right->GetTooltipText(), "Active Files");
    EXPECT_TRUE(right->IsWindowEnabled()) << "one tab, nothing to scroll: the list still opens";
    EXPECT_EQ(right->GetAutoRepeatDelay(), 0) << "a held button opens no second menu";

    // The option is taken back on the same strip, and the button pointers from above are used
    // again: the two buttons change their look and role without being made anew.
    params.m_bDocumentMenu = FALSE;
    frame->EnableMDITabs(TRUE, params);
    PumpTranslated();
    EXPECT_FALSE(tabs.IsActiveFilesButton());
    left->GetWindowRect(leftRect);
    EXPECT_FALSE(leftRect.IsRectEmpty());
    EXPECT_STREQ(right->GetTooltipText(), "Scroll Right");
    EXPECT_NE(right->GetGlyph(), 13);
}

}  // namespace

namespace {

// Two monitors side by side at 96 and 144 DPI in a process that follows each
// monitor's DPI; the display as it was once the test ends.
class TwoDpiTabsTest : public TabsFollowChildrenTest {
protected:
    void SetUp() override
    {
        // The second monitor starts at x = 640, right beside the first, so moving the frame to x =
        // 700 takes it onto the one with 144 DPI.
        marlevo::display::ScreenConfig config;
        config.monitors = {{RECT{0, 0, 640, 480}, RECT{0, 0, 640, 460}, 96, true},
                           {RECT{640, 0, 1280, 480}, RECT{640, 0, 1280, 460}, 144, false}};
        marlevo::display::Screen::instance().configure(config);
        // The monitors and the DPI awareness have to stand before the base makes its frame, and
        // the global data is rebuilt in between, so that the first window is already made under
        // them.
        ASSERT_TRUE(SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2));
        KTRebuildGlobalDataForTest();
        TabsFollowChildrenTest::SetUp();
    }
    void TearDown() override
    {
        // The windows go first, while the two monitors still exist. The global data is rebuilt
        // last, once awareness, profile and screen are back, or it would carry this test's display
        // into the next one.
        TabsFollowChildrenTest::TearDown();
        SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_SYSTEM_AWARE);
        ResetSystemProfile();
        marlevo::display::Screen::instance().configure(marlevo::display::ScreenConfig());
        KTRebuildGlobalDataForTest();
    }
    static CSize IconSize(HIMAGELIST list)
    {
        int cx = 0, cy = 0;
        // Without a list, or when the query fails, the size is 0 by 0. It differs from the sizes
        // expected, so the test fails with a readable value.
        if (list == nullptr || !ImageList_GetIconSize(list, &cx, &cy)) return CSize(0, 0);
        return CSize(cx, cy);
    }
};

// A child that counts the look being applied to it again.
class LookCountingChild : public CKTMDIChildWnd {
public:
    int lookChanges = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Counts the message and passes it on, so the child still takes the new look as any other
        // would.
        if (message == VIVI_CHANGEVISUALMANAGER) ++lookChanges;
        return CKTMDIChildWnd::WindowProc(message, wParam, lParam);
    }
};

// The frame moved onto the 144-DPI monitor: the tabs take the documents'
// icons again at that monitor's small icon size, in either tab mode, and
// each child takes the new DPI as its own frame (the look applied again).
TEST_F(TwoDpiTabsTest, TabIconsAreTakenAgainAtTheNewDpisSize)
{
    const HICON icon = ::LoadIconA(nullptr, IDI_APPLICATION);
    for (BOOL groups : {FALSE, TRUE}) {
        CKTMDITabParams params;
        params.m_bTabIcons = TRUE;
        if (groups)
            frame->EnableMDITabbedGroups(TRUE, params);
        else
            frame->EnableMDITabs(TRUE, params);
        auto* one = NewChild<LookCountingChild>(*frame, "One");
        one->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
        PumpTranslated();
        // Making the child and settling the layout may already have applied the look, so the count
        // starts again just before the move.
        one->lookChanges = 0;
        CKTTabWnd& tabs = groups ? *Area().TabGroups().front() : Area().ClassicTabWnd();
        ASSERT_EQ(IconSize(tabs.GetImageList()), CSize(16, 16)) << groups;

        frame->SetWindowPos(nullptr, 700, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        PumpTranslated();
        ASSERT_EQ(KTGetGlobalUtils().GetWindowDpi(Area().GetSafeHwnd()), 144) << groups;
        // The small icon grows with the DPI: 16 * 144 / 96 = 24.
        EXPECT_EQ(IconSize(tabs.GetImageList()), CSize(24, 24)) << groups;
        // The images are gathered afresh for the new size, and the tab has to point at its icon in
        // the new list, again the first one.
        EXPECT_EQ(tabs.GetTabImageIndex(0), 0) << groups;
        // At least one, since the child may be told more than once; how often is left open.
        EXPECT_GE(one->lookChanges, 1) << groups;

        // Back on the first monitor the icons shrink to 16 again, and the second turn of the loop
        // starts from 96 DPI as the first did.
        frame->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        PumpTranslated();
        EXPECT_EQ(IconSize(tabs.GetImageList()), CSize(16, 16)) << groups;
        // The child goes before the next mode is tried, so that index 0 there belongs to the new
        // child and not to this one.
        one->DestroyWindow();
        PumpTranslated();
    }
}

}  // namespace
