// The tab windows of the MDI client area's tab groups: the resize strip
// dragged inside the bounds the parent gives, and tabs dragged towards
// another group, all told to the parent (a spy standing for the client area).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TabWndFixture.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/MdiClient.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTDockingStatics.h"

namespace dockingtest {
namespace {

using marlevo::testkit::PumpUntilIdle;

struct GroupMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;  // points and rectangles as they were sent
    CRect rect;     // the rectangle lParam pointed at, for the drag-complete message
};

class TabGroupTest : public TabWndTest {
protected:
    void SetUp() override
    {
        TabWndTest::SetUp();
        client = spy.Create("client", WS_CHILD | WS_VISIBLE, 0, 0, 400, 200, host.GetSafeHwnd());
        ASSERT_NE(client, nullptr);
        spy.SetHandler([this](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
            if (message == VIVI_GETDRAGBOUNDS) {
                *reinterpret_cast<RECT*>(lParam) = bounds;
                result = boundsAnswer;
                return true;
            }
            const UINT told[] = {VIVI_ON_DRAGCOMPLETE, VIVI_ON_TABGROUPMOUSEMOVE, VIVI_ON_MOVETABCOMPLETE,
                                 VIVI_ON_CANCELTABMOVE, WM_MDIACTIVATE};
            for (UINT t : told) {
                if (message != t) continue;
                GroupMessage record{message, wParam, lParam, CRect()};
                if (message == VIVI_ON_DRAGCOMPLETE) record.rect = *reinterpret_cast<const RECT*>(lParam);
                messages.push_back(record);
                result = message == VIVI_ON_TABGROUPMOUSEMOVE ? moveAnswer : 0;
                return true;
            }
            return false;
        });
    }
    void TearDown() override
    {
        TabWndTest::TearDown();
        if (::IsWindow(client)) ::DestroyWindow(client);
    }
    // A tab window of a group (400 x 200, tabs at the top) in the client area.
    CKTTabWnd* MakeGroup(int edge = 0, int tabs = 3)
    {
        tabWindows.push_back(std::make_unique<CKTTabWnd>());
        CKTTabWnd* group = tabWindows.back().get();
        group->SetMDITabs(TRUE);
        EXPECT_TRUE(group->CreateTabs(CKTTabWnd::TabStyle3D, CRect(0, 0, 400, 200), CWnd::FromHandle(client), 100,
                                      CKTBaseTabWnd::LOCATION_TOP));
        group->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), TRUE);
        AddPages(group, tabs, {"Inputs", "Outputs", "Log"});
        group->ActivateTab(0);  // in a group the client area activates, not the insertion
        group->SetGroupResizeEdge(edge);
        return group;
    }
    std::vector<UINT> Told() const
    {
        std::vector<UINT> told;
        for (const GroupMessage& m : messages) told.push_back(m.message);
        return told;
    }
    static CPoint TabCentre(CKTTabWnd* group, int tab)
    {
        CRect rect;
        group->GetTabRect(tab, rect);
        group->ClientToScreen(rect);
        return rect.CenterPoint();
    }
    static void Press(CPoint at)
    {
        marlevo::user::InjectMouseMove(at);
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
        PumpUntilIdle();
    }
    static void MoveTo(CPoint at)
    {
        marlevo::user::InjectMouseMove(at);
        PumpUntilIdle();
    }
    static void Release()
    {
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
        PumpUntilIdle();
    }
    static LPARAM Packed(CPoint client) { return MAKELPARAM(client.x, client.y); }

    marlevo::testkit::MessageSpy spy;
    HWND client = nullptr;
    CRect bounds{100, 0, 300, 200};
    LRESULT boundsAnswer = 1;
    LRESULT moveAnswer = 0;
    std::vector<GroupMessage> messages;
};

