// The tabbed toolbar: horizontal only, as wide as its widest tab window
// plus the tab borders, tab changes kept from the frame, tabs that lose
// their gripper, and a refusal without a tab window.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <vector>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxole/COleDataSource.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/docking/KTDockBar.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDockManagerLookup.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/docking/KTTabWnd.h"
#include "toolkit/toolbars/KTTabbedToolbar.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"

namespace {

// A frame that lays its dock bars out, as the toolkit's frames do.
// It counts the tab notices that reach it.
class TabbedDockFrame : public toolbartest::DockFrame {
public:
    // Raised by WindowProc. A test zeroes it just before the change it watches, so that notices
    // from building the tabs do not count.
    int tabNotices = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The check for 0 keeps WM_NULL from being counted should a notice's message number be 0.
        // Counted messages still go on to the base class.
        if (message != 0 && (message == VIVI_ONCHANGE_ACTIVE_TAB || message == VIVI_ON_CHANGING_ACTIVE_TAB))
            ++tabNotices;
        return toolbartest::DockFrame::WindowProc(message, wParam, lParam);
    }
};

// A bar of a fixed size: what a toolbar inside a tab reports.
class SizedBar : public CKTControlBar {
public:
    explicit SizedBar(CSize size) : m_size(size) {}
    // Ignores both layout flags, so the sizes expected of the tab window follow directly from the
    // numbers a test passes in.
    CSize CalcFixedLayout(BOOL, BOOL) override { return m_size; }

private:
    CSize m_size;
};

// Gives each test a live dock frame and an empty tabbed toolbar, which the test creates itself.
// The toolbar and the bars are members, so the C++ objects outlast their windows, which TearDown
// destroys along with the frame.
class KTTabbedToolbarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new TabbedDockFrame;
        ASSERT_TRUE(toolbartest::MakeDockFrame(frame, CRect(0, 0, 600, 300)));
    }
    void TearDown() override
    {
        frame->DestroyWindow();
    }
    // Makes a bar as a child of the frame; AddTab later moves it into the tab window. The fixture
    // owns the bar, and the returned pointer stays valid as the vector grows, because the vector
    // holds pointers. The gripper is set so that its removal by AddTab can be seen, and the window
    // text becomes the tab's label.
    SizedBar* MakeTabBar(const char* name, CSize size, UINT id)
    {
        bars.push_back(std::make_unique<SizedBar>(size));
        SizedBar* bar = bars.back().get();
        EXPECT_TRUE(bar->CreateBar(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, size.cx, size.cy), frame, id, 0));
        bar->SetBarStyle(bar->GetBarStyle() | kBarGripper);
        bar->SetWindowText(name);
        return bar;
    }
    static CSize WindowSize(const CWnd& window)
    {
        CRect rect;
        window.GetWindowRect(rect);
        return rect.Size();
    }

    marlevo::testkit::HeadlessDesktop desktop{800, 600};
    TabbedDockFrame* frame = nullptr;
    CKTTabbedToolbar toolbar;
    std::vector<std::unique_ptr<SizedBar>> bars;
    CKTToolBar tabBar;  // a toolbar as a tab; its window goes with the frame's
};

TEST_F(KTTabbedToolbarTest, SideStylesAreDroppedAndFloatingAddsTheGripper)
{
    // The first two rows ask for a side alignment and the third for the 0x0500 bits; the mask
    // 0x5500 below checks that none of them survives. The gripper is expected just where the
    // capabilities include kBarCanFloat.
    const struct {
        DWORD style;
        DWORD capabilities;
        BOOL gripper;
    } rows[] = {
        {WS_CHILD | WS_VISIBLE | kBarAlignLeft, kBarCanFloat, TRUE},
        {WS_CHILD | WS_VISIBLE | kBarAlignRight, 0, FALSE},
        {WS_CHILD | WS_VISIBLE | kBarAlignTop | 0x0500, kBarCanFloat, TRUE},
    };
    UINT id = 900;
    for (const auto& row : rows) {
        CKTTabbedToolbar bar;
        ASSERT_TRUE(bar.Create(frame, row.style, id++, row.capabilities));
        EXPECT_EQ(bar.GetBarStyle() & 0x5500, 0u) << std::hex << row.style;
        EXPECT_EQ((bar.GetBarStyle() & kBarGripper) != 0, row.gripper != FALSE) << std::hex << row.style;
        ASSERT_NE(bar.GetTabWnd(), nullptr);
        EXPECT_EQ(bar.GetTabWnd()->GetDlgCtrlID(), int(CKTTabbedToolbar::kTabWindowId));
        EXPECT_EQ(bar.GetTabWnd()->GetParent(), &bar);
        bar.DestroyWindow();
        EXPECT_EQ(bar.GetTabWnd(), nullptr) << "the tab window object goes with the bar's window";
    }
}

