// The scroll view: its bars follow the document's size, the position moves
// the DC's origin, bar codes and the wheel scroll by page and line within
// the ends, other mapping modes convert to pixels, and scale-to-fit shows
// the whole size without bars.
#include <gtest/gtest.h>

#include <afx.h>

#include "FrameFixtures.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/MessageSpy.h"

using namespace frametest;

namespace {

// Remembers the viewport origin of the last drawing. The starting value of -1,-1 matches no origin
// the tests expect, so a view that was not drawn is noticed.
class DrawnScrollView : public CScrollView {
public:
    CPoint lastOrigin{-1, -1};
    void OnDraw(CDC* dc) override { lastOrigin = dc->GetViewportOrg(); }
};

// A scroll view of 220 by 120 inside a larger popup, small enough that the documents used here do
// not fit. Tests set sizes, send scroll messages and read the position back from the view, or the
// bar's own numbers through Info.
class ScrollViewTest : public ::testing::Test {
protected:
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    TestApp app;
    CWnd parent;
    DrawnScrollView* view = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, marlevo::testkit::SpyWnd::ClassName(), "parent", WS_POPUP | WS_VISIBLE, 0, 0,
                                    400, 300, nullptr, nullptr));
        view = new DrawnScrollView;
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL,
                                 CRect(0, 0, 220, 120), &parent, 1));
    }
    void TearDown() override
    {
        // Destroying the parent takes the view's window with it, before the application is
        // drained.
        parent.DestroyWindow();
        DrainAfterTest(app);
    }
    SCROLLINFO Info(int bar)
    {
        SCROLLINFO info{};
        // GetScrollInfo needs the size and the mask filled in; without them it fails and the
        // fields stay zero.
        info.cbSize = sizeof(info);
        info.fMask = SIF_ALL;
        ::GetScrollInfo(view->m_hWnd, bar, &info);
        return info;
    }
};

TEST_F(ScrollViewTest, TheBarsFollowTheSizeAndThePositionMovesTheOrigin)
{
    // After the total come the page step, 100 by 50, and the line step, 10 by 5, which the rows
    // below rely on.
    view->SetScrollSizes(MM_TEXT, CSize(1000, 800), CSize(100, 50), CSize(10, 5));
    CRect client;
    view->GetClientRect(&client);
    // The range includes both ends, so 1000 pixels run from 0 to 999. With the page as wide as the
    // client, the last position is 1000 less that width.
    EXPECT_EQ(Info(SB_HORZ).nMax, 999);
    EXPECT_EQ(Info(SB_HORZ).nPage, UINT(client.Width()));
    EXPECT_EQ(Info(SB_VERT).nMax, 799);
    view->ScrollToPosition(CPoint(300, 200));
    EXPECT_EQ(view->GetScrollPosition(), CPoint(300, 200));
    view->Invalidate();
    view->UpdateWindow();
    // The origin is the position negated, so document point 300,200 is drawn at the client's top
    // left corner.
    EXPECT_EQ(view->lastOrigin, CPoint(-300, -200));
    struct Row {
        const char* why;
        UINT message;
        UINT code;
        CPoint expected;
    };
    // Each row starts where the one before ended, so their order matters: 200 plus a line of 5 is
    // 205, plus a page of 50 is 255, and 300 less a page of 100 is 200.
    const Row rows[] = {
        {"line down", WM_VSCROLL, SB_LINEDOWN, CPoint(300, 205)},
        {"page down", WM_VSCROLL, SB_PAGEDOWN, CPoint(300, 255)},
        {"page left", WM_HSCROLL, SB_PAGEUP, CPoint(200, 255)},
        {"to the end, within it", WM_HSCROLL, SB_BOTTOM, CPoint(1000 - client.Width(), 255)},
        {"to the top", WM_VSCROLL, SB_TOP, CPoint(1000 - client.Width(), 0)},
        {"above the top stays there", WM_VSCROLL, SB_LINEUP, CPoint(1000 - client.Width(), 0)},
    };
    for (const Row& row : rows) {
        view->SendMessage(row.message, MAKEWPARAM(row.code, 0), 0);
        EXPECT_EQ(view->GetScrollPosition(), row.expected) << row.why;
    }
    // The wheel: three lines per notch, down for a negative delta.
    view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), 0);
    // The last row left the view at the top, so three lines of 5 make 15.
    EXPECT_EQ(view->GetScrollPosition().y, 15);
}

TEST_F(ScrollViewTest, OtherMappingModesConvertToPixelsAndScaleToFitDropsTheBars)
{
    // The unit is a tenth of a millimetre, so 2540 is 254 mm. No page size is given, and the view
    // takes a tenth of the total, 96 of 960 pixels.
    view->SetScrollSizes(MM_LOMETRIC, CSize(2540, 2540));  // 10 inches
    int mode = 0;
    SIZE total{}, page{}, line{};
    view->GetDeviceScrollSizes(mode, total, page, line);
    EXPECT_EQ(mode, MM_LOMETRIC);
    EXPECT_EQ(total.cx, 960);  // 96 pixels an inch
    EXPECT_EQ(page.cy, 96);
    view->SetScaleToFitSize(CSize(2000, 1000));
    EXPECT_TRUE(view->IsScaledToFit());
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0));
    // Both style bits are tested together, so either bar left behind fails the check.
    EXPECT_FALSE(view->GetStyle() & (WS_HSCROLL | WS_VSCROLL));
}

}  // namespace