// The strip at the group's right or bottom edge follows the cursor across
// the edge, never leaving the bounds the parent gave; the release tells the
// parent the group's new outer edge.
TEST_F(TabGroupTest, TheResizeStripFollowsTheCursorInsideTheBounds)
{
    struct Case {
        int edge;
        CRect bounds;
        CPoint beyondEnd, beyondStart, inside;
        int (*along)(const CRect& rect);  // the coordinate that moves
    } cases[] = {
        {1, CRect(100, 0, 300, 200), CPoint(390, 100), CPoint(20, 100), CPoint(200, 100),
         [](const CRect& r) { return r.left + r.Width() / 2; }},
        {2, CRect(0, 60, 400, 160), CPoint(200, 195), CPoint(200, 5), CPoint(200, 120),
         [](const CRect& r) { return r.top + r.Height() / 2; }},
    };
    for (const Case& c : cases) {
        bounds = c.bounds;
        messages.clear();
        CKTTabWnd* group = MakeGroup(c.edge);
        CRect strip = group->GetGroupResizeStrip();
        ASSERT_FALSE(strip.IsRectEmpty()) << c.edge;
        EXPECT_EQ(c.edge == 1 ? strip.Width() : strip.Height(), CKTTabWnd::kGroupStripWidth) << c.edge;
        EXPECT_FALSE(strip.IntersectRect(strip, group->GetWindowsAreaRect())) << c.edge << ": not in the windows area";
        strip = group->GetGroupResizeStrip();
        group->ClientToScreen(strip);

        Press(strip.CenterPoint());
        ASSERT_TRUE(group->IsGroupStripDragging()) << c.edge;
        EXPECT_NE(group->GetPlaceMarker(), nullptr) << c.edge;
        for (CPoint at : {c.beyondEnd, c.beyondStart, c.inside}) {
            MoveTo(at);
            const CRect rect = group->GetGroupStripDragRect();
            EXPECT_EQ(rect.Size(), strip.Size()) << c.edge;
            EXPECT_TRUE(c.bounds.PtInRect(rect.TopLeft()) && rect.right <= c.bounds.right &&
                        rect.bottom <= c.bounds.bottom)
                << c.edge << " at " << at.x << "," << at.y;
            CRect marker;
            ::GetWindowRect(group->GetPlaceMarker(), &marker);
            EXPECT_EQ(marker, rect) << c.edge << ": the place marker shows it";
        }
        EXPECT_EQ(c.along(group->GetGroupStripDragRect()), c.edge == 1 ? c.inside.x : c.inside.y) << c.edge;
        const CRect dropped = group->GetGroupStripDragRect();
        Release();
        EXPECT_FALSE(group->IsGroupStripDragging()) << c.edge;
        EXPECT_EQ(group->GetPlaceMarker(), nullptr) << c.edge;
        EXPECT_EQ(::GetCapture(), nullptr) << c.edge;
        ASSERT_EQ(Told(), std::vector<UINT>{VIVI_ON_DRAGCOMPLETE}) << c.edge;
        EXPECT_EQ(messages[0].wParam, reinterpret_cast<WPARAM>(group->GetSafeHwnd()));
        CRect expected;
        group->GetWindowRect(&expected);
        (c.edge == 1 ? expected.right : expected.bottom) = c.edge == 1 ? dropped.right : dropped.bottom;
        EXPECT_EQ(messages[0].rect, expected) << c.edge;
        group->DestroyWindow();
    }
}

// No bounds (a zero answer or an empty rectangle) means no drag; a
// cancelled drag tells the parent nothing.
TEST_F(TabGroupTest, AStripDragNeedsBoundsAndACancelledOneTellsNothing)
{
    CKTTabWnd* group = MakeGroup(1);
    CRect strip = group->GetGroupResizeStrip();
    group->ClientToScreen(strip);
    // Presses apart in time: none of them is a double click.
    auto pressStrip = [&strip] {
        marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
        Press(strip.CenterPoint());
    };
    struct Refusal {
        LRESULT answer;
        CRect bounds;
    } refusals[] = {{0, CRect(100, 0, 300, 200)}, {1, CRect()}};
    for (const Refusal& r : refusals) {
        boundsAnswer = r.answer;
        bounds = r.bounds;
        pressStrip();
        EXPECT_FALSE(group->IsGroupStripDragging()) << r.answer;
        EXPECT_EQ(group->GetPlaceMarker(), nullptr);
        Release();
    }
    boundsAnswer = 1;
    bounds = CRect(100, 0, 300, 200);
    pressStrip();
    ASSERT_TRUE(group->IsGroupStripDragging());
    MoveTo(CPoint(150, 100));
    group->SendMessage(WM_CANCELMODE);
    PumpUntilIdle();
    EXPECT_FALSE(group->IsGroupStripDragging());
    EXPECT_EQ(group->GetPlaceMarker(), nullptr);
    EXPECT_NE(::GetCapture(), group->GetSafeHwnd());
    Release();

    // Another window taking the mouse ends the drag the same way.
    pressStrip();
    ASSERT_TRUE(group->IsGroupStripDragging());
    host.SetCapture();
    PumpUntilIdle();
    EXPECT_FALSE(group->IsGroupStripDragging());
    EXPECT_EQ(group->GetPlaceMarker(), nullptr);
    ::ReleaseCapture();
    Release();
    EXPECT_TRUE(messages.empty()) << "neither a completed drag nor a cancelled tab move";
}

