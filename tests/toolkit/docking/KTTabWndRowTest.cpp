// The tab row as the look and the parent see it: the active flat tab open
// onto the windows area, the outline of a top row, the shared bar's
// splitter drawn by the look, the row's buttons for assistive clients,
// automatic colours in high contrast, and the notices a tab window sends
// beyond its parent.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DockingFixture.h"
#include "TabWndFixture.h"
#include "platform/a11y/Accessible.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/docking/KTTabButton.h"
#include "toolkit/frames/KTTopLevelFrame.h"
#include "toolkit/themes/KTVisualManager.h"

namespace dockingtest {
namespace kt_tab_wnd_row_test {
namespace {

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;

constexpr uint32_t kSentinel = 0x123456;

// A look with its own answer on the MDI top edge that notes the splitters it draws.
class RowLook : public CKTVisualManager {
public:
    explicit RowLook(BOOL topEdge) : topEdge(topEdge) {}
    BOOL IsTopEdgeInMDITabs() override { return topEdge; }
    void DrawTabsSplitter(CDC* dc, CWnd* tabs, CRect rect) override
    {
        splitters.push_back(rect);
        owners.push_back(tabs);
        dc->FillSolidRect(&rect, RGB(200, 0, 200));
    }
    BOOL topEdge;
    std::vector<CRect> splitters;
    std::vector<CWnd*> owners;
};

// While it lives the look is the current one.
class RowLookScope {
public:
    explicit RowLookScope(BOOL topEdge)
    {
        CKTVisualManager::DestroyCurrent();
        look = new RowLook(topEdge);
    }
    ~RowLookScope() { CKTVisualManager::DestroyCurrent(); }
    RowLook* look = nullptr;
};

int CountIn(const PixelCanvas& canvas, const CRect& rect, uint32_t rgb)
{
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) count += canvas.rgb(x, y) == rgb ? 1 : 0;
    }
    return count;
}

class TabRowTest : public TabWndTest {};

// The active flat tab takes the tabs' background and opens onto the
// windows area: its edge there is drawn over in its colour, while the
// other tabs keep the row's edge line.
TEST_F(TabRowTest, TheActiveFlatTabOpensOntoTheWindowsInItsColour)
{
    constexpr COLORREF kBack = RGB(40, 190, 90);
    const uint32_t back = PixelOf(kBack);
    for (int location : {CKTBaseTabWnd::LOCATION_BOTTOM, CKTBaseTabWnd::LOCATION_TOP}) {
        CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyleFlat, location, CSize(500, 200));
        AddPages(tabs, 3);
        tabs->ActivateTab(1);
        tabs->SetTabsBkColor(kBack);
        const auto canvas = PrintTabs(tabs, kSentinel);
        CRect active, other;
        ASSERT_TRUE(tabs->GetTabRect(1, active));
        ASSERT_TRUE(tabs->GetTabRect(2, other));
        const CRect area = tabs->GetTabAreaRect();
        const int edge = location == CKTBaseTabWnd::LOCATION_TOP ? area.bottom - 1 : area.top;
        EXPECT_TRUE(canvas->rectIs(CRect(active.left + 3, edge, active.right - 1, edge + 1), back))
            << "the active tab's edge, location " << location;
        EXPECT_NE(canvas->rgb(other.CenterPoint().x, edge), back) << "an inactive tab's edge";
        EXPECT_GT(CountIn(*canvas, active, back) * 3, active.Width() * active.Height())
            << "the active tab is filled in the tabs' background";
        // Away from its slanted sides, which the active tab overlaps.
        CRect middle = other;
        middle.DeflateRect(other.Height(), 0);
        ASSERT_FALSE(middle.IsRectEmpty());
        EXPECT_EQ(CountIn(*canvas, middle, back), 0) << "an inactive tab is not";
        tabs->DestroyWindow();
    }
}

