// Tab previews while a floating pane is dragged over a pane that would take
// it as a tab: a preview tab at the end of a tabbed pane's row, or the
// whole pane framed; gone when the cursor leaves, at the release and at
// every end of the drag. In outline mode an outline stands for the rest of
// the drag; in smart mode the markers do, and the frame hides behind its
// preview tab.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "FloatingFixture.h"
#include "platform/testkit/InputScript.h"
#include "toolkit/docking/KTBaseTabWnd.h"
#include "toolkit/docking/KTBaseTabbedBar.h"
#include "toolkit/docking/KTDummyDockingControlBar.h"
#include "toolkit/docking/KTSDPlaceMarkerWnd.h"
#include "toolkit/docking/KTSmartDockingManager.h"
#include "toolkit/docking/KTSmartDockingMarker.h"
#include "toolkit/docking/KTTabbedControlBar.h"

namespace dockingtest {
namespace {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;

class TabPreviewTest : public FloatingTest {
protected:
    // Inputs and log as two tabs of one tabbed pane docked at the left;
    // outputs docked at the right; scopes floating.
    void MakePanes()
    {
        inputs = MakePane("Inputs", 500, CSize(220, 300), kBarAlignLeft);
        log = MakePane("Log", 501, CSize(160, 120), kBarAlignBottom);
        outputs = MakePane("Outputs", 502, CSize(180, 300), kBarAlignRight);
        scopes = MakePane("Scopes", 503, CSize(160, 120), kBarAlignTop);
        CKTBaseTabbedBar* made = nullptr;
        ASSERT_NE(log->DockAsTab(inputs, 0, TRUE, &made), nullptr);
        tabbed = dynamic_cast<CKTTabbedControlBar*>(made);
        ASSERT_NE(tabbed, nullptr);
        ASSERT_TRUE(scopes->FloatBar(CRect(300, 150, 460, 270), kDockShow, TRUE));
        PumpUntilIdle();
        ASSERT_EQ(tabbed->GetTabCount(), 2);
    }
    // A point in the tabbed pane's row of tabs, clear of its tabs.
    CPoint TabRowPoint() const
    {
        CRect top, bottom;
        tabbed->GetTabAreaRects(top, bottom);
        const CRect& row = bottom.IsRectEmpty() ? top : bottom;
        return CPoint(row.right - 12, row.CenterPoint().y);
    }
    // A point on the pane's caption, clear of its buttons.
    static CPoint CaptionOf(CKTDockingControlBar* pane)
    {
        const CRect rect = WindowRect(pane);
        return CPoint(rect.left + 20, rect.top + pane->GetCaptionHeight() / 2 + 1);
    }
    // Presses at the point, the button then held.
    void PressAt(CPoint point)
    {
        at = point;
        marlevo::user::InjectMouseMove(at);
        PumpUntilIdle();
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
        PumpUntilIdle();
        pressed = true;
    }
    // Moves the cursor to the point in steps of 10 pixels.
    void MoveTo(CPoint to) { MoveInSteps(at, to); }
    // Drags the floating frame by its caption to the point.
    void DragTo(CKTMiniFrameWnd* mini, CPoint to)
    {
        if (!pressed) PressAt(CaptionPoint(mini, mini->GetCaptionHeight(), 4));
        MoveTo(to);
    }
    // Released over the tabbed pane's row: the pane is its last tab and
    // nothing of the drag is left.
    void ExpectDroppedAsLastTab(CKTDockingControlBar* pane, const char* row)
    {
        Drop();
        PumpUntilIdle();
        EXPECT_EQ(Row(), row);
        EXPECT_EQ(pane->GetParentTabbedPane(), tabbed);
        EXPECT_FALSE(frame->dockManager.IsUpdateLocked());
        EXPECT_EQ(::GetCapture(), nullptr);
    }
    void Drop()
    {
        Release();
        pressed = false;
    }
    // The labels of the tabbed pane's tabs, a preview tab marked with "*".
    std::string Row() const
    {
        std::string row;
        CKTBaseTabWnd* tabs = tabbed->GetTabWnd();
        for (int tab = 0; tab < tabs->GetTabsNum(); ++tab) {
            CString label;
            tabs->GetTabLabel(tab, label);
            const bool preview = dynamic_cast<CKTDummyDockingControlBar*>(tabs->GetTabWndNoWrapper(tab)) != nullptr;
            row += (row.empty() ? "" : " ") + std::string(label) + (preview ? "*" : "");
        }
        return row;
    }
    // The screen rectangle of a tab of the tabbed pane.
    CRect TabOnScreen(int tab) const
    {
        CRect rect;
        tabbed->GetTabWnd()->GetTabRect(tab, rect);
        tabbed->GetTabWnd()->ClientToScreen(rect);
        return rect;
    }
    // How many pixels of the rectangle differ from what the screen showed before.
    static int Changed(const CRect& rect, const std::vector<COLORREF>& before)
    {
        int changed = 0;
        size_t i = 0;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x) changed += HeadlessDesktop::Pixel(x, y) != before[i++] ? 1 : 0;
        return changed;
    }
    // The window shows nothing of itself: its shape is empty.
    static bool Vanished(CWnd* window)
    {
        HRGN shape = ::CreateRectRgn(0, 0, 0, 0);
        const int kind = ::GetWindowRgn(window->GetSafeHwnd(), shape);
        ::DeleteObject(shape);
        return kind == NULLREGION;
    }
    static std::vector<COLORREF> Screen(const CRect& rect)
    {
        std::vector<COLORREF> pixels;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x) pixels.push_back(HeadlessDesktop::Pixel(x, y));
        return pixels;
    }