// A tab dragged beyond the drag distance tells the parent every move; the
// release outside the row completes the move, back over the row cancels it.
TEST_F(TabGroupTest, ATabDraggedAwayFromItsRowIsMovedByTheParent)
{
    struct Case {
        const char* name;
        CPoint releaseOffset;  // from the press point
        UINT told;
    } cases[] = {
        {"outside the row", CPoint(0, 120), VIVI_ON_MOVETABCOMPLETE},
        {"back over the row", CPoint(12, 0), VIVI_ON_CANCELTABMOVE},
    };
    for (const Case& c : cases) {
        messages.clear();
        CKTTabWnd* group = MakeGroup();
        group->ActivateTab(1);
        const CPoint press = TabCentre(group, 1);
        Press(press);
        messages.clear();  // the press re-activated the tab's document
        MoveTo(press + CPoint(1, 1));
        EXPECT_TRUE(messages.empty()) << c.name << ": within the drag distance nothing happens";
        const CPoint away = press + c.releaseOffset;
        MoveTo(away);
        ASSERT_EQ(Told(), std::vector<UINT>{VIVI_ON_TABGROUPMOUSEMOVE}) << c.name;
        CPoint inClient = away;
        group->ScreenToClient(&inClient);
        EXPECT_EQ(messages[0].lParam, Packed(inClient)) << c.name;
        EXPECT_EQ(messages[0].wParam & MK_LBUTTON, static_cast<WPARAM>(MK_LBUTTON)) << c.name;
        messages.clear();
        Release();
        ASSERT_EQ(Told(), std::vector<UINT>{c.told}) << c.name;
        if (c.told == VIVI_ON_MOVETABCOMPLETE) {
            EXPECT_EQ(messages[0].wParam, reinterpret_cast<WPARAM>(group->GetSafeHwnd()));
            EXPECT_EQ(messages[0].lParam, Packed(inClient));
        }
        EXPECT_FALSE(group->IsDraggingTab()) << c.name;
        group->DestroyWindow();
    }
}

// A press and release within the drag distance, or a press on the active
// tab, re-activates the tab's document; a cancelled drag cancels the move.
TEST_F(TabGroupTest, AClickReactivatesTheDocumentAndCancelModeCancelsTheMove)
{
    CKTTabWnd* group = MakeGroup();
    const CPoint press = TabCentre(group, 0);
    Press(press);
    ASSERT_EQ(Told(), std::vector<UINT>{WM_MDIACTIVATE}) << "the press on the active tab";
    EXPECT_EQ(messages[0].wParam, reinterpret_cast<WPARAM>(group->GetTabWnd(0)->GetSafeHwnd()));
    messages.clear();
    MoveTo(press + CPoint(1, 0));
    Release();
    ASSERT_EQ(Told(), std::vector<UINT>{WM_MDIACTIVATE}) << "the release within the drag distance";
    messages.clear();

    marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);  // not a double click
    Press(press);
    MoveTo(press + CPoint(0, 120));
    messages.clear();
    group->SendMessage(WM_CANCELMODE);
    PumpUntilIdle();
    EXPECT_EQ(Told(), std::vector<UINT>{VIVI_ON_CANCELTABMOVE});
    EXPECT_FALSE(group->IsDraggingTab());
    Release();
}

// The parent's nonzero answer to a move takes it: the tab is not reordered
// within its row; a zero answer lets the row reorder as usual.
TEST_F(TabGroupTest, TheParentsAnswerToAMoveDecidesWhetherTheRowReorders)
{
    for (LRESULT answer : {1, 0}) {
        moveAnswer = answer;
        CKTTabWnd* group = MakeGroup();
        CWnd* first = group->GetTabWnd(0);
        const CPoint press = TabCentre(group, 0);
        Press(press);
        MoveTo(TabCentre(group, 1));
        Release();
        EXPECT_EQ(group->FindTabByWnd(first), answer != 0 ? 0 : 1) << answer;
        group->DestroyWindow();
    }
}

