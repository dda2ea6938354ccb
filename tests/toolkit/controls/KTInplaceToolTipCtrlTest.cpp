// The in-place tooltip: where ShowAt puts it (over a cut item, moved onto
// the work area, anchored right for a right-to-left owner, taller for a
// text of several lines) and when it stays away; mouse input over it
// reaching the owner at the mapped point.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"
#include "toolkit/controls/KTInplaceToolTipCtrl.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTWindowDCs.h"

namespace {

using controls_test::Stage;
using marlevo::testkit::PumpAppUntilIdle;

// An owner that records the mouse messages it gets and their points.
class TipOwner : public CWnd {
public:
    struct Mouse {
        UINT message;
        CPoint point;
    };
    std::vector<Mouse> mice;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The range takes in the moves, buttons and wheels. GET_X_LPARAM and GET_Y_LPARAM keep the
        // sign, so a point left of or above the owner stays negative.
        if (message >= WM_MOUSEMOVE && message <= WM_MOUSEHWHEEL)
            mice.push_back({message, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))});
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class InplaceTipTest : public ::testing::Test {
protected:
    // exStyle goes to the owner, not to the tooltip: the right-to-left case sets the reading order
    // there. The owner must exist before the tooltip is created for it.
    void Make(Stage& stage, DWORD exStyle = 0)
    {
        ASSERT_TRUE(owner.CreateEx(exStyle, AfxRegisterWndClass(0, nullptr, HBRUSH(COLOR_WINDOW + 1)), "owner",
                                   WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 100), &stage.Parent(), 1));
        ASSERT_TRUE(tip.Create(&owner));
    }
    // The text's one-line width in the tooltip's font.
    int TextWidth(const CString& text)
    {
        CKTClientDC dc(&tip);
        // The width depends on the selected font, so the default GUI font for the tooltip's window
        // is used. The old font goes back before the DC is released.
        const HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), globalUtils.GetDefaultGuiFont(tip.GetSafeHwnd()).GetSafeHandle());
        const int width = dc.GetTextExtent(text).cx;
        ::SelectObject(dc.GetSafeHdc(), old);
        return width;
    }
    CRect TipRect()
    {
        CRect rect;
        tip.GetWindowRect(rect);
        return rect;
    }
    // Also called by hand after each placement case, and then once more by the framework, hence
    // the checks for windows that are already gone.
    void TearDown() override
    {
        if (tip.GetSafeHwnd() != nullptr) tip.DestroyWindow();
        if (owner.GetSafeHwnd() != nullptr) owner.DestroyWindow();
    }

    TipOwner owner;
    CKTInplaceToolTipCtrl tip;
};

const CString kLongText = "A long item text that its column cuts off";