    Pane* inputs = nullptr;
    Pane* log = nullptr;
    Pane* outputs = nullptr;
    Pane* scopes = nullptr;
    CKTTabbedControlBar* tabbed = nullptr;
    CPoint at;
    bool pressed = false;
};

// Outline mode: the preview tab shows in the row with the dragged pane's
// name, drawn where no tab was; off the row it goes and the outline comes
// back; the release over the row makes the pane the last tab.
TEST_F(TabPreviewTest, InOutlineModeARowOfTabsShowsAPreviewTabUntilTheDrop)
{
    MakePanes();
    CKTMiniFrameWnd* mini = scopes->GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    const CRect row = [this] {
        CRect top, bottom;
        tabbed->GetTabAreaRects(top, bottom);
        return bottom.IsRectEmpty() ? top : bottom;
    }();
    ASSERT_FALSE(row.IsRectEmpty());
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpUntilIdle();
    const std::vector<COLORREF> before = Screen(row);

    DragTo(mini, TabRowPoint());
    CKTDragFrameImpl& drag = mini->DragFrame();
    EXPECT_EQ(Row(), "Inputs Log Scopes*");
    EXPECT_TRUE(drag.HasTabPreview());
    EXPECT_EQ(drag.PreviewOwner(), tabbed);
    EXPECT_EQ(drag.PreviewTabIndex(), 2);
    EXPECT_EQ(drag.OutlineWindow(), nullptr) << "no outline while the preview tab stands for it";
    EXPECT_FALSE(drag.DummyPane()->IsWindowVisible());
    EXPECT_EQ(tabbed->GetTabWnd()->GetActiveTab(), 1) << "the active tab stays";
    // The preview tab is painted in the row, where nothing but the row was.
    const CRect preview = TabOnScreen(2);
    ASSERT_FALSE(preview.IsRectEmpty());
    CRect inRow;
    ASSERT_TRUE(inRow.IntersectRect(preview, row));
    std::vector<COLORREF> beforePreview;
    for (int y = inRow.top; y < inRow.bottom; ++y)
        for (int x = inRow.left; x < inRow.right; ++x) beforePreview.push_back(before[(y - row.top) * row.Width() + (x - row.left)]);
    EXPECT_GT(Changed(inRow, beforePreview), inRow.Width()) << "the preview tab's shape and label";
    EXPECT_TRUE(WindowRect(mini).PtInRect(CaptionPoint(mini, mini->GetCaptionHeight(), 4))) << "the frame stays";

    // Off the row, over nothing: the preview goes, the outline follows.
    DragTo(mini, CPoint(330, 420));
    EXPECT_EQ(Row(), "Inputs Log");
    EXPECT_FALSE(drag.HasTabPreview());
    ASSERT_NE(drag.OutlineWindow(), nullptr);
    EXPECT_EQ(drag.OutlineWindow()->GetShape(), CKTSDPlaceMarkerWnd::kFrame);
    EXPECT_EQ(Changed(row, before), 0) << "the row is as it was";

    // Back over the row and released: the pane is the third tab, no preview left.
    DragTo(mini, TabRowPoint());
    EXPECT_EQ(Row(), "Inputs Log Scopes*");
    ExpectDroppedAsLastTab(scopes, "Inputs Log Scopes");
}

