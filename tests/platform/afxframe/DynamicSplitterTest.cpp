// The dynamic splitter: one view to begin with, split boxes on its shared
// scroll-bar strips that split rows and columns off when dragged out, new
// views on the same document, bars dragged past a pane's minimum joining
// the panes again, splits that cannot be made leaving everything as it
// was, and scroll views scrolled together by the bar of their column and
// apart by the bars of their rows.
#include <gtest/gtest.h>

#include <afx.h>

#include <vector>

#include "FrameFixtures.h"
#include "platform/afxframe/CSplitterWnd.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"

using namespace frametest;

namespace {

const CSize kMinimum(30, 30);

// A view that refuses to be created once `allowed` more have been (never while it is negative).
class RefusingView : public TestView {
    DECLARE_DYNCREATE(RefusingView)
public:
    static int allowed;
    int OnCreate(LPCREATESTRUCT cs)
    {
        if (allowed == 0)
            return -1;
        if (allowed > 0)
            --allowed;
        return TestView::OnCreate(cs);
    }
    DECLARE_MESSAGE_MAP()
};
int RefusingView::allowed = -1;
IMPLEMENT_DYNCREATE(RefusingView, TestView)
BEGIN_MESSAGE_MAP(RefusingView, TestView)
    ON_WM_CREATE()
END_MESSAGE_MAP()

// A view larger than any pane.
class LargeView : public CScrollView {
    DECLARE_DYNCREATE(LargeView)
public:
    void OnInitialUpdate() override
    {
        CScrollView::OnInitialUpdate();
        SetScrollSizes(MM_TEXT, CSize(2000, 1500));
    }
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(LargeView, CScrollView)

class DynamicFrame : public CFrameWnd {
public:
    CSplitterWnd splitter;
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* context) override
    {
        return splitter.Create(this, 2, 2, kMinimum, context);
    }
};

class DynamicSplitterTest : public ::testing::Test {
protected:
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    TestApp app;
    TestDoc* document = nullptr;
    DynamicFrame* frame = nullptr;
    const int scrollWidth = ::GetSystemMetrics(SM_CXVSCROLL);
    const int scrollHeight = ::GetSystemMetrics(SM_CYHSCROLL);

    void TearDown() override
    {
        if (frame && ::IsWindow(frame->m_hWnd))
            frame->DestroyWindow();
        DrainAfterTest(app);
    }

    void MakeFrame(CRuntimeClass* viewClass = RUNTIME_CLASS(TestView))
    {
        document = new TestDoc;
        frame = new DynamicFrame;
        CCreateContext context;
        context.m_pNewViewClass = viewClass;
        context.m_pCurrentDoc = document;
        ASSERT_TRUE(frame->Create(nullptr, "dynamic", WS_POPUP | WS_VISIBLE, CRect(10, 10, 410, 310), nullptr,
                                  nullptr, 0, &context));
        marlevo::testkit::PumpUntilIdle();
    }
    CSplitterWnd& Splitter() { return frame->splitter; }

    CRect RectOf(UINT id)
    {
        HWND child = ::GetDlgItem(Splitter().m_hWnd, int(id));
        if (!child)
            return CRect(-1, -1, -1, -1);
        CRect rect;
        ::GetWindowRect(child, &rect);
        Splitter().ScreenToClient(&rect);
        return rect;
    }
    int ViewCount() const
    {
        int count = 0;
        for (POSITION pos = document->GetFirstViewPosition(); pos;) {
            document->GetNextView(pos);
            ++count;
        }
        return count;
    }
    // Press at `from`, move to `to` and release there, in the splitter's client coordinates.
    void DragInSplitter(CPoint from, CPoint to)
    {
        Splitter().ClientToScreen(&from);
        Splitter().ClientToScreen(&to);
        using namespace marlevo::user;
        InjectMouseMove(from);
        InjectMouseButton(MouseButton::Left, true);
        marlevo::testkit::PumpUntilIdle();
        InjectMouseMove(to);
        marlevo::testkit::PumpUntilIdle();
        InjectMouseButton(MouseButton::Left, false);
        marlevo::testkit::PumpUntilIdle();
    }
    CPoint RowBox() const { return CPoint(400 - scrollWidth / 2, 3); }
    CPoint ColumnBox() const { return CPoint(3, 300 - scrollHeight / 2); }
};

TEST_F(DynamicSplitterTest, OneViewAndASharedScrollBarOnEachSideWithTheSplitBoxesBeforeThem)
{
    MakeFrame();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Splitter().IsDynamic());
    EXPECT_EQ(Splitter().GetRowCount(), 1);
    EXPECT_EQ(Splitter().GetColumnCount(), 1);
    EXPECT_EQ(Splitter().GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
    CWnd* pane = Splitter().GetPane(0, 0);
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->IsKindOf(RUNTIME_CLASS(TestView)));
    EXPECT_EQ(static_cast<CView*>(pane)->GetDocument(), document);
    EXPECT_EQ(RectOf(AFX_IDW_PANE_FIRST), CRect(2, 2, 400 - scrollWidth - 2, 300 - scrollHeight - 2));
    // The bars leave room for the boxes (as long as the splitter's bars are wide).
    EXPECT_EQ(RectOf(AFX_IDW_VSCROLL_FIRST), CRect(400 - scrollWidth, 7, 400, 300 - scrollHeight));
    EXPECT_EQ(RectOf(AFX_IDW_HSCROLL_FIRST), CRect(7, 300 - scrollHeight, 400 - scrollWidth, 300));
    char className[32] = {};
    ::GetClassNameA(::GetDlgItem(Splitter().m_hWnd, AFX_IDW_VSCROLL_FIRST), className, sizeof className);
    EXPECT_STREQ(className, "ScrollBar");
}

