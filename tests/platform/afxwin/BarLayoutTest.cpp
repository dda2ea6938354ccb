// Bar layout and tool hit tests: RepositionBars asks the bars in z-order
// from the top, each taking its strip from what is left; the left-over pane
// gets the rest. The default tool hit test names the visible child under
// the point.
#include <gtest/gtest.h>

#include <afx.h>

#include <cstring>
#include <vector>

#include "platform/testkit/AppSpy.h"
#include "platform/testkit/MessageSpy.h"

namespace {

// Lies outside the bars' ids 1 to 3, so the pane is not asked for a strip and can receive what is
// left.
constexpr UINT kPaneId = 0xE900;

// A test bar that takes a strip of `thickness` from one side.
class StripBar : public CWnd {
public:
    enum Side { Top, Left, Bottom };
    StripBar(Side side, int thickness) : m_side(side), m_thickness(thickness) {}

protected:
    // All bars share the one layout->rect, and each must shrink it by what it takes. From
    // (0,0)-(200,100) a top bar of 10 takes (0,0)-(200,10) and leaves (0,10)-(200,100) for the
    // next bar.
    LRESULT OnSizeParent(WPARAM, LPARAM lParam)
    {
        auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
        RECT strip = layout->rect;
        switch (m_side) {
        case Top:
            strip.bottom = strip.top + m_thickness;
            layout->rect.top = strip.bottom;
            break;
        case Left:
            strip.right = strip.left + m_thickness;
            layout->rect.left = strip.right;
            break;
        case Bottom:
            strip.top = strip.bottom - m_thickness;
            layout->rect.bottom = strip.top;
            break;
        }
        // The move goes through the layout instead of being made directly. That is what lets a
        // query compute the rectangles and leave the windows where they are.
        AfxRepositionWindow(layout, m_hWnd, &strip);
        return 0;
    }
    DECLARE_MESSAGE_MAP()

private:
    Side m_side;
    int m_thickness;
};

BEGIN_MESSAGE_MAP(StripBar, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
END_MESSAGE_MAP()

class BarLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LPCSTR spyClass = marlevo::testkit::SpyWnd::ClassName();
        // A popup without a border, so its client area is the full 200 by 100 that the expected
        // rectangles are worked out from.
        ASSERT_TRUE(frame.CreateEx(0, spyClass, "frame", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
        // Every child starts as a 1 by 1 square at the origin, so a window that was never laid out
        // is easy to recognise.
        ASSERT_TRUE(top.Create(spyClass, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), &frame, 1));
        ASSERT_TRUE(left.Create(spyClass, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), &frame, 2));
        ASSERT_TRUE(bottom.Create(spyClass, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), &frame, 3));
        ASSERT_TRUE(pane.Create(spyClass, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), &frame, kPaneId));
    }
    // Window rectangles come in screen coordinates; converting them makes the expectations
    // independent of where the frame is.
    CRect RectIn(CWnd& window)
    {
        CRect rect;
        window.GetWindowRect(&rect);
        frame.ScreenToClient(&rect);
        return rect;
    }
    // Puts the windows in this z-order, the first on top.
    void Stack(const std::vector<CWnd*>& order)
    {
        // Each call puts one window on top of all the others, so the list is walked backwards and
        // its first entry ends up highest.
        for (auto it = order.rbegin(); it != order.rend(); ++it)
            (*it)->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }

    // Declared first, so it is constructed before the windows and destroyed after them.
    marlevo::testkit::HeadlessDesktop desktop;
    CWnd frame;
    StripBar top{StripBar::Top, 10};
    StripBar left{StripBar::Left, 20};
    StripBar bottom{StripBar::Bottom, 15};
    CWnd pane;
};

TEST_F(BarLayoutTest, BarsTakeTheirStripsInZOrderFromTheTop)
{
    struct Case {
        const char* why;
        std::vector<CWnd*> order;
        CRect top, left, bottom;
    };
    // Whoever is asked first gets the full edge. With left on top it runs from 0 to 100 and the
    // top bar starts at x 20; with bottom on top, left stops at 85.
    const Case cases[] = {
        {"top, left, bottom", {&top, &left, &bottom}, {0, 0, 200, 10}, {0, 10, 20, 100}, {20, 85, 200, 100}},
        {"left, top, bottom", {&left, &top, &bottom}, {20, 0, 200, 10}, {0, 0, 20, 100}, {20, 85, 200, 100}},
        {"bottom, left, top", {&bottom, &left, &top}, {20, 0, 200, 10}, {0, 0, 20, 85}, {0, 85, 200, 100}},
    };
    for (const Case& c : cases) {
        Stack(c.order);
        frame.RepositionBars(1, 3, kPaneId);
        EXPECT_EQ(RectIn(top), c.top) << c.why;
        EXPECT_EQ(RectIn(left), c.left) << c.why;
        EXPECT_EQ(RectIn(bottom), c.bottom) << c.why;
        // The pane is the same in every order, since each side loses a fixed amount: 20 on the
        // left, 10 at the top, and 100 - 15 = 85 at the bottom.
        EXPECT_EQ(RectIn(pane), CRect(20, 10, 200, 85)) << c.why;
    }
}

