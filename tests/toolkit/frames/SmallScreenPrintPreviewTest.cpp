// The print preview on a small screen (800 x 600 and 640 x 480), in a frame
// that fills the work area: the frame lies on it, every button of the
// preview's toolbar lies wholly inside the toolbar and on the screen, the
// page's scroll bar reaches its end, and Close (the frame's close while the
// preview runs) ends the preview and keeps the frame.
#include <gtest/gtest.h>

#include <afx.h>

#include <cstdio>
#include <string>

#include "platform/afxframe/AfxFrameRes.h"
#include "platform/afxframe/CCreateContext.h"
#include "platform/afxframe/CPrintInfo.h"
#include "platform/afxframe/CPrintPreviewState.h"
#include "platform/afxframe/CView.h"
#include "platform/afxframe/res/PreviewBarRes.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/Reachability.h"
#include "WorkspaceFixture.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/KTPrintPreviewView.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace preview_small_screen {

using marlevo::testkit::kSmallScreens;
using marlevo::testkit::SmallScreen;

// Prints twelve pages, each a heading.
class SmallScreenPagesView : public CView {
    DECLARE_DYNCREATE(SmallScreenPagesView)
public:
    // The page count is set before DoPreparePrinting, which works from the info it is given.
    // Twelve pages give the preview more than one page to move through.
    BOOL OnPreparePrinting(CPrintInfo* info) override
    {
        info->SetMaxPage(12);
        return DoPreparePrinting(info);
    }
    void OnPrint(CDC* dc, CPrintInfo*) override { dc->FillSolidRect(150, 150, 900, 40, RGB(40, 90, 160)); }
    void OnDraw(CDC*) override {}
    BOOL StartPreview()
    {
        return DoPrintPreview(AFX_IDD_PREVIEW_TOOLBAR, this, RUNTIME_CLASS(CKTPrintPreviewView), new CPrintPreviewState);
    }
};
IMPLEMENT_DYNCREATE(SmallScreenPagesView, CView)

class SmallScreenPrintPreviewTest : public ::testing::TestWithParam<SmallScreen> {
protected:
    // Declared before the application, so the desktop has the tested size before the application
    // starts and outlives it at the end.
    marlevo::testkit::HeadlessDesktop desktop{GetParam().width, GetParam().height};
    workspacetest::TestApp app;
};

// True when cutting inner down to outer changes nothing: a button from 10 to 30 in a bar that ends
// at 25 is cut to 10 to 25 and fails. An all-zero rectangle would pass, so the test checks for
// empty ones separately.
bool Inside(const CRect& inner, const CRect& outer) { return (inner & outer) == inner; }

