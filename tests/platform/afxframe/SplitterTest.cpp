// The splitter: static panes in a frame, in a dialog and in a plain parent window,
// their ids and rectangles, a bar dragged with the pointer (the inverted
// tracker shows while dragging and leaves no pixel behind), Esc cancelling
// a drag, metrics a derived class sets, and pane activation.
#include <gtest/gtest.h>

#include <afx.h>

#include <vector>

#include "FrameFixtures.h"
#include "platform/afxframe/CSplitterWnd.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"

using namespace frametest;

namespace {

// A pane that is no view: a plain window painting itself one colour.
class PlainPane : public CWnd {
    // CreateView gets only a RUNTIME_CLASS and makes the pane from it, so the class must support
    // dynamic creation.
    DECLARE_DYNCREATE(PlainPane)
public:
    // The brush is a system colour index plus one, a form a window class accepts in place of a
    // real brush handle; erasing the background then paints the pane.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        cs.lpszClass = AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
        return TRUE;
    }
    // Panes are made on the heap and no test deletes one, so the object goes with its window. A
    // PlainPane must therefore not live on the stack or as a member.
    void PostNcDestroy() override { delete this; }
};
IMPLEMENT_DYNCREATE(PlainPane, CWnd)

// A frame whose client is a 2 x 2 splitter of views.
class SplitFrame : public CFrameWnd {
public:
    CSplitterWnd splitter;
    // Runs while the frame's Create is under way. FALSE makes that Create fail, so the expectation
    // in MakeFrame catches a pane that could not be made.
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* context) override
    {
        // The grid comes first, because CreateView needs its rows and columns and the splitter
        // window as parent.
        if (!splitter.CreateStatic(this, 2, 2))
            return FALSE;
        // Each pane asks for 100 x 80, but only column 0 and row 0 keep those sizes. The last
        // column and row take what is left: in a client 400 wide, column 1 runs from 107 to 400.
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 2; ++col)
                if (!splitter.CreateView(row, col, RUNTIME_CLASS(TestView), CSize(100, 80), context))
                    return FALSE;
        return TRUE;
    }
};

// A splitter with wider bars and no pane borders, set before layout.
class WideSplitter : public CSplitterWnd {
public:
    WideSplitter()
    {
        // Bar and gap are kept equal, so the second column starts 12 pixels after the first one
        // ends.
        m_cxSplitterGap = m_cxSplitter = 12;
        m_cxBorder = m_cyBorder = 0;
    }
};

// A dialog whose splitter of two plain panes takes the place of a placeholder of its template.
class SplitDialog : public CDialog {
public:
    SplitDialog() : CDialog(IDD_TEST_SPLIT) {}
    CSplitterWnd splitter;
    CRect place;
    int commands = 0;
    int notifications = 0;

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        CWnd* placeholder = GetDlgItem(IDC_SPLIT_PLACE);
        placeholder->GetWindowRect(&place);
        ScreenToClient(&place);
        placeholder->ShowWindow(SW_HIDE);
        // An id of its own keeps the splitter apart from its panes, whose ids start at
        // AFX_IDW_PANE_FIRST. The first pane asks for a third of the width; the second can ask for
        // 0, since the last column takes the rest.
        if (!splitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, IDC_SPLIT) ||
            !splitter.CreateView(0, 0, RUNTIME_CLASS(PlainPane), CSize(place.Width() / 3, 0), nullptr) ||
            !splitter.CreateView(0, 1, RUNTIME_CLASS(PlainPane), CSize(0, 0), nullptr))
            return FALSE;
        // Moved once both panes exist, because the resize lays them out.
        splitter.MoveWindow(&place);
        return TRUE;
    }
    void OnRouted() { ++commands; }
    // The value left in result becomes what the sender's SendMessage returns, so 42 shows that the
    // answer travels back through the splitter.
    void OnPaneNotify(NMHDR*, LRESULT* result)
    {
        ++notifications;
        *result = 42;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SplitDialog, CDialog)
    ON_COMMAND(ID_TEST_ROUTED, OnRouted)
    ON_NOTIFY(NM_CLICK, AFX_IDW_PANE_FIRST + 1, OnPaneNotify)
END_MESSAGE_MAP()

class SplitterTest : public ::testing::Test {
protected:
    // Declared before app, so the desktop exists when app is built and outlives it.
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    TestApp app;

    void TearDown() override { DrainAfterTest(app); }