TEST_F(BarLayoutTest, QueryMovesNothingAndExtraKeepsABorderAroundThePane)
{
    Stack({&top, &left, &bottom});
    const CRect before = RectIn(top);
    CRect left_over;
    // In query mode the last argument receives the rectangle the pane would have had.
    frame.RepositionBars(1, 3, kPaneId, CWnd::reposQuery, &left_over);
    EXPECT_EQ(left_over, CRect(20, 10, 200, 85));
    EXPECT_EQ(RectIn(top), before);
    EXPECT_EQ(RectIn(pane), CRect(0, 0, 1, 1));

    // Here the rectangle is four border widths, not a position. The pane's (20,10,200,85) becomes
    // 20+1, 10+2, 200-3 and 85-4.
    CRect border(1, 2, 3, 4);
    frame.RepositionBars(1, 3, kPaneId, CWnd::reposExtra, &border);
    EXPECT_EQ(RectIn(pane), CRect(21, 12, 197, 81));
}

TEST_F(BarLayoutTest, OnlyBarsInTheIdRangeAreAsked)
{
    Stack({&top, &left, &bottom});
    // Only id 2, the left bar, is asked. The top and bottom bars take nothing, so the strip and
    // the pane both keep the full height of 100.
    frame.RepositionBars(2, 2, kPaneId);
    EXPECT_EQ(RectIn(left), CRect(0, 0, 20, 100));
    EXPECT_EQ(RectIn(top), CRect(0, 0, 1, 1));
    EXPECT_EQ(RectIn(pane), CRect(20, 0, 200, 100));
}

// A hit test that allocates its text, as toolbars do.
class TextHitTest : public CWnd {
public:
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* info) const override
    {
        // The base class does the search and fills in the info; this override only replaces the
        // text, and only on a hit with an info to write to.
        const INT_PTR hit = CWnd::OnToolHitTest(point, info);
        // strdup allocates with malloc, so the text has to be released with free and not delete[].
        if (hit >= 0 && info)
            info->lpszText = ::strdup("Allocated tip");
        return hit;
    }
};

TEST_F(BarLayoutTest, ToolHitTestNamesTheVisibleChildUnderThePoint)
{
    left.ShowWindow(SW_HIDE);
    frame.RepositionBars(1, 3, kPaneId);  // left is hidden but still placed at (0,10)-(20,100)
    struct Case {
        const char* why;
        CPoint point;
        INT_PTR hit;
        HWND tool;
    };
    const Case cases[] = {
        {"the top bar", {50, 5}, 1, top.m_hWnd},
        {"the hidden bar is skipped: the pane is not there either", {5, 50}, -1, nullptr},
        {"the pane", {100, 50}, INT_PTR(kPaneId), pane.m_hWnd},
        {"outside every child", {300, 300}, -1, nullptr},
    };
    for (const Case& c : cases) {
        TOOLINFO info{};
        info.cbSize = sizeof(info);
        EXPECT_EQ(frame.OnToolHitTest(c.point, &info), c.hit) << c.why;
        // The tool is identified by its window handle, not its id, as TTF_IDISHWND says. On a miss
        // the zeroed info stays as it was, which reads as a null handle.
        EXPECT_EQ(reinterpret_cast<HWND>(info.uId), c.tool) << c.why;
        if (c.tool) {
            EXPECT_EQ(info.hwnd, frame.m_hWnd) << c.why;
            EXPECT_TRUE(info.uFlags & TTF_IDISHWND) << c.why;
            EXPECT_EQ(info.lpszText, LPSTR_TEXTCALLBACK) << c.why;
        }
    }

    TextHitTest owner;
    // Detach makes the frame object give up its handle first, so that only one CWnd is attached to
    // the window at a time.
    ASSERT_TRUE(owner.SubclassWindow(frame.Detach()));
    TOOLINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_EQ(owner.OnToolHitTest(CPoint(50, 5), &info), 1);
    EXPECT_STREQ(info.lpszText, "Allocated tip");
    AfxFreeToolInfoText(&info);  // the caller frees it
    EXPECT_EQ(info.lpszText, nullptr);
    // Gives the handle back to the fixture's frame before owner goes out of scope, so owner's
    // destructor does not destroy a window it only borrowed.
    frame.Attach(owner.UnsubclassWindow());
}

}  // namespace