TEST_P(SmallScreenPrintPreviewTest, TheToolbarsButtonsAndTheWayOut)
{
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager));
    auto* frame = new CKTFrameWnd;  // deletes itself with its window
    // Serves twice: as the frame's rectangle and as the limit, in screen coordinates, for the
    // buttons.
    const CRect work = CKTGlobalUtils::GetWorkAreaOfWindow(nullptr);
    ASSERT_TRUE(frame->Create(nullptr, "Preview", WS_OVERLAPPEDWINDOW | WS_VISIBLE, work));
    frame->EnableDockSides(0xF000);
    CCreateContext context;
    auto* view = new SmallScreenPagesView;  // deletes itself with its window
    // The 10 x 10 size is only a start. The id AFX_IDW_PANE_FIRST marks the view as the frame's
    // main pane, which RecalcLayout stretches over the free client area.
    ASSERT_TRUE(view->Create(nullptr, "View", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, AFX_IDW_PANE_FIRST,
                             &context));
    frame->SetActiveView(view);
    frame->RecalcLayout();
    marlevo::testkit::PumpUntilIdle();
    ASSERT_TRUE(view->StartPreview());
    marlevo::testkit::PumpUntilIdle();
    // While the preview runs, its view is the frame's active view. The same cast tells further
    // down whether the preview has ended.
    auto* preview = dynamic_cast<CKTPrintPreviewView*>(frame->GetActiveView());
    ASSERT_NE(preview, nullptr);

    const marlevo::testkit::ReachReport reach = marlevo::testkit::CheckReach(frame->GetSafeHwnd());
    EXPECT_TRUE(reach.onWorkArea) << reach.Describe();
    CKTPrintPreviewToolBar& toolbar = preview->GetToolBar();
    ASSERT_NE(toolbar.GetSafeHwnd(), nullptr);
    CRect bar;
    toolbar.GetClientRect(bar);
    int buttons = 0;
    bool close = false;
    for (int i = 0; i < toolbar.GetCount(); ++i) {
        CKTToolbarButton* button = toolbar.GetButton(i);
        // Separators and hidden buttons have no place to check and are not counted.
        if (button == nullptr || button->IsSeparator() || !button->m_bVisible) continue;
        CRect rect;
        toolbar.GetItemRect(i, rect);
        EXPECT_FALSE(rect.IsRectEmpty()) << "button " << button->m_nID << " placed on the toolbar";
        ++buttons;
        EXPECT_TRUE(Inside(rect, bar)) << "button " << button->m_nID << " inside the toolbar";
        // Converts the rectangle in place, so the check against the bar, in client coordinates,
        // has to come before this and the one against the work area after it.
        toolbar.ClientToScreen(rect);
        EXPECT_TRUE(Inside(rect, work)) << "button " << button->m_nID << " on the work area";
        close = close || button->m_nID == AFX_ID_PREVIEW_CLOSE;
    }
    // Keeps the loop from passing because it found nothing to check.
    EXPECT_GT(buttons, 3);
    EXPECT_TRUE(close) << "the Close button shows";
    // The pages scroll to their end by the bar.
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    // A range that fits into one page has nothing to scroll, and the check of the bar's end is
    // then left out.
    const bool scrolls = ::GetScrollInfo(preview->GetSafeHwnd(), SB_VERT, &info) && info.nMax > int(info.nPage);
    if (scrolls) {
        preview->SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
        ::GetScrollInfo(preview->GetSafeHwnd(), SB_VERT, &info);
        // The furthest position puts the last page at the end of the range: with nMax 99 and nPage
        // 20 it is 80, showing 80 to 99.
        EXPECT_EQ(info.nPos, info.nMax - int(info.nPage) + 1) << "the bar's end";
    }
    // The frame's Close ends the preview and keeps the frame.
    frame->SendMessage(WM_CLOSE);
    marlevo::testkit::PumpUntilIdle();
    // Both halves are needed: the frame's window must still exist, and its active view must no
    // longer be the preview.
    const bool ended = ::IsWindow(frame->GetSafeHwnd()) && dynamic_cast<CKTPrintPreviewView*>(frame->GetActiveView()) == nullptr;
    std::printf("reach | print preview | %s | window %s | toolbar buttons %d on the screen | page bar %s | leaves by %s\n",
                GetParam().name, reach.onWorkArea ? "on the work area" : "OFF the work area", buttons,
                scrolls ? "to its end" : "not needed", ended ? "Close" : "NOTHING");
    EXPECT_TRUE(ended) << "Close ends the preview, the frame stays";
    // The frame has outlived the preview, so the test destroys it itself; the pumping then lets
    // remaining messages run before the application and the desktop go.
    if (::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
    marlevo::testkit::PumpUntilIdle();
}

INSTANTIATE_TEST_SUITE_P(Screens, SmallScreenPrintPreviewTest, ::testing::ValuesIn(kSmallScreens),
                         [](const ::testing::TestParamInfo<SmallScreen>& info) {
                             // Gives names such as "Screen800x600", made of letters and digits
                             // only, as GoogleTest requires for parameter names.
                             return std::string("Screen") + std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace preview_small_screen