// Outline mode over single panes: the whole pane is framed as the tab's
// target; moving to another pane's caption frames that one instead; the
// release makes the two panes tabs of one tabbed pane.
TEST_F(TabPreviewTest, InOutlineModeAPaneWithoutTabsIsFramedWhole)
{
    MakePanes();
    CKTMiniFrameWnd* mini = scopes->GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    CKTDragFrameImpl& drag = mini->DragFrame();

    DragTo(mini, CaptionOf(outputs));
    EXPECT_TRUE(drag.HasTabPreview());
    EXPECT_TRUE(drag.IsTabOutline());
    EXPECT_EQ(drag.PreviewOwner(), outputs);
    ASSERT_NE(drag.OutlineWindow(), nullptr);
    EXPECT_EQ(drag.OutlineWindow()->GetShape(), CKTSDPlaceMarkerWnd::kTabOutline);
    EXPECT_EQ(Describe(WindowRect(drag.OutlineWindow())), Describe(WindowRect(outputs)));
    EXPECT_TRUE(drag.OutlineWindow()->IsWindowVisible());
    EXPECT_EQ(Row(), "Inputs Log") << "no preview tab elsewhere";

    // From one target to the next: the first frame goes before the second shows.
    DragTo(mini, TabRowPoint());
    EXPECT_FALSE(drag.IsTabOutline());
    EXPECT_EQ(drag.PreviewOwner(), tabbed);
    EXPECT_EQ(drag.OutlineWindow(), nullptr);
    EXPECT_EQ(Row(), "Inputs Log Scopes*");
    DragTo(mini, CaptionOf(outputs));
    EXPECT_EQ(Row(), "Inputs Log");
    EXPECT_EQ(drag.PreviewOwner(), outputs);
    ASSERT_NE(drag.OutlineWindow(), nullptr);
    EXPECT_EQ(Describe(WindowRect(drag.OutlineWindow())), Describe(WindowRect(outputs)));

    Drop();
    PumpUntilIdle();
    CKTBaseTabbedBar* joined = scopes->GetParentTabbedPane();
    ASSERT_NE(joined, nullptr) << "dropped as a tab";
    EXPECT_EQ(outputs->GetParentTabbedPane(), joined);
    EXPECT_EQ(joined->GetTab(0), outputs) << "the target first";
}

// A tabbed pane that shows no row of tabs (one visible tab left) is
// framed whole instead of getting a preview tab.
TEST_F(TabPreviewTest, ATabbedPaneShowingOneTabIsFramedWhole)
{
    MakePanes();
    ASSERT_TRUE(tabbed->GetHideSingleTab());
    ASSERT_TRUE(tabbed->ShowTab(log, FALSE, FALSE, FALSE));
    PumpUntilIdle();
    ASSERT_EQ(tabbed->GetVisibleTabCount(), 1);
    CKTMiniFrameWnd* mini = scopes->GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    DragTo(mini, CaptionOf(tabbed));
    CKTDragFrameImpl& drag = mini->DragFrame();
    EXPECT_TRUE(drag.IsTabOutline());
    EXPECT_EQ(drag.PreviewOwner(), tabbed);
    EXPECT_EQ(Row(), "Inputs Log") << "no preview tab";
    ASSERT_NE(drag.OutlineWindow(), nullptr);
    EXPECT_EQ(drag.OutlineWindow()->GetShape(), CKTSDPlaceMarkerWnd::kTabOutline);
    EXPECT_EQ(Describe(WindowRect(drag.OutlineWindow())), Describe(WindowRect(tabbed)));
    Drop();
    PumpUntilIdle();
    EXPECT_EQ(scopes->GetParentTabbedPane(), tabbed) << "the drop still adds the tab";
}