TEST_F(KTTabbedToolbarTest, TheTabWindowFitsTheWidestTabPlusItsBorders)
{
    ASSERT_TRUE(toolbar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 901));
    // The widest bar (Edit, 210) is not the tallest (View, 30), so the tab window must take each
    // maximum separately instead of copying one bar's size.
    SizedBar* files = MakeTabBar("Files", CSize(120, 22), 801);
    SizedBar* edit = MakeTabBar("Edit", CSize(210, 26), 802);
    SizedBar* view = MakeTabBar("View", CSize(90, 30), 803);
    for (SizedBar* bar : {files, edit, view}) ASSERT_TRUE(toolbar.AddTab(bar, TRUE, FALSE, FALSE));
    CKTTabWnd* tabs = toolbar.GetTabWnd();
    ASSERT_EQ(tabs->GetTabsNum(), 3);
    EXPECT_EQ(files->GetParent(), tabs);
    EXPECT_EQ(files->GetBarStyle() & kBarGripper, 0u) << "a bar in a tab has no gripper";
    CString label;
    ASSERT_TRUE(tabs->GetTabLabel(1, label));
    EXPECT_EQ(label, "Edit");
    // The border and the height of the tab row are read from the window, so the expected size is
    // not tied to particular metrics.
    const int border = tabs->GetTabBorderSize();
    const int row = tabs->GetTabsHeight();
    ASSERT_GT(row, 0);
    // With a border of 1 and a tab row of 20, for example, this would be 212 wide and 2 + 20 + 30
    // + 2 = 54 high.
    EXPECT_EQ(WindowSize(*tabs), CSize(210 + 2 * border, 2 * border + row + 30 + 2));
    // The bar: the tab window and the bar's margins (the gripper too).
    CRect inner(0, 0, 0, 0);
    // Shrinking an empty rectangle by the margins leaves a negative width and height, and negating
    // those gives the margins. Margins of 3 on the left and right, say, give a width of -6, which
    // adds 6 to the bar.
    toolbar.CalcInnerRect(inner, TRUE);
    const CSize fixed = toolbar.CalcFixedLayout(FALSE, TRUE);
    EXPECT_EQ(fixed, WindowSize(*tabs) + CSize(-inner.Width(), -inner.Height()));
    EXPECT_EQ(toolbar.CalcFixedLayout(TRUE, FALSE), fixed) << "both flags are ignored";
}

TEST_F(KTTabbedToolbarTest, AToolbarButtonDraggedOverATabOpensThatTab)
{
    ASSERT_TRUE(toolbar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 904));
    SizedBar* files = MakeTabBar("Files", CSize(120, 22), 811);
    SizedBar* edit = MakeTabBar("Edit", CSize(120, 22), 812);
    for (SizedBar* bar : {files, edit}) ASSERT_TRUE(toolbar.AddTab(bar, TRUE, FALSE, FALSE));
    CKTTabWnd* tabs = toolbar.GetTabWnd();
    // Starts on the first tab, so that opening the second one is a visible change.
    tabs->ActivateTab(0);
    CRect second;
    tabs->GetTabRect(1, second);
    // The data objects live in the inner block so that they are gone before OleUninitialize runs.
    ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
    {
        COleDataSource source;
        CKTToolbarButton dragged(0x8101, -1, "Copy", FALSE, TRUE);
        ASSERT_TRUE(dragged.ExportToOleData(source));
        COleDataObject data;
        // GetInterface adds no reference, so FALSE tells the data object not to release one when
        // it is destroyed.
        data.Attach(reinterpret_cast<LPDATAOBJECT>(source.GetInterface(&IID_IDataObject)), FALSE);
        EXPECT_EQ(tabs->OnTabDragOver(&data, 0, CPoint(-50, -50)), DROPEFFECT_NONE) << "no tab there";
        EXPECT_EQ(tabs->GetActiveTab(), 0);
        EXPECT_EQ(tabs->OnTabDragEnter(&data, MK_CONTROL, second.CenterPoint()), DROPEFFECT_COPY) << "Ctrl copies";
        EXPECT_EQ(tabs->GetActiveTab(), 1) << "the tab under the point opens";
        // Without Ctrl the same drag over the same tab is a move.
        EXPECT_EQ(tabs->OnTabDragOver(&data, 0, second.CenterPoint()), DROPEFFECT_MOVE);
        // A missing data object is refused even over a tab.
        EXPECT_EQ(tabs->OnTabDragOver(nullptr, 0, second.CenterPoint()), DROPEFFECT_NONE);
    }
    ::OleUninitialize();
}

