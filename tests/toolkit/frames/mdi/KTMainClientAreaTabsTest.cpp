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
#include "platform/user/MdiClient.h"

namespace {

using mditest::ActiveChild;
using mditest::MDITest;
using mditest::NewChild;
using mditest::TabLabels;
using Labels = std::vector<std::string>;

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
        rect.left = rect.CenterPoint().x;
        CKTTabWnd* second = Area().CreateNewTabGroup(first, rect, TRUE);
        ASSERT_NE(second, nullptr);
        Area().ActivateTabOfChild(b->GetSafeHwnd());
        first->SetActiveInMDITabGroup(FALSE);
        second->SetActiveInMDITabGroup(TRUE);
        c = NewChild(*frame, "C");
        ASSERT_EQ(TabLabels(*second), Labels{"C"});
    }
    HWND Next(BOOL previous) { return Area().GetNextMDIChild(previous); }

    CKTMDIChildWnd* a = nullptr;
    CKTMDIChildWnd* b = nullptr;
    CKTMDIChildWnd* c = nullptr;
};

TEST_F(TabsFollowChildrenTest, MDITabsFollowShownHiddenAndRenamedChildren)
{
    frame->EnableMDITabs(TRUE);
    CKTMDIChildWnd* one = NewChild(*frame, "One");
    CKTMDIChildWnd* two = NewChild(*frame, "Two");
    CKTTabWnd& tabs = Area().ClassicTabWnd();
    EXPECT_EQ(TabLabels(tabs), (Labels{"One", "Two"}));
    EXPECT_EQ(tabs.GetActiveTab(), 1) << "the new child's tab is the active one";
    EXPECT_TRUE(two->IsZoomed() || (two->GetStyle() & WS_SYSMENU) != 0);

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
        for (size_t i = 0; i < Area().TabGroups().size(); ++i)
            Area().TabGroups()[i]->SetActiveInMDITabGroup(static_cast<int>(i) == c.activeGroup);
        CKTMDIChildWnd* child = NewChild(*frame, c.why);
        EXPECT_EQ(child->GetTabGroup(), Area().TabGroups()[c.joined]) << c.why;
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
    EXPECT_EQ(Area().RemovedTabGroups().back(), second) << "the emptied group goes to the removed groups";
    EXPECT_EQ(c->GetTabGroup(), nullptr);
    CRect client;
    Area().GetClientRect(client);
    CRect first;
    Area().TabGroups().front()->GetWindowRect(first);
    EXPECT_EQ(first.Width(), client.Width()) << "its area goes to the one before";
}

TEST_F(TabsFollowChildrenTest, NextWindowWrapsAcrossGroups)
{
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
        Area().SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(k.from->GetSafeHwnd()));
        ASSERT_EQ(ActiveChild(*frame), k.from->GetSafeHwnd()) << k.why;
        Area().SendMessage(WM_MDINEXT, reinterpret_cast<WPARAM>(k.from->GetSafeHwnd()), k.previous);
        EXPECT_EQ(ActiveChild(*frame), k.to->GetSafeHwnd()) << k.why;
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
            group->RemoveAllTabs();
            group->SetActiveInMDITabGroup(TRUE);
        }
        for (BOOL previous : {FALSE, TRUE}) EXPECT_EQ(Next(previous), nullptr) << c.why << " previous=" << previous;
    }
}

TEST_F(TabsFollowChildrenTest, TilingAndCascadingWaitInTabGroups)
{
    MakeTwoGroups();
    CRect before;
    a->GetWindowRect(before);
    for (UINT message : {WM_MDITILE, WM_MDICASCADE, WM_MDIICONARRANGE}) {
        EXPECT_EQ(Area().SendMessage(message), 0) << message;
        CRect after;
        a->GetWindowRect(after);
        EXPECT_EQ(after, before) << message;
    }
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
    EXPECT_FALSE(frame->AreMDITabs());
    EXPECT_EQ(caption.GetClientArea(), &Area());
    EXPECT_EQ(Area().GetMDITabs(TRUE), static_cast<CKTBaseTabImpl*>(&caption));
    auto labels = [&caption] {
        Labels names;
        for (int i = 0; i < caption.GetTabsNum(); ++i) names.emplace_back(static_cast<LPCSTR>(caption.GetTab(i)->GetText()));
        return names;
    };
    EXPECT_EQ(labels(), (Labels{"Two", "One"})) << "in z-order";
    EXPECT_EQ(caption.GetActiveTab(), 0) << "the active child's tab";
    Area().ActivateTabOfChild(one->GetSafeHwnd());
    EXPECT_EQ(caption.GetActiveTab(), 1) << "activation goes through the caption tabs";
    EXPECT_EQ(one->GetTabHost(), static_cast<CKTBaseTabImpl*>(&caption));
    two->MDIDestroy();
    EXPECT_EQ(labels(), (Labels{"One"}));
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
    for (CKTMDIChildWnd* child : {one, two}) child->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    ASSERT_EQ(Area().TabGroups().size(), 1u);
    CKTTabWnd* group = Area().TabGroups().front();
    EXPECT_EQ(group->GroupIconMap().size(), 1u) << "one image for the icon both children show";
    EXPECT_NE(group->GetImageList(), nullptr);
    EXPECT_EQ(group->GetTabImageIndex(group->GetTabFromHwnd(one->GetSafeHwnd())), 0);
    EXPECT_EQ(group->GetTabImageIndex(group->GetTabFromHwnd(two->GetSafeHwnd())), 0);

    params.m_bTabIcons = FALSE;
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
    one->HighlightTab(0);
    EXPECT_FALSE(one->IsTabHighlighted()) << "no MDI tab images: no highlight";

    ASSERT_GE(frame->m_MDITabImages.AddIcon(::LoadIconA(nullptr, IDI_APPLICATION)), 0);
    one->HighlightTab(0);
    EXPECT_TRUE(one->IsTabHighlighted());
    EXPECT_EQ(tabs.GetTabHighlightInterval(), 150u) << "the child's own interval";
    EXPECT_TRUE(tabs.IsBlinkPhaseOn());
    std::vector<BOOL> phases;
    for (int tick = 0; tick < 4; ++tick) {
        marlevo::testkit::HeadlessDesktop::AdvanceTime(150);
        marlevo::testkit::PumpUntilIdle();
        phases.push_back(tabs.IsBlinkPhaseOn());
    }
    EXPECT_EQ(phases, (std::vector<BOOL>{FALSE, TRUE, FALSE, TRUE}));

    one->HighlightTab(400);
    EXPECT_EQ(one->m_nTabHighlightInterval, 400u);
    two->HighlightTab(0);
    EXPECT_EQ(tabs.GetTabHighlightInterval(), 150u) << "each child its own";
    EXPECT_TRUE(two->IsTabHighlighted()) << "the active child's tab blinks too";

    frame->ActivateMDIChild(one);
    EXPECT_FALSE(one->IsTabHighlighted()) << "activated: the blinking ends";
    EXPECT_TRUE(two->IsTabHighlighted()) << "the other tab goes on blinking";
    frame->ActivateMDIChild(two);
    EXPECT_FALSE(two->IsTabHighlighted());
    marlevo::testkit::HeadlessDesktop::AdvanceTime(150);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_FALSE(tabs.IsBlinkPhaseOn()) << "no tab blinks: the timer stops";
    marlevo::testkit::HeadlessDesktop::AdvanceTime(150);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_FALSE(tabs.IsBlinkPhaseOn());
}

}  // namespace