    static CRect RectIn(CWnd* parent, CWnd* child)
    {
        CRect rect;
        child->GetWindowRect(&rect);
        parent->ScreenToClient(&rect);
        return rect;
    }
    // The screen's pixels along a row of the window's client area.
    static std::vector<COLORREF> PixelRow(CWnd* window, int y, int from, int to)
    {
        std::vector<COLORREF> pixels;
        // The range is half open: 0 to 400 gives 400 pixels, and with from at 0 an index equals
        // the client x.
        for (int x = from; x < to; ++x) {
            CPoint point(x, y);
            window->ClientToScreen(&point);
            pixels.push_back(marlevo::testkit::HeadlessDesktop::Pixel(point.x, point.y));
        }
        return pixels;
    }
    SplitFrame* MakeFrame()
    {
        // The tests don't delete it: an MFC frame deletes itself when its window is destroyed,
        // which is why each user of MakeFrame ends with DestroyWindow.
        auto* frame = new SplitFrame;
        CCreateContext context;
        // A bare popup has no caption or border, so this rectangle gives a client area of exactly
        // 400 x 300.
        EXPECT_TRUE(frame->Create(nullptr, "split", WS_POPUP | WS_VISIBLE, CRect(10, 10, 410, 310), nullptr,
                                  nullptr, 0, &context));
        // Pending paints must have run before a test reads pixels.
        marlevo::testkit::PumpUntilIdle();
        return frame;
    }
};

TEST_F(SplitterTest, TwoByTwoInAFrameGivesEachPaneItsIdAndRectangle)
{
    SplitFrame* frame = MakeFrame();
    CSplitterWnd& splitter = frame->splitter;
    EXPECT_EQ(RectIn(frame, &splitter), CRect(0, 0, 400, 300));
    // Panes are inset by a border of 2, and bars are 7 wide. Column 0 spans 0..100, so its pane is
    // 2..98; column 1 starts at 107 and its pane at 109. Rows work alike: 80 + 7 + 2 = 89.
    const struct {
        int row, col;
        CRect rect;
    } rows[] = {{0, 0, CRect(2, 2, 98, 78)},
                {0, 1, CRect(109, 2, 398, 78)},
                {1, 0, CRect(2, 89, 98, 298)},
                {1, 1, CRect(109, 89, 398, 298)}};
    for (const auto& row : rows) {
        CWnd* pane = splitter.GetPane(row.row, row.col);
        ASSERT_NE(pane, nullptr);
        // Each row has 16 ids to itself, so row 1, column 1 is the first id plus 17.
        EXPECT_EQ(pane->GetDlgCtrlID(), AFX_IDW_PANE_FIRST + row.row * 16 + row.col);
        const CRect rect = RectIn(&splitter, pane);
        EXPECT_EQ(rect, row.rect) << row.row << "," << row.col << ": " << rect.left << "," << rect.top << ","
                                  << rect.right << "," << rect.bottom;
    }
    frame->DestroyWindow();
}

TEST_F(SplitterTest, OneByTwoInADialogTakesThePlaceholdersRectangleAndPassesCommandsToTheDialog)
{
    SplitDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_TEST_SPLIT));
    marlevo::testkit::PumpUntilIdle();
    ASSERT_FALSE(dialog.place.IsRectEmpty());
    EXPECT_EQ(RectIn(&dialog, &dialog.splitter), dialog.place);
    // Rounds down just as OnInitDialog does when it sizes the first pane.
    const int width = dialog.place.Width(), height = dialog.place.Height(), first = width / 3;
    CWnd* left = dialog.splitter.GetPane(0, 0);
    CWnd* right = dialog.splitter.GetPane(0, 1);
    ASSERT_TRUE(left && right);
    EXPECT_EQ(RectIn(&dialog.splitter, left), CRect(2, 2, first - 2, height - 2));
    EXPECT_EQ(RectIn(&dialog.splitter, right), CRect(first + 7 + 2, 2, width - 2, height - 2));
    // What a pane tells the splitter and the splitter does not take goes on to the dialog.
    dialog.splitter.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TEST_ROUTED, 0), reinterpret_cast<LPARAM>(right->m_hWnd));
    EXPECT_EQ(dialog.commands, 1);
    NMHDR header{right->m_hWnd, UINT_PTR(AFX_IDW_PANE_FIRST + 1), UINT(NM_CLICK)};
    EXPECT_EQ(dialog.splitter.SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header)), 42);
    EXPECT_EQ(dialog.notifications, 1);
    dialog.DestroyWindow();
}

TEST_F(SplitterTest, OneByTwoOfPlainWindowsInAParentThatIsNoFrame)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, marlevo::testkit::SpyWnd::ClassName(), "dialog", WS_POPUP | WS_VISIBLE, 0, 0,
                                300, 200, nullptr, nullptr));
    WideSplitter splitter;
    ASSERT_TRUE(splitter.CreateStatic(&parent, 1, 2, WS_CHILD | WS_VISIBLE, 100));
    ASSERT_TRUE(splitter.CreateView(0, 0, RUNTIME_CLASS(PlainPane), CSize(120, 0), nullptr));
    ASSERT_TRUE(splitter.CreateView(0, 1, RUNTIME_CLASS(PlainPane), CSize(0, 0), nullptr));
    EXPECT_FALSE(splitter.CreateView(0, 1, RUNTIME_CLASS(PlainPane), CSize(0, 0), nullptr));  // taken
    EXPECT_FALSE(splitter.CreateView(1, 0, RUNTIME_CLASS(PlainPane), CSize(0, 0), nullptr));  // no such row
    splitter.MoveWindow(0, 0, 300, 200);  // where the dialog wants it
    // Without borders a pane fills its column, and the next one starts at 120 + 12 = 132.
    EXPECT_EQ(RectIn(&splitter, splitter.GetPane(0, 0)), CRect(0, 0, 120, 200));
    EXPECT_EQ(RectIn(&splitter, splitter.GetPane(0, 1)), CRect(132, 0, 300, 200));
    EXPECT_EQ(splitter.GetPane(0, 1)->GetDlgCtrlID(), AFX_IDW_PANE_FIRST + 1);
    EXPECT_TRUE(splitter.CanActivateNext());
    splitter.SetActivePane(0, 1);
    int row = -1, col = -1;
    EXPECT_EQ(splitter.GetActivePane(&row, &col), splitter.GetPane(0, 1));
    EXPECT_EQ(col, 1);
    // From the last pane the step wraps round to the first.
    splitter.ActivateNext();
    EXPECT_EQ(splitter.GetActivePane(&row, &col), splitter.GetPane(0, 0));
    parent.DestroyWindow();
}