// A docked pane dragged by its caption in outline mode previews its tab
// too, and the release makes it that tab.
TEST_F(TabPreviewTest, ADockedPaneDraggedInOutlineModeDropsAsThePreviewedTab)
{
    MakePanes();
    PressAt(CaptionOf(outputs));
    MoveTo(TabRowPoint());
    EXPECT_EQ(Row(), "Inputs Log Outputs*");
    EXPECT_TRUE(outputs->IsDocked()) << "the pane stays while its preview shows";
    ExpectDroppedAsLastTab(outputs, "Inputs Log Outputs");
}

// Every way a drag ends takes the preview tab out of the row.
TEST_F(TabPreviewTest, EveryEndOfTheDragTakesThePreviewAway)
{
    struct Case {
        const char* why;
        DWORD mode;
        void (*end)(CKTMiniFrameWnd*);
    } cases[] = {
        {"Escape, outline", kDockModeStandard, [](CKTMiniFrameWnd* mini) { mini->SendMessage(WM_CHAR, 27, 0); }},
        {"Cancel mode, outline", kDockModeStandard, [](CKTMiniFrameWnd* mini) { mini->SendMessage(WM_CANCELMODE); }},
        {"lost capture, outline", kDockModeStandard, [](CKTMiniFrameWnd*) { ::ReleaseCapture(); }},
        {"Cancel mode, smart", kDockModeSmart, [](CKTMiniFrameWnd* mini) { mini->SendMessage(WM_CANCELMODE); }},
        {"lost capture, smart", kDockModeSmart, [](CKTMiniFrameWnd*) { ::ReleaseCapture(); }},
        {"the frame destroyed, smart", kDockModeSmart, [](CKTMiniFrameWnd* mini) { mini->DestroyWindow(); }},
    };
    MakePanes();
    for (const auto& c : cases) {
        CKTDockManager::SetDockingMode(c.mode);
        if (scopes->GetParentMiniFrame() == nullptr) {
            ASSERT_TRUE(scopes->FloatBar(CRect(300, 150, 460, 270), kDockShow, TRUE)) << c.why;
        }
        CKTMiniFrameWnd* mini = scopes->GetParentMiniFrame();
        ASSERT_NE(mini, nullptr) << c.why;
        const HWND miniWindow = mini->GetSafeHwnd();
        const HWND scopesWindow = scopes->GetSafeHwnd();
        DragTo(mini, TabRowPoint());
        ASSERT_EQ(Row(), "Inputs Log Scopes*") << c.why;
        c.end(mini);
        PumpUntilIdle();
        Drop();
        EXPECT_EQ(Row(), "Inputs Log") << c.why;
        EXPECT_FALSE(frame->dockManager.IsUpdateLocked()) << c.why;
        if (::IsWindow(miniWindow)) {
            EXPECT_FALSE(mini->DragFrame().HasTabPreview()) << c.why;
            EXPECT_TRUE(mini->IsWindowVisible()) << c.why;
            EXPECT_FALSE(Vanished(mini)) << c.why << ": the frame shows again";
        }
        if (!::IsWindow(scopesWindow))
            scopes = MakePane("Scopes", 503, CSize(160, 120), kBarAlignTop);
        Wait(1000);  // the next press is no double click
    }
}