TEST_F(KTTabbedToolbarTest, ChangingTheActiveTabDoesNotReachTheFrame)
{
    ASSERT_TRUE(toolbar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 902));
    SizedBar* first = MakeTabBar("First", CSize(100, 20), 811);
    SizedBar* second = MakeTabBar("Second", CSize(100, 20), 812);
    ASSERT_TRUE(toolbar.AddTab(first));
    // The third argument is FALSE, so the first tab stays active and ActivateTab(1) below has a
    // real change to make.
    ASSERT_TRUE(toolbar.AddTab(second, TRUE, FALSE));
    EXPECT_EQ(toolbar.GetTabWnd()->GetActiveTab(), 0) << "added without activation";
    frame->tabNotices = 0;
    ASSERT_TRUE(toolbar.GetTabWnd()->ActivateTab(1));
    // Shows that the switch did happen; otherwise a count of zero could simply mean that nothing
    // changed.
    EXPECT_EQ(toolbar.GetTabWnd()->GetActiveTab(), 1);
    EXPECT_EQ(frame->tabNotices, 0);
}

TEST_F(KTTabbedToolbarTest, AHiddenTabAndAMissingTabWindow)
{
    // Create is never called on this toolbar, so it has no tab window. AddTab has to refuse before
    // it changes the bar's parent, and the same bar is then added to a proper toolbar below.
    CKTTabbedToolbar unmade;
    SizedBar* bar = MakeTabBar("Lost", CSize(50, 20), 821);
    EXPECT_FALSE(unmade.AddTab(bar)) << "no tab window";
    EXPECT_EQ(bar->GetParent(), frame) << "a refusal moves nothing";

    ASSERT_TRUE(toolbar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 903));
    // The second argument, FALSE, adds the tab hidden. It still takes index 0.
    ASSERT_TRUE(toolbar.AddTab(bar, FALSE, FALSE));
    EXPECT_FALSE(toolbar.GetTabWnd()->IsTabVisible(0));
    EXPECT_FALSE(toolbar.AddTab(nullptr));
}

TEST_F(KTTabbedToolbarTest, TheClassIsCreatableByName)
{
    CRuntimeClass* known = CRuntimeClass::FromName("CKTTabbedToolbar");
    ASSERT_EQ(known, RUNTIME_CLASS(CKTTabbedToolbar));
    // CreateObject returns a new object that belongs to the caller.
    std::unique_ptr<CObject> made(known->CreateObject());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CKTToolBar)));
    // The schema number is stored with the class in an archive and compared on reading, so
    // changing it affects whether saved objects can be loaded.
    EXPECT_EQ(known->m_wSchema, UINT(VERSIONABLE_SCHEMA | 2));
}

}  // namespace

TEST_F(KTTabbedToolbarTest, AToolbarInATabFillsTheTabWindowsAreaWhenItFitsItsContent)
{
    ASSERT_TRUE(toolbar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 901));
    // Makes the tab window much larger than a toolbar with one button needs, so that filling the
    // area and fitting the content give different sizes.
    SizedBar* wide = MakeTabBar("Wide", CSize(240, 40), 801);
    ASSERT_TRUE(toolbar.AddTab(wide, TRUE, FALSE, FALSE));
    CKTToolBar& inner = tabBar;
    ASSERT_TRUE(inner.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 802));
    inner.InsertButtonObject(new CKTToolbarButton(101, -1, "Go", FALSE, TRUE));
    ASSERT_TRUE(toolbar.AddTab(&inner, TRUE, TRUE, FALSE));
    CKTTabWnd* tabs = toolbar.GetTabWnd();
    ASSERT_EQ(inner.GetParent(), tabs);
    // Outside a tab this would be sized by its single button; here the result must be the tab
    // window's whole area for windows.
    inner.ResizeToContent();
    EXPECT_EQ(WindowSize(inner), tabs->GetWindowsAreaRect().Size());
}