TEST_F(SplitterTest, DraggingABarMovesItAndTheTrackerLeavesNoPixels)
{
    SplitFrame* frame = MakeFrame();
    CSplitterWnd& splitter = frame->splitter;
    const std::vector<COLORREF> before = PixelRow(&splitter, 40, 0, 400);
    CPoint grab(103, 40);  // on the vertical bar (100..107)
    splitter.ClientToScreen(&grab);
    using namespace marlevo::user;
    // The press goes to the window under the pointer, so the move onto the bar has to come first.
    InjectMouseMove(grab);
    InjectMouseButton(MouseButton::Left, true);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_TRUE(splitter.IsTracking());
    InjectMouseMove(CPoint(grab.x + 50, grab.y));
    marlevo::testkit::PumpUntilIdle();
    // The tracker shows, inverted, where the bar will go.
    const std::vector<COLORREF> during = PixelRow(&splitter, 40, 0, 400);
    // A bar moved by 50 would cover 150..157, so pixel 152 lies under the tracker; before the drag
    // it belonged to the right pane.
    EXPECT_NE(during[152], before[152]);
    // Inverting flips all 24 colour bits, hence the exclusive or.
    EXPECT_EQ(during[152], before[152] ^ 0xFFFFFF);
    InjectMouseButton(MouseButton::Left, false);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_FALSE(splitter.IsTracking());
    int width = 0, minimum = 0;
    splitter.GetColumnInfo(0, width, minimum);
    EXPECT_EQ(width, 150);
    // The new width of 150, the bar of 7 and the border of 2 add up to 159.
    EXPECT_EQ(RectIn(&splitter, splitter.GetPane(0, 1)).left, 159);
    // Nothing of the tracker is left: the bar is drawn where it went, the views where it was.
    const std::vector<COLORREF> after = PixelRow(&splitter, 40, 0, 400);
    // Only the old left pane is compared; from 98 on come its former border and the bar, which
    // change.
    for (int x = 0; x < 98; ++x)
        ASSERT_EQ(after[size_t(x)], before[size_t(x)]) << x;
    EXPECT_EQ(after[153], ::GetSysColor(COLOR_BTNFACE));
    frame->DestroyWindow();
}

TEST_F(SplitterTest, EscapeCancelsADragAndRestoresEveryPixel)
{
    SplitFrame* frame = MakeFrame();
    CSplitterWnd& splitter = frame->splitter;
    const std::vector<COLORREF> before = PixelRow(&splitter, 40, 0, 400);
    CPoint grab(103, 40);
    splitter.ClientToScreen(&grab);
    using namespace marlevo::user;
    InjectMouseMove(grab);
    InjectMouseButton(MouseButton::Left, true);
    InjectMouseMove(CPoint(grab.x + 60, grab.y));
    marlevo::testkit::PumpUntilIdle();
    ASSERT_TRUE(splitter.IsTracking());
    marlevo::testkit::PressKey(VK_ESCAPE);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_FALSE(splitter.IsTracking());
    // The button is still down after Esc. Its release must not finish the cancelled drag, so the
    // width below stays 100.
    InjectMouseButton(MouseButton::Left, false);
    marlevo::testkit::PumpUntilIdle();
    int width = 0, minimum = 0;
    splitter.GetColumnInfo(0, width, minimum);
    EXPECT_EQ(width, 100);
    EXPECT_EQ(PixelRow(&splitter, 40, 0, 400), before);
    frame->DestroyWindow();
}

TEST_F(SplitterTest, TheFramesActiveViewIsTheFirstPaneAfterTheInitialUpdate)
{
    SplitFrame* frame = MakeFrame();
    // With no active view yet, the frame looks for the descendant whose id is AFX_IDW_PANE_FIRST,
    // and that is the pane in row 0, column 0.
    frame->InitialUpdateFrame(nullptr, TRUE);
    EXPECT_EQ(frame->GetActiveView(), frame->splitter.GetPane(0, 0));
    frame->DestroyWindow();
}

}  // namespace