// Smart mode: over the row of tabs (or a pane's caption) the markers give
// way to the preview and the frame hides behind it; away from it they come
// back with the frame; the release over the row docks the pane as a tab.
TEST_F(TabPreviewTest, InSmartModeThePreviewTabReplacesTheMarkersAndTheFrame)
{
    CKTDockManager::SetDockingMode(kDockModeSmart);
    MakePanes();
    CKTMiniFrameWnd* mini = scopes->GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    CKTSmartDockingManager* smart = frame->dockManager.GetSmartDockingManagerPermanent();
    ASSERT_NE(smart, nullptr);

    DragTo(mini, CPoint(330, 420));
    ASSERT_TRUE(smart->IsStarted());
    ASSERT_TRUE(::IsWindowVisible(smart->GetMarker(0)->GetWindowHandle())) << "the side markers show";
    const CRect frameBefore = WindowRect(mini);

    DragTo(mini, TabRowPoint());
    EXPECT_EQ(Row(), "Inputs Log Scopes*");
    EXPECT_FALSE(::IsWindowVisible(smart->GetMarker(0)->GetWindowHandle())) << "markers give way";
    EXPECT_TRUE(Vanished(mini)) << "the frame hides behind its preview";
    EXPECT_EQ(::GetCapture(), mini->GetSafeHwnd()) << "and keeps the drag";
    const CRect hiddenAt = WindowRect(mini);

    DragTo(mini, CPoint(330, 420));
    EXPECT_EQ(Row(), "Inputs Log");
    EXPECT_FALSE(Vanished(mini));
    EXPECT_TRUE(::IsWindowVisible(smart->GetMarker(0)->GetWindowHandle()));
    EXPECT_NE(Describe(WindowRect(mini)), Describe(hiddenAt)) << "it moves on with the cursor";
    EXPECT_NE(Describe(WindowRect(mini)), Describe(frameBefore));

    // A single pane's caption: the place marker frames the pane whole.
    DragTo(mini, CaptionOf(outputs));
    EXPECT_TRUE(mini->DragFrame().IsTabOutline());
    EXPECT_TRUE(::IsWindowVisible(smart->GetPlaceMarker().GetSafeHwnd()));
    EXPECT_EQ(smart->GetPlaceMarker().GetShape(), CKTSDPlaceMarkerWnd::kTab);
    EXPECT_EQ(Describe(WindowRect(&smart->GetPlaceMarker())), Describe(WindowRect(outputs)));
    EXPECT_EQ(Row(), "Inputs Log");

    DragTo(mini, TabRowPoint());
    EXPECT_FALSE(mini->DragFrame().IsTabOutline());
    EXPECT_EQ(Row(), "Inputs Log Scopes*");
    ExpectDroppedAsLastTab(scopes, "Inputs Log Scopes");
    EXPECT_FALSE(smart->IsStarted());
    EXPECT_FALSE(::IsWindowVisible(smart->GetPlaceMarker().GetSafeHwnd()));
}

// While the smart markers show, an outline asked for is the markers'
// place marker: the drag frame makes no outline window of its own.
TEST_F(TabPreviewTest, WithTheSmartMarkersShownTheOutlineIsTheirs)
{
    CKTDockManager::SetDockingMode(kDockModeSmart);
    MakePanes();
    CKTMiniFrameWnd* mini = scopes->GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    CKTSmartDockingManager* smart = frame->dockManager.GetSmartDockingManagerPermanent();
    ASSERT_NE(smart, nullptr);
    DragTo(mini, CPoint(330, 420));
    ASSERT_TRUE(smart->IsStarted());
    mini->DragFrame().DrawDragFrame(CRect(100, 100, 200, 180), CKTSDPlaceMarkerWnd::kFrame);
    EXPECT_EQ(mini->DragFrame().OutlineWindow(), nullptr);
    Drop();
    EXPECT_EQ(mini->DragFrame().OutlineWindow(), nullptr);
}

// The preview tab's page paints nothing of its own over what lies beneath.
TEST_F(TabPreviewTest, ThePreviewPanePaintsNoBackground)
{
    struct Dummy : CKTDummyDockingControlBar {
        using CKTDummyDockingControlBar::DoPaint;
    } dummy;
    ASSERT_TRUE(dummy.CreateDummy(frame));
    dummy.SetWindowPos(nullptr, 0, 0, 60, 40, SWP_NOZORDER | SWP_NOACTIVATE);
    marlevo::testkit::PixelCanvas canvas(60, -40, 0x123456u);
    CDC dc;
    dc.Attach(canvas.dc());
    dummy.DoPaint(&dc);
    dc.Detach();
    EXPECT_EQ(canvas.count(0x123456u), 60 * 40);
    dummy.DestroyWindow();
}

}  // namespace
}  // namespace dockingtest