// The shared bar's splitter is the look's to draw, with the tab window and
// the splitter's rectangle.
TEST_F(TabRowTest, TheSharedBarsSplitterIsDrawnByTheLook)
{
    RowLookScope scope(TRUE);
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyleFlatSharedScroll, CKTBaseTabWnd::LOCATION_BOTTOM, CSize(500, 200));
    AddPages(tabs, 6);
    const CRect splitter = tabs->GetSplitterRect();
    ASSERT_FALSE(splitter.IsRectEmpty());
    scope.look->splitters.clear();
    const auto canvas = PrintTabs(tabs, kSentinel);
    ASSERT_EQ(scope.look->splitters.size(), 1u);
    EXPECT_EQ(scope.look->splitters[0], splitter);
    EXPECT_EQ(scope.look->owners[0], tabs);
    EXPECT_TRUE(canvas->rectIs(splitter, PixelOf(RGB(200, 0, 200))));
}

// With the outline option a top row is outlined in the dark colour up its
// left side, across the top and down its right side; in the MDI client's
// tab groups only where the look wants the top edge.
TEST_F(TabRowTest, TheTopRowOutlineFollowsTheOptionAndInTabGroupsTheLook)
{
    struct Case {
        const char* why;
        BOOL outline;
        BOOL mdi;
        BOOL lookWantsEdge;
        bool drawn;
    } cases[] = {
        {"the option off", FALSE, FALSE, TRUE, false},
        {"the option on", TRUE, FALSE, TRUE, true},
        {"a tab group, the look wants the edge", TRUE, TRUE, TRUE, true},
        {"a tab group, the look does not", TRUE, TRUE, FALSE, false},
        {"not a tab group, the look does not", TRUE, FALSE, FALSE, true},
    };
    for (const Case& c : cases) {
        RowLookScope scope(c.lookWantsEdge);
        tabWindows.push_back(std::make_unique<CKTTabWnd>());
        CKTTabWnd* tabs = tabWindows.back().get();
        tabs->SetMDITabs(c.mdi);
        ASSERT_TRUE(tabs->CreateTabs(CKTTabWnd::TabStyle3D, CRect(0, 0, 400, 200), &host, 100,
                                     CKTBaseTabWnd::LOCATION_TOP));
        tabs->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), TRUE);
        AddPages(tabs, 2);
        tabs->ActivateTab(0);
        tabs->SetTabRowOutline(c.outline);
        const auto canvas = PrintTabs(tabs, kSentinel);
        const int bottom = tabs->GetTabAreaRect().bottom;
        const uint32_t dark = PixelOf(globalData.clrBarShadow);
        const bool outlined = canvas->rectIs(CRect(0, 0, 1, bottom), dark) &&
                              canvas->rectIs(CRect(0, 0, 400, 1), dark) &&
                              canvas->rectIs(CRect(399, 0, 400, bottom), dark);
        EXPECT_EQ(outlined, c.drawn) << c.why;
        tabs->DestroyWindow();
    }
}

// The row's navigation buttons are children for assistive clients after
// the tabs and the active window, and a hit on one answers its object.
TEST_F(TabRowTest, TheRowsButtonsAreChildrenAfterTheTabsAndTheActiveWindow)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyleFlat, CKTBaseTabWnd::LOCATION_BOTTOM, CSize(300, 200));
    AddPages(tabs, 8);
    std::vector<CKTTabButton*> shown;
    for (CKTTabButton* button : tabs->Buttons()) {
        CRect client;
        button->GetClientRect(&client);
        if (!client.IsRectEmpty()) shown.push_back(button);
    }
    ASSERT_FALSE(shown.empty());
    long count = 0;
    ASSERT_EQ(tabs->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 8 + 1 + static_cast<long>(shown.size()));

    VARIANT child{};
    child.vt = VT_I4;
    child.lVal = 8 + 2;
    IDispatch* object = nullptr;
    ASSERT_EQ(tabs->get_accChild(child, &object), S_OK);
    ASSERT_NE(object, nullptr);
    object->Release();
    child.lVal = 8 + 2 + static_cast<long>(shown.size());
    object = nullptr;
    EXPECT_NE(tabs->get_accChild(child, &object), S_OK) << "past the last button";
    if (object != nullptr) object->Release();

    CRect rect;
    shown[0]->GetWindowRect(&rect);
    VARIANT hit{};
    ASSERT_EQ(tabs->accHitTest(rect.CenterPoint().x, rect.CenterPoint().y, &hit), S_OK);
    ASSERT_EQ(hit.vt, VT_DISPATCH);
    ASSERT_NE(hit.pdispVal, nullptr);
    hit.pdispVal->Release();
    CPoint onTab = TabScreenCentre(tabs, tabs->GetActiveTab());
    VARIANT tab{};
    ASSERT_EQ(tabs->accHitTest(onTab.x, onTab.y, &tab), S_OK);
    EXPECT_EQ(tab.vt, VT_I4) << "a tab is still a child number";
}