TEST_F(InplaceTipTest, CutTextShowsOverTheItemAndTheSameCallChangesNothing)
{
    Stage stage(96, 800, 600);
    Make(stage);
    CRect rect(20, 30, 80, 48);
    EXPECT_TRUE(tip.ShowAt(rect, kLongText));
    EXPECT_TRUE(tip.IsWindowVisible());
    // The tooltip keeps the item's left, top and bottom and grows only to the right, by the text's
    // width plus a margin on both sides. ShowAt writes this placement back into rect.
    const CRect expected(20, 30, 20 + TextWidth(kLongText) + 2 * tip.m_nMargin, 48);
    EXPECT_EQ(rect, expected);
    EXPECT_EQ(TipRect(), expected);
    // Moved away by someone else: the same item and text leave it there.
    tip.SetWindowPos(nullptr, 200, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A fresh rectangle, since the first call changed the other one and this call must name the
    // same item again.
    CRect same(20, 30, 80, 48);
    EXPECT_TRUE(tip.ShowAt(same, kLongText));
    EXPECT_EQ(TipRect().TopLeft(), CPoint(200, 200));
    // A text that fits its item hides it.
    CRect wide(20, 60, 290, 78);
    // The item is 270 pixels wide and holds the short text in full, so nothing is cut off. The
    // call returns FALSE, hides the tooltip and empties its text.
    EXPECT_FALSE(tip.ShowAt(wide, "Short"));
    EXPECT_FALSE(tip.IsWindowVisible());
    EXPECT_TRUE(tip.GetText().IsEmpty());
    // Unless asked to show it anyway.
    EXPECT_TRUE(tip.ShowAt(wide, "Short", FALSE));
    EXPECT_TRUE(tip.IsWindowVisible());
}

TEST_F(InplaceTipTest, PlacementKeepsToTheWorkAreaAndTheOwnersReadingOrder)
{
    struct Case {
        const char* name;
        DWORD exStyle;
        CRect item;
        int wantLeft;   // -1: not checked
        int wantRight;  // -1: not checked; 0: the work area's right edge
    };
    const Case cases[] = {
        {"left to right", 0, CRect(100, 40, 140, 58), 100, -1},
        {"near the right edge", 0, CRect(760, 40, 790, 58), -1, 0},
        {"right to left", WS_EX_LAYOUTRTL, CRect(400, 40, 440, 58), -1, 440},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage(96, 800, 600);
        Make(stage, c.exStyle);
        // A copy, because ShowAt changes its rectangle and the expectations below need the item as
        // it was.
        CRect rect = c.item;
        ASSERT_TRUE(tip.ShowAt(rect, kLongText));
        const int width = TextWidth(kLongText) + 2 * tip.m_nMargin;
        const CRect shown = TipRect();
        EXPECT_EQ(shown.Width(), width);
        EXPECT_EQ(shown.top, c.item.top);
        EXPECT_EQ(shown.bottom, c.item.bottom);
        if (c.wantLeft >= 0) {
            EXPECT_EQ(shown.left, c.wantLeft);
        }
        CRect work;
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
        if (c.wantRight >= 0) {
            // The item near the edge starts at 760, so the long text would run out of the work
            // area; the tooltip is moved left until its right edge meets the area's. For the
            // right-to-left owner it stays on the item's right edge, 440, and grows to the left.
            EXPECT_EQ(shown.right, c.wantRight == 0 ? work.right : c.wantRight);
        }
        // Ends the case while its Stage still exists, and frees owner and tip so that Make can
        // create them again.
        TearDown();
    }
}

TEST_F(InplaceTipTest, TextWithALineFeedIsTwoMarginsTallerThanItsLines)
{
    Stage stage(96, 800, 600);
    Make(stage);
    const CString text = "First line of the item\nSecond line";
    // Only 8 pixels high, less than the text needs, so the height must come from the lines and not
    // from the item.
    CRect rect(20, 30, 80, 38);
    ASSERT_TRUE(tip.ShowAt(rect, text));
    CRect block(0, 0, 800, 600);
    CRect line(0, 0, 800, 600);
    {
        CKTClientDC dc(&tip);
        const HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), globalUtils.GetDefaultGuiFont(tip.GetSafeHwnd()).GetSafeHandle());
        // DT_CALCRECT only measures. It uses the tooltip's own format flags, so the lines break
        // here as they do in the tooltip.
        dc.DrawText(text, &block, CKTInplaceToolTipCtrl::kLinesFormat | DT_CALCRECT);
        dc.DrawText("First", &line, CKTInplaceToolTipCtrl::kLinesFormat | DT_CALCRECT);
        ::SelectObject(dc.GetSafeHdc(), old);
    }
    // Checks the premise first: the line feed really gives two lines under this format.
    EXPECT_GE(block.Height(), 2 * line.Height());
    EXPECT_GE(TipRect().Height(), block.Height() + 2 * tip.m_nMargin);
    EXPECT_EQ(TipRect().top, 30);
}

TEST_F(InplaceTipTest, MouseOverTheTipReachesTheOwnerAndAClickHidesIt)
{
    Stage stage(96, 800, 600);
    Make(stage);
    // Moves the owner off its parent's corner, so that a point passed on without being mapped to
    // the owner would not match.
    owner.SetWindowPos(nullptr, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect item(70, 90, 110, 108);
    owner.ClientToScreen(item);
    ASSERT_TRUE(tip.ShowAt(item, kLongText));
    PumpAppUntilIdle();
    owner.mice.clear();
    const CRect shown = TipRect();
    marlevo::user::InjectMouseMove(CPoint(shown.left + 5, shown.top + 4));
    PumpAppUntilIdle();
    ASSERT_FALSE(owner.mice.empty());
    EXPECT_EQ(owner.mice.back().message, UINT(WM_MOUSEMOVE));
    // The point is injected in screen coordinates, and the owner must get it in its own client
    // coordinates.
    CPoint expected(shown.left + 5, shown.top + 4);
    owner.ScreenToClient(&expected);
    EXPECT_EQ(owner.mice.back().point, expected);
    EXPECT_TRUE(tip.IsWindowVisible());

    owner.mice.clear();
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    PumpAppUntilIdle();
    EXPECT_FALSE(tip.IsWindowVisible());
    ASSERT_FALSE(owner.mice.empty());
    // The press that hides the tooltip must still reach the owner, as the first message after the
    // list was cleared and at the same mapped point.
    EXPECT_EQ(owner.mice.front().message, UINT(WM_LBUTTONDOWN));
    EXPECT_EQ(owner.mice.front().point, expected);
    // Releases the injected button, so that it is not still held down for whatever runs next.
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    PumpAppUntilIdle();
}

}  // namespace