TEST_F(DynamicSplitterTest, DraggingTheBoxesOutSplitsRowsAndColumnsIntoViewsOfTheSameDocument)
{
    MakeFrame();
    ASSERT_FALSE(HasFatalFailure());
    CWnd* first = Splitter().GetPane(0, 0);

    DragInSplitter(RowBox(), CPoint(RowBox().x, 120));
    ASSERT_EQ(Splitter().GetRowCount(), 2);
    EXPECT_EQ(Splitter().GetPane(0, 0), first);
    CWnd* below = Splitter().GetPane(1, 0);
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(below->GetDlgCtrlID(), AFX_IDW_PANE_FIRST + 16);
    EXPECT_TRUE(below->IsKindOf(RUNTIME_CLASS(TestView)));
    EXPECT_EQ(static_cast<CView*>(below)->GetDocument(), document);
    EXPECT_EQ(static_cast<TestView*>(below)->updates, 1);  // had its initial update
    // The box's grip point stays under the pointer: the bar is at 117..124.
    EXPECT_EQ(RectOf(AFX_IDW_PANE_FIRST).bottom, 115);
    EXPECT_EQ(RectOf(AFX_IDW_PANE_FIRST + 16).top, 126);
    EXPECT_EQ(RectOf(AFX_IDW_VSCROLL_FIRST), CRect(400 - scrollWidth, 0, 400, 117));
    EXPECT_EQ(RectOf(AFX_IDW_VSCROLL_FIRST + 1), CRect(400 - scrollWidth, 124, 400, 300 - scrollHeight));

    DragInSplitter(ColumnBox(), CPoint(150, ColumnBox().y));
    ASSERT_EQ(Splitter().GetColumnCount(), 2);
    EXPECT_EQ(ViewCount(), 4);
    for (int row = 0; row < 2; ++row) {
        ASSERT_NE(Splitter().GetPane(row, 1), nullptr) << row;
        EXPECT_EQ(RectOf(UINT(AFX_IDW_PANE_FIRST + row * 16 + 1)).left, 147 + 7 + 2) << row;
    }
    EXPECT_EQ(RectOf(AFX_IDW_HSCROLL_FIRST + 1).left, 154);
    // At the most rows and columns there are no boxes left: the bars start at the edge.
    EXPECT_EQ(RectOf(AFX_IDW_HSCROLL_FIRST).left, 0);
}

TEST_F(DynamicSplitterTest, ABarDraggedPastThePanesMinimumJoinsThemAndTheActiveViewStays)
{
    MakeFrame();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Splitter().SplitRow(117));
    ASSERT_TRUE(Splitter().SplitColumn(147));
    CWnd* lowerLeft = Splitter().GetPane(1, 0);
    CWnd* lowerRight = Splitter().GetPane(1, 1);
    frame->SetActiveView(static_cast<CView*>(Splitter().GetPane(0, 0)));

    // The bar between the rows up over the upper row: the upper row goes, the lower moves up.
    DragInSplitter(CPoint(60, 120), CPoint(60, 10));
    ASSERT_EQ(Splitter().GetRowCount(), 1);
    EXPECT_EQ(Splitter().GetPane(0, 0), lowerLeft);
    EXPECT_EQ(Splitter().GetPane(0, 1), lowerRight);
    EXPECT_EQ(Splitter().GetPane(1, 0), nullptr);
    EXPECT_EQ(ViewCount(), 2);
    EXPECT_EQ(frame->GetActiveView(), lowerLeft);
    EXPECT_EQ(::GetDlgItem(Splitter().m_hWnd, AFX_IDW_VSCROLL_FIRST + 1), nullptr);
    EXPECT_EQ(RectOf(AFX_IDW_PANE_FIRST).top, 2);
    EXPECT_EQ(RectOf(AFX_IDW_VSCROLL_FIRST).top, 7);  // the row box is back

    // The bar between the columns right to the edge: the right column goes.
    DragInSplitter(CPoint(150, 40), CPoint(399, 40));
    EXPECT_EQ(Splitter().GetColumnCount(), 1);
    EXPECT_EQ(Splitter().GetPane(0, 0), lowerLeft);
    EXPECT_EQ(ViewCount(), 1);
    EXPECT_EQ(RectOf(AFX_IDW_PANE_FIRST).right, 400 - scrollWidth - 2);
}