// In high contrast the pastel default palette is darkened; colours the
// application gave are not.
TEST_F(TabRowTest, HighContrastDarkensOnlyTheDefaultPalette)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3D);
    AddPages(tabs, 3);
    const BOOL before = globalData.bIsBlackHighContrast;
    globalData.bIsBlackHighContrast = TRUE;
    tabs->EnableAutoColor(TRUE);
    const std::vector<COLORREF> palette = tabs->GetAutoColors();
    ASSERT_EQ(palette.size(), 16u);
    for (int tab = 0; tab < 3; ++tab) {
        const COLORREF expected = CKTDrawManager::DarkenColor(palette[tab], 0.45, TRUE);
        EXPECT_EQ(tabs->GetTabBkColor(tab), expected) << "tab " << tab;
        EXPECT_NE(expected, palette[tab]);
    }
    const std::vector<COLORREF> own{RGB(250, 240, 230), RGB(10, 20, 30)};
    tabs->SetAutoColors(own);
    EXPECT_EQ(tabs->GetTabBkColor(0), own[0]);
    EXPECT_EQ(tabs->GetTabBkColor(1), own[1]);
    globalData.bIsBlackHighContrast = before;
}

std::string Labels(const CKTTabWnd& tabs)
{
    std::string labels;
    for (int tab = 0; tab < tabs.GetTabsNum(); ++tab) {
        CString label;
        tabs.GetTabLabel(tab, label);
        labels += std::string(static_cast<LPCSTR>(label)) + " ";
    }
    return labels;
}

// Moving a tab moves its record (-1: to the end) and lays the row out
// again; the active tab stays active at its new index and the parent hears
// that index. Document tabs of the MDI client keep their records: only
// the order they show in changes.
TEST_F(TabRowTest, AMovedTabTakesItsNewPlaceAndTheActiveTabItsNewIndex)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3D, CKTBaseTabWnd::LOCATION_BOTTOM, CSize(500, 200));
    AddPages(tabs, 4);
    tabs->ActivateTab(0);
    host.Take();
    tabs->MoveTab(0, 2);
    EXPECT_EQ(Labels(*tabs), "Tab1 Tab2 Tab0 Tab3 ");
    EXPECT_EQ(tabs->GetActiveTab(), 2);
    EXPECT_EQ(ShownPages(tabs), "Tab0");
    EXPECT_EQ(host.Take(), (std::vector<TabNotice>{{"change", 2}}));
    CRect second, third;
    ASSERT_TRUE(tabs->GetTabRect(1, second));
    ASSERT_TRUE(tabs->GetTabRect(2, third));
    EXPECT_GT(third.left, second.left) << "the row is laid out again";
    tabs->MoveTab(1, -1);
    EXPECT_EQ(Labels(*tabs), "Tab1 Tab0 Tab3 Tab2 ") << "-1 moves to the end";
    EXPECT_EQ(tabs->GetActiveTab(), 1);
    EXPECT_EQ(host.Take(), (std::vector<TabNotice>{{"change", 1}}));
    tabs->MoveTab(3, 2);
    EXPECT_EQ(Labels(*tabs), "Tab1 Tab0 Tab2 Tab3 ");
    EXPECT_EQ(tabs->GetActiveTab(), 1) << "a move behind the active tab leaves it";
    EXPECT_TRUE(host.Take().empty());

    tabWindows.push_back(std::make_unique<CKTTabWnd>());
    CKTTabWnd* documents = tabWindows.back().get();
    documents->SetMDITabs(TRUE);
    // Scrolling and too narrow for its tabs: the layout keeps an order only
    // while they do not fit.
    ASSERT_TRUE(documents->CreateTabs(CKTTabWnd::TabStyle3DScroll, CRect(0, 0, 120, 100), &host, 101));
    documents->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), TRUE);
    AddPages(documents, 3);
    documents->MoveTab(0, 2);
    EXPECT_EQ(Labels(*documents), "Tab0 Tab1 Tab2 ") << "the records stay";
    EXPECT_EQ(documents->DisplayOrder(), (std::vector<int>{1, 2, 0}));
    documents->MoveTab(2, -1);
    EXPECT_EQ(documents->DisplayOrder(), (std::vector<int>{1, 0, 2}));
}

