// The dock manager's bars menu over docked, floating and tabbed panes:
// which bars it lists and in what order, and what its commands do.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FloatingFixture.h"
#include "platform/afxwin/CCmdUI.h"
#include "platform/testkit/MenuItems.h"
#include "toolkit/docking/KTReBar.h"
#include "toolkit/docking/KTTabbedControlBar.h"

namespace dockingtest {
namespace {

// Builds the bars menu from real panes in a test frame and reads the entries back by id and text.
// The fixture docks tabbed panes and lists the menu, and the tests then compare entries or route a
// command for one of them. Building the menu also fills the list that commands are looked up in,
// so the menu must be listed before a command is routed. The two style masks differ only in bit
// 0x08, and the panes without it are expected to be left out.
constexpr DWORD kClosable = 0x0F, kNotClosable = 0x07;

using Item = marlevo::testkit::MenuItem;
using marlevo::testkit::MenuItemsOf;

class BarsMenuListTest : public FloatingTest {
protected:
    // Uses a fresh popup for each call, so entries never pile up between calls. The items are read
    // before the menu is destroyed, as the handle is dead afterwards.
    std::vector<Item> List()
    {
        HMENU menu = CreatePopupMenu();
        frame->dockManager.BuildBarsMenu(menu, FALSE);
        std::vector<Item> items = MenuItemsOf(menu);
        DestroyMenu(menu);
        return items;
    }
    // Docks the container first, then gives each tab its text and closable style before adding it.
    // The last tab in the list ends up active.
    CKTTabbedControlBar* MakeTabbed(UINT id, std::initializer_list<std::pair<UINT, const char*>> tabs)
    {
        auto* tabbed = new CKTTabbedControlBar(TRUE);
        DockCaptionedPane(tabbed, frame, "Tabbed", id, CSize(200, 120), kBarAlignBottom, kClosable);
        for (const auto& [tabId, text] : tabs) {
            CKTDockingControlBar* pane = MakeGroupPane(frame, tabId, CRect(0, 0, 100, 100));
            pane->SetWindowText(text);
            pane->SetControlBarStyle(kClosable);
            // A fatal ASSERT cannot be used here, since it returns without a value and this helper
            // returns a pointer.
            EXPECT_TRUE(tabbed->AddTab(pane));
        }
        return tabbed;
    }
};

TEST_F(BarsMenuListTest, DockedFloatingAndTabbedPanesAreListedOnceEach)
{
    MakePane("Inputs", 300, CSize(120, 200), kBarAlignLeft, kClosable);
    MakePane("Fixed", 302, CSize(120, 200), kBarAlignLeft, kNotClosable);
    Pane* floating = MakePane("Outputs", 301, CSize(120, 200), kBarAlignRight, kClosable);
    ASSERT_TRUE(floating->FloatBar(CRect(300, 100, 450, 250), kDockShow, TRUE));
    MakePane("Inputs again", 300, CSize(120, 200), kBarAlignRight, kClosable);
    MakeTabbed(400, {{401, "Log"}, {402, "Alarms"}});

    const std::vector<Item> items = List();
    auto has = [&items](UINT id) {
        return std::count_if(items.begin(), items.end(), [id](const Item& item) { return item.id == id; });
    };
    EXPECT_EQ(has(300), 1) << "an id is listed once";
    EXPECT_EQ(has(301), 1) << "a floating pane";
    EXPECT_EQ(has(302), 0) << "a pane that cannot be closed";
    EXPECT_EQ(has(400), 0) << "a tabbed pane lists its tabs instead";
    EXPECT_EQ(has(401), 1);
    EXPECT_EQ(has(402), 1);
    // The four are 300, 301, 401 and 402; the total also catches separators and stray entries that
    // the counts by id would miss.
    EXPECT_EQ(items.size(), 4u) << "no separator without toolbars";
}

TEST_F(BarsMenuListTest, TheCommandHidesTheActiveTabAndClearsTheList)
{
    CKTTabbedControlBar* tabbed = MakeTabbed(400, {{401, "Log"}, {402, "Alarms"}});
    frame->dockManager.EnableBarsMenu(TRUE);
    ASSERT_EQ(List().size(), 2u);
    auto* active = static_cast<CKTBaseControlBar*>(tabbed->FindPaneByID(402));
    ASSERT_TRUE(active->IsVisible()) << "the last tab added is the active one";
    frame->dockManager.SetBarsMenuShown();
    CCmdUI ui;
    ui.m_nID = 402;
    // Notification code -1 is the command-update query. It is answered without using up the list,
    // as the real command on the next line still finds 402.
    EXPECT_TRUE(frame->dockManager.RouteBarCommand(402, -1, &ui));
    EXPECT_TRUE(frame->dockManager.RouteBarCommand(402, CN_COMMAND, nullptr));
    EXPECT_FALSE(active->IsVisible());
    // 401 was in the list built above, so the refusal shows that one handled command drops every
    // entry, not just its own.
    EXPECT_FALSE(frame->dockManager.RouteBarCommand(401, CN_COMMAND, nullptr)) << "the list is gone";
}

TEST_F(BarsMenuListTest, ARebarListsTheClosableBarsInIt)
{
    auto* rebar = new CKTReBar;
    ASSERT_TRUE(rebar->CreateBar(nullptr, WS_CHILD | WS_VISIBLE | kBarAlignTop, CRect(0, 0, 300, 30), frame, 700,
                                 kClosable));
    rebar->SetWindowText("Rebar");
    struct Band {
        UINT id;
        const char* text;
        DWORD capabilities;
    };
    for (const Band& band : {Band{701, "Inputs bar", kClosable}, Band{702, "Fixed bar", kNotClosable}}) {
        auto* bar = new FixedBar(100, 20);
        // The bars are created as children of the rebar and never registered themselves, so the
        // menu can reach them only through it.
        ASSERT_TRUE(bar->Make(rebar, band.id, kBarAlignTop, band.capabilities));
        bar->SetWindowText(band.text);
    }
    ASSERT_TRUE(frame->dockManager.RegisterBar(rebar));
    EXPECT_EQ(List(), (std::vector<Item>{{701, "Inputs bar"}})) << "the rebar itself is not listed";
    // The manager has to let go of the rebar before its window and object are destroyed, or it
    // would keep a dangling pointer.
    frame->dockManager.RemoveBar(rebar);
    rebar->DestroyWindow();
    delete rebar;
}

}  // namespace
}  // namespace dockingtest