// A tab window is in the tab-groups mode under the platform's MDI client
// area, or when the client area said so; not under any other parent.
TEST_F(TabGroupTest, TheGroupsModeBelongsToTheMdiClientArea)
{
    CLIENTCREATESTRUCT create{nullptr, 0xFF00};
    const HWND mdi = ::CreateWindowExA(0, "MDIClient", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 400, 200,
                                       host.GetSafeHwnd(), nullptr, nullptr, &create);
    ASSERT_NE(mdi, nullptr);
    struct Case {
        const char* name;
        HWND parent;
        BOOL said;
        BOOL expected;
    } cases[] = {
        {"the MDI client area", mdi, FALSE, TRUE},
        {"another parent", client, FALSE, FALSE},
        {"another parent, said so", client, TRUE, TRUE},
    };
    for (const Case& c : cases) {
        CKTTabWnd tabs;
        tabs.SetMDITabs(c.said);
        ASSERT_TRUE(tabs.CreateTabs(CKTTabWnd::TabStyle3D, CRect(0, 0, 100, 50), CWnd::FromHandle(c.parent), 1));
        EXPECT_EQ(tabs.IsMDITabs(), c.expected) << c.name;
        tabs.DestroyWindow();
    }
    ::DestroyWindow(mdi);
}

// A bold active tab is measured bold, and in a group only with the group
// option; a custom font keeps it plain everywhere.
TEST_F(TabGroupTest, AGroupsActiveTabIsBoldOnlyWithTheGroupOption)
{
    struct Case {
        const char* name;
        BOOL group;
        BOOL bold;
        BOOL groupBold;
        BOOL customFont;
        bool wider;
    } cases[] = {
        {"a group, bold asked", TRUE, TRUE, FALSE, FALSE, false},
        {"a group, bold and the group option", TRUE, TRUE, TRUE, FALSE, true},
        {"a group, only the group option", TRUE, FALSE, TRUE, FALSE, false},
        {"no group, bold asked", FALSE, TRUE, FALSE, FALSE, true},
        {"a group, both, custom font", TRUE, TRUE, TRUE, TRUE, false},
    };
    for (const Case& c : cases) {
        tabWindows.push_back(std::make_unique<CKTTabWnd>());
        CKTTabWnd* tabs = tabWindows.back().get();
        tabs->SetMDITabs(c.group);
        ASSERT_TRUE(tabs->CreateTabs(CKTTabWnd::TabStyle3D, CRect(0, 0, 400, 200), &host, 100,
                                     CKTBaseTabWnd::LOCATION_TOP));
        if (c.customFont) tabs->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), TRUE);
        AddPages(tabs, 3, {"Inputs", "Outputs", "Log"});
        tabs->ActivateTab(1);
        CRect plain;
        tabs->GetTabRect(1, plain);
        tabs->SetActiveTabBold(c.bold);
        tabs->SetTabGroupBoldActive(c.groupBold);
        EXPECT_EQ(tabs->IsTabGroupBoldActive(), c.groupBold) << c.name;
        CRect now;
        tabs->GetTabRect(1, now);
        EXPECT_EQ(now.Width() > plain.Width(), c.wider) << c.name;
        tabs->DestroyWindow();
    }
}

// The strip is painted by the look (its line along the group's side) and
// never over the windows area.
TEST_F(TabGroupTest, TheStripIsPaintedBesideTheWindowsArea)
{
    constexpr uint32_t kSentinel = 0x123456;
    CKTTabWnd* group = MakeGroup(1);
    const auto canvas = PrintTabs(group, kSentinel);
    const CRect strip = group->GetGroupResizeStrip();
    const CRect windows = group->GetWindowsAreaRect();
    EXPECT_TRUE(canvas->rectIs(windows, kSentinel));
    EXPECT_EQ(canvas->count(kSentinel), windows.Width() * windows.Height());
    EXPECT_EQ(canvas->rgb(strip.left, strip.top + strip.Height() / 2), marlevo::testkit::PixelOf(globalData.clrBarShadow))
        << "the line along the strip in the first pen";
    EXPECT_EQ(canvas->rgb(strip.left + 2, strip.top + strip.Height() / 2),
              marlevo::testkit::PixelOf(globalData.clrBarFace));
}


// A group's tab window stays below the client area's other children (the
// documents) whatever place it is given.
TEST_F(TabGroupTest, AGroupStaysBelowTheClientAreasOtherChildren)
{
    CKTTabWnd* group = MakeGroup();
    const HWND document = ::CreateWindowExA(0, marlevo::testkit::MessageSpy::PlainClassName(), "document",
                                            WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, client, nullptr, nullptr, nullptr);
    ASSERT_NE(document, nullptr);
    group->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(::GetWindow(client, GW_CHILD), document) << "the document stays on top";
    EXPECT_EQ(::GetWindow(document, GW_HWNDLAST), group->GetSafeHwnd());
    ::DestroyWindow(document);
}

}  // namespace
}  // namespace dockingtest