// A frame that records the tab notices it hears.
class NoticeFrame : public CFrameWnd {
public:
    BOOL Make()
    {
        return CreateEx(0, KTDocking::WindowClass("TestNoticeFrame"), "frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100),
                        nullptr, 0);
    }
    std::vector<UINT> heard;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != 0 && (message == VIVI_ONCHANGE_ACTIVE_TAB || message == VIVI_ON_CHANGING_ACTIVE_TAB ||
                             message == VIVI_ON_MOVE_TAB)) {
            heard.push_back(message);
            return 0;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
    void PostNcDestroy() override {}
};

// A plain child of a frame, the parent of a tab window.
class FramedParent : public CWnd {
public:
    BOOL Make(CWnd* frame)
    {
        return CreateEx(0, KTDocking::WindowClass("TestFramedParent"), "", WS_CHILD | WS_VISIBLE,
                        CRect(0, 0, 200, 100), frame, 1);
    }
};

// A recorded top-level frame (an active in-place frame, a detached frame)
// stands for the tab window's own frame and hears its notices.
TEST_F(TabRowTest, TheRecordedTopLevelFrameHearsTheTabNotices)
{
    NoticeFrame frame;
    ASSERT_TRUE(frame.Make());
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3D);
    AddPages(tabs, 3);
    KTSetTopLevelFrameRecord(&frame);
    tabs->ActivateTab(2);
    KTSetTopLevelFrameRecord(nullptr);
    EXPECT_EQ(frame.heard, (std::vector<UINT>{VIVI_ON_CHANGING_ACTIVE_TAB, VIVI_ONCHANGE_ACTIVE_TAB}));
    frame.heard.clear();
    tabs->ActivateTab(1);
    EXPECT_TRUE(frame.heard.empty()) << "without the record the host has no frame";
    frame.DestroyWindow();
}

// Windows are wrapped into docking wrappers only under a toolkit frame:
// elsewhere the option asked for before creation is off once the window
// exists.
TEST_F(TabRowTest, TheWrapOptionNeedsAToolkitFrameAbove)
{
    CKTTabWnd loose;
    loose.EnableWrapping(TRUE);
    ASSERT_TRUE(loose.CreateTabs(CKTTabWnd::TabStyle3D, CRect(0, 0, 200, 100), &host, 5));
    EXPECT_FALSE(loose.IsWrapping()) << "under a plain window";
    loose.DestroyWindow();

    auto* framed = new TestFrame;  // deletes itself with its window
    ASSERT_TRUE(framed->Make(CRect(0, 0, 300, 200)));
    CKTTabWnd inside;
    inside.EnableWrapping(TRUE);
    ASSERT_TRUE(inside.CreateTabs(CKTTabWnd::TabStyle3D, CRect(0, 0, 200, 100), framed, 6));
    EXPECT_TRUE(inside.IsWrapping()) << "under a toolkit frame";
    inside.DestroyWindow();
    framed->DestroyWindow();
}

// A moved tab is told to the parent; when the tab window serves the MDI
// client area the parent's frame hears of it too.
TEST_F(TabRowTest, AMovedDocumentTabIsToldToTheFrameToo)
{
    NoticeFrame frame;
    ASSERT_TRUE(frame.Make());
    FramedParent parent;
    ASSERT_TRUE(parent.Make(&frame));
    for (BOOL mdi : {FALSE, TRUE}) {
        CKTTabWnd tabs;
        tabs.SetMDITabs(mdi);
        ASSERT_TRUE(tabs.CreateTabs(CKTTabWnd::TabStyle3D, CRect(0, 0, 200, 100), &parent, 7));
        frame.heard.clear();
        tabs.NotifyTabMoved();
        EXPECT_EQ(frame.heard.size(), mdi ? 1u : 0u) << "MDI tabs " << mdi;
        if (!frame.heard.empty()) EXPECT_EQ(frame.heard[0], VIVI_ON_MOVE_TAB);
        tabs.DestroyWindow();
    }
    parent.DestroyWindow();
    frame.DestroyWindow();
}

}  // namespace
}  // namespace kt_tab_wnd_row_test
}  // namespace dockingtest