TEST_F(DynamicSplitterTest, SplitsThatLeaveAPaneTooSmallOrGoBeyondTheMostAreRefused)
{
    MakeFrame();
    ASSERT_FALSE(HasFatalFailure());
    const int insideHeight = 300 - scrollHeight;
    // Drops from the row box: too near the top, too near the bottom.
    for (int y : {10, insideHeight - 20}) {
        DragInSplitter(RowBox(), CPoint(RowBox().x, y));
        EXPECT_EQ(Splitter().GetRowCount(), 1) << y;
    }
    EXPECT_FALSE(Splitter().SplitRow(kMinimum.cy - 1));
    EXPECT_FALSE(Splitter().SplitColumn(400 - scrollWidth - 7 - kMinimum.cx + 1));
    EXPECT_EQ(ViewCount(), 1);
    ASSERT_TRUE(Splitter().SplitRow(100));
    EXPECT_FALSE(Splitter().SplitRow(200));  // two rows at most
    EXPECT_EQ(Splitter().GetRowCount(), 2);

    // A static splitter never splits or joins.
    CSplitterWnd fixed;
    ASSERT_TRUE(fixed.CreateStatic(frame, 1, 1, WS_CHILD, AFX_IDW_PANE_FIRST + 1));
    fixed.MoveWindow(0, 0, 200, 200);
    EXPECT_FALSE(fixed.IsDynamic());
    EXPECT_FALSE(fixed.SplitRow(100));
    fixed.DestroyWindow();
}

TEST_F(DynamicSplitterTest, AViewThatCannotBeMadeLeavesTheSplitterAsItWas)
{
    MakeFrame(RUNTIME_CLASS(RefusingView));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Splitter().SplitRow(120));
    RefusingView::allowed = 1;  // the upper row's new view is made, the lower row's is not
    EXPECT_FALSE(Splitter().SplitColumn(150));
    RefusingView::allowed = -1;
    EXPECT_EQ(Splitter().GetColumnCount(), 1);
    EXPECT_EQ(ViewCount(), 2);
    EXPECT_EQ(::GetDlgItem(Splitter().m_hWnd, AFX_IDW_PANE_FIRST + 1), nullptr);
    EXPECT_EQ(::GetDlgItem(Splitter().m_hWnd, AFX_IDW_PANE_FIRST + 17), nullptr);
    EXPECT_EQ(::GetDlgItem(Splitter().m_hWnd, AFX_IDW_HSCROLL_FIRST + 1), nullptr);
    // And the next attempt that can be made works.
    EXPECT_TRUE(Splitter().SplitColumn(150));
    EXPECT_EQ(ViewCount(), 4);
}

TEST_F(DynamicSplitterTest, ScrollViewsShareTheirColumnsBarAndKeepTheirRowsOwn)
{
    MakeFrame(RUNTIME_CLASS(LargeView));
    ASSERT_FALSE(HasFatalFailure());
    frame->InitialUpdateFrame(nullptr, TRUE);
    ASSERT_TRUE(Splitter().SplitRow(120));
    auto* upper = dynamic_cast<LargeView*>(Splitter().GetPane(0, 0));
    auto* lower = dynamic_cast<LargeView*>(Splitter().GetPane(1, 0));
    ASSERT_TRUE(upper && lower);
    HWND columnBar = ::GetDlgItem(Splitter().m_hWnd, AFX_IDW_HSCROLL_FIRST);
    HWND lowerRowBar = ::GetDlgItem(Splitter().m_hWnd, AFX_IDW_VSCROLL_FIRST + 1);
    ASSERT_TRUE(columnBar && lowerRowBar);

    for (int i = 0; i < 3; ++i)
        Splitter().SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), reinterpret_cast<LPARAM>(columnBar));
    Splitter().SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), reinterpret_cast<LPARAM>(lowerRowBar));
    int mapMode = 0;
    SIZE total{}, page{}, line{};
    upper->GetDeviceScrollSizes(mapMode, total, page, line);
    ASSERT_GT(line.cx, 0);
    EXPECT_EQ(upper->GetDeviceScrollPosition(), CPoint(3 * line.cx, 0));
    lower->GetDeviceScrollSizes(mapMode, total, page, line);
    EXPECT_EQ(lower->GetDeviceScrollPosition(), CPoint(3 * line.cx, page.cy));
    EXPECT_EQ(::GetScrollPos(columnBar, SB_CTL), 3 * line.cx);
    EXPECT_EQ(::GetScrollPos(lowerRowBar, SB_CTL), page.cy);
    // The views scroll through the shared bars, never bars of their own.
    EXPECT_EQ(upper->GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
    EXPECT_EQ(lower->GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
}

}  // namespace
