// The static control layout: how anchors are normalised and refused, where
// anchored children go when the host changes size (also below its minimum
// size and with a destroyed child), the flags of the batch that moves
// them, and the dialog-unit conversions.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <vector>

#include "ControlsTestSupport.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/base/SystemProfile.h"
#include "platform/display/Screen.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/controls/KTStaticLayout.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"

namespace {

using controls_test::Stage;
using marlevo::testkit::PumpAppUntilIdle;
using Layout = CKTStaticLayout;

// A child that records the flags of every position change it is asked for.
class PlacedChild : public CWnd {
public:
    // Entries arrive in message order, and creating or showing the child may add some too. A test
    // that cares about one move has to clear the list first.
    std::vector<UINT> flags;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The flags are read before the base class sees the message, because a window may rewrite
        // the WINDOWPOS while handling it. What is kept is therefore the request as it came in.
        if (message == WM_WINDOWPOSCHANGING) flags.push_back(reinterpret_cast<WINDOWPOS*>(lParam)->flags);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Each test starts with a live host and a layout that already accepts anchors. The order in SetUp
// matters: the host gets its size, the layout is bound to it, and adding is opened before a test
// calls AddAnchor.
class StaticLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The host is sized before the layout is created, so 200 x 100 is the size from which the
        // tests count every change. SWP_NOMOVE makes the two zeros for the position irrelevant.
        stage.Parent().SetWindowPos(nullptr, 0, 0, 200, 100, SWP_NOMOVE | SWP_NOZORDER);
        ASSERT_TRUE(layout.Create(&stage.Parent()));
        ASSERT_TRUE(layout.BeginAddingItems());
    }
    PlacedChild& Child(const CRect& rect, const char* className = nullptr, DWORD style = 0)
    {
        // Children are held by pointer, so the references handed out stay valid when the vector
        // grows. A test may create five of them and still use the first.
        children.push_back(std::make_unique<PlacedChild>());
        PlacedChild& child = *children.back();
        const char* windowClass = className != nullptr ? className : AfxRegisterWndClass(0);
        // The count is read after the push, so ids run from 101 upwards and do not repeat within a
        // test. The check is an EXPECT because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(child.CreateEx(0, windowClass, "", WS_CHILD | WS_VISIBLE | style, rect, &stage.Parent(),
                                   UINT(100 + children.size())));
        return child;
    }
    void ResizeHost(int width, int height)
    {
        // The layout is told about the new size by a direct call, so the result does not depend on
        // the host passing its size message on. The pump then lets any messages left by the move
        // be handled before positions are read.
        stage.Parent().SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
        layout.AdjustLayout();
        PumpAppUntilIdle();
    }
    CRect Place(CWnd& child) const
    {
        CRect rect;
        child.GetWindowRect(rect);
        // Screen coordinates are turned into the host's client coordinates, the same space as the
        // rectangles given to Child, so the two compare directly. The cast is needed because this
        // method is const.
        const_cast<Stage&>(stage).Parent().ScreenToClient(rect);
        return rect;
    }

    // The order of these members is also the order of teardown in reverse: children go first, then
    // the layout, and the host's stage last.
    Stage stage{96, 200, 100};
    Layout layout;
    std::vector<std::unique_ptr<PlacedChild>> children;
};

// ---------------------------------------------------------------- anchors

TEST_F(StaticLayoutTest, AnchorsAreNormalisedMovesFirstThenSizes)
{
    // The first three numbers go in, the next three must be stored. A type and its shares have to
    // agree afterwards: a direction with a zero share leaves the type, and a direction missing
    // from the type loses its share. So kBoth with 50 and 0 is stored as kHorizontal with 50 and
    // 0.
    const struct {
        int type, ratioX, ratioY;
        int storedType, storedX, storedY;
        const char* why;
    } rows[] = {
        {Layout::kBoth, 50, 0, Layout::kHorizontal, 50, 0, "no vertical share: horizontal only"},
        {Layout::kBoth, 0, 40, Layout::kVertical, 0, 40, "no horizontal share: vertical only"},
        {Layout::kHorizontal, 30, 40, Layout::kHorizontal, 30, 0, "a horizontal type drops the vertical share"},
        {Layout::kVertical, 30, 40, Layout::kVertical, 0, 40, "a vertical type drops the horizontal share"},
        {Layout::kHorizontal, 0, 40, Layout::kNone, 0, 0, "a horizontal type with no share is none"},
        {Layout::kBoth, 0, 0, Layout::kNone, 0, 0, "no shares at all"},
        {Layout::kBoth, 100, 100, Layout::kBoth, 100, 100, "both shares kept"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // A fresh child is needed per row, since a window that already has an anchor is refused.
        PlacedChild& child = Child(CRect(10, 10, 50, 30));
        // The same type and shares are passed for moving and for sizing, so one row checks both
        // halves of the item.
        ASSERT_TRUE(layout.AddAnchor(child.GetSafeHwnd(), row.type, row.type, row.ratioX, row.ratioY, row.ratioX,
                                     row.ratioY));
        const Layout::XWndItem& item = layout.GetItems().back();
        EXPECT_EQ(item.moveType, row.storedType);
        EXPECT_EQ(item.moveRatioX, row.storedX);
        EXPECT_EQ(item.moveRatioY, row.storedY);
        EXPECT_EQ(item.sizeType, row.storedType);
        EXPECT_EQ(item.sizeRatioX, row.storedX);
        EXPECT_EQ(item.sizeRatioY, row.storedY);
    }
}

TEST_F(StaticLayoutTest, RefusedAnchorsChangeNothing)
{
    PlacedChild& child = Child(CRect(10, 10, 50, 30));
    ASSERT_TRUE(layout.AddAnchor(child.GetSafeHwnd(), Layout::kBoth, Layout::kNone));
    EXPECT_FALSE(layout.AddAnchor(child.GetSafeHwnd(), Layout::kNone, Layout::kBoth)) << "a second anchor";
    // This is a live window without a parent, so the refusal comes from whose child it is and not
    // from a dead handle.
    CWnd stranger;
    ASSERT_TRUE(stranger.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    EXPECT_FALSE(layout.AddAnchor(stranger.GetSafeHwnd(), Layout::kBoth, Layout::kNone)) << "not a child of the host";
    layout.SetActive(FALSE);
    // The late child is a proper child of the host with no anchor yet, which leaves the inactive
    // state as the reason for the refusal.
    PlacedChild& late = Child(CRect(60, 10, 90, 30));
    EXPECT_FALSE(layout.AddAnchor(late.GetSafeHwnd(), Layout::kBoth, Layout::kNone)) << "an inactive layout";
    EXPECT_EQ(layout.GetItems().size(), 1u);
    EXPECT_FALSE(layout.AddAnchorByID(999, Layout::kBoth, Layout::kNone)) << "no child with that id";
    stranger.DestroyWindow();
}

// ---------------------------------------------------------------- layout

TEST_F(StaticLayoutTest, ChildrenMoveAndGrowByTheirShareOfTheChange)
{
    // Shares are percentages of the host's change, here 100 across and 50 down. Half across moves
    // a child by 50, so left goes from 10 to 60 and right from 50 to 100. Half down as a size
    // share adds 25 to the bottom alone, from 30 to 55.
    const struct {
        int moveType, sizeType, moveX, moveY, sizeX, sizeY;
        CRect after;  // the host grows from 200 x 100 to 300 x 150
        const char* why;
    } rows[] = {
        {Layout::kNone, Layout::kNone, 100, 100, 100, 100, CRect(10, 10, 50, 30), "not anchored: stays"},
        {Layout::kBoth, Layout::kNone, 100, 100, 100, 100, CRect(110, 60, 150, 80), "moves by the whole change"},
        {Layout::kHorizontal, Layout::kNone, 50, 0, 100, 100, CRect(60, 10, 100, 30), "moves by half across"},
        {Layout::kNone, Layout::kBoth, 100, 100, 100, 100, CRect(10, 10, 150, 80), "grows by the whole change"},
        {Layout::kNone, Layout::kVertical, 100, 100, 0, 50, CRect(10, 10, 50, 55), "grows by half down"},
    };
    std::vector<PlacedChild*> placed;
    for (const auto& row : rows) {
        PlacedChild& child = Child(CRect(10, 10, 50, 30));
        ASSERT_TRUE(layout.AddAnchor(child.GetSafeHwnd(), row.moveType, row.sizeType, row.moveX, row.moveY, row.sizeX,
                                     row.sizeY));
        placed.push_back(&child);
    }
    ResizeHost(300, 150);
    for (size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(rows[i].why);
        EXPECT_EQ(Place(*placed[i]), rows[i].after);
    }
    // Back at the starting size the change is zero, so each child must land exactly on its first
    // rectangle, whether it was moved or stretched.
    ResizeHost(200, 100);
    for (PlacedChild* child : placed) EXPECT_EQ(Place(*child), CRect(10, 10, 50, 30)) << "back where it was";
}

TEST_F(StaticLayoutTest, ADropDownComboOnlyWidens)
{
    PlacedChild& combo = Child(CRect(10, 10, 110, 30), "COMBOBOX", CBS_DROPDOWNLIST);
    ASSERT_TRUE(layout.AddAnchor(combo.GetSafeHwnd(), Layout::kNone, Layout::kBoth));
    // The type is already cut down when the anchor is added: kBoth was asked for, but the item
    // stores kHorizontal.
    EXPECT_EQ(layout.GetItems().back().sizeType, Layout::kHorizontal);
    // The starting place is read back instead of assumed, because a drop-down combo's window need
    // not keep the height it was created with; that height also covers the list.
    const CRect before = Place(combo);
    ResizeHost(300, 150);
    const CRect after = Place(combo);
    EXPECT_EQ(after.Width(), before.Width() + 100);
    EXPECT_EQ(after.Height(), before.Height());
}

TEST_F(StaticLayoutTest, AHostBelowItsMinimumLaysOutAtTheMinimum)
{
    // The minimum equals the starting size, so a host of 120 x 60 is laid out as 200 x 100 and the
    // change is zero. Without the limit the child would shift by -80 and -40, to (70, 30, 110,
    // 50).
    layout.SetMinSize(CSize(200, 100));
    PlacedChild& child = Child(CRect(150, 70, 190, 90));
    ASSERT_TRUE(layout.AddAnchor(child.GetSafeHwnd(), Layout::kBoth, Layout::kNone));
    ResizeHost(120, 60);
    EXPECT_EQ(Place(child), CRect(150, 70, 190, 90)) << "not squeezed further";
}

TEST_F(StaticLayoutTest, OneBatchSkipsDestroyedChildrenAndKeepsTheZOrder)
{
    PlacedChild& gone = Child(CRect(10, 10, 50, 30));
    PlacedChild& kept = Child(CRect(60, 10, 100, 30));
    ASSERT_TRUE(layout.AddAnchor(gone.GetSafeHwnd(), Layout::kBoth, Layout::kNone));
    ASSERT_TRUE(layout.AddAnchor(kept.GetSafeHwnd(), Layout::kBoth, Layout::kNone));
    // The child is destroyed after it was anchored and stands first in the order of adding. On
    // Windows one invalid handle can make a whole deferred batch fail, so the layout has to pass
    // over it for the other child to move.
    gone.DestroyWindow();
    // Creation may have left entries, and the check below looks at the first one.
    kept.flags.clear();
    ResizeHost(250, 120);
    // The host grew by 50 and 20, so (60, 10) becomes (110, 30) while the size stays 40 x 20.
    EXPECT_EQ(Place(kept), CRect(110, 30, 150, 50));
    ASSERT_FALSE(kept.flags.empty());
    const UINT expected = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOCOPYBITS | SWP_NOSIZE;
    // The mask lets further flags be set but requires all of these. SWP_NOSIZE belongs to them
    // because this child is anchored for moving alone.
    EXPECT_EQ(kept.flags.front() & expected, expected);
}

TEST_F(StaticLayoutTest, ALayoutWithoutItsHostDoesNothing)
{
    Layout orphan;
    EXPECT_FALSE(orphan.Create(nullptr));
    // After a refused Create the calls must still be harmless: adjusting returns, the rectangle is
    // empty and the DPI is 0.
    orphan.AdjustLayout();
    EXPECT_TRUE(orphan.GetHostRect().IsRectEmpty());
    EXPECT_EQ(orphan.GetHostDpi(), 0);
    PlacedChild& child = Child(CRect(10, 10, 50, 30));
    ASSERT_TRUE(layout.AddAnchor(child.GetSafeHwnd(), Layout::kBoth, Layout::kNone));
    child.DestroyWindow();
    layout.AdjustLayout();  // only a destroyed child: nothing to move

    // This part builds its own host, because it has to destroy it while the layout is still bound
    // to it.
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
    Layout gone;
    ASSERT_TRUE(gone.Create(&host));
    CWnd inner;
    ASSERT_TRUE(inner.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, CRect(10, 10, 50, 30), &host, 1));
    ASSERT_TRUE(gone.AddAnchor(inner.GetSafeHwnd(), Layout::kBoth, Layout::kBoth));
    // Destroying the host also destroys its child window, so both the host and the anchored item
    // are gone when the layout is adjusted.
    host.DestroyWindow();
    gone.AdjustLayout();
    EXPECT_TRUE(gone.GetHostRect().IsRectEmpty()) << "a host that is gone has no rectangle";
    EXPECT_FALSE(gone.AddAnchorByID(1, Layout::kBoth, Layout::kNone));
}

// ---------------------------------------------------------------- units

TEST(KTStaticLayoutUnitsTest, DialogUnitsFollowTheFontsAverageCharacter)
{
    // A horizontal unit is a quarter of the character width and a vertical one an eighth of its
    // height. So 4 * 7 / 4 = 7 and 8 * 16 / 8 = 16; backwards, 14 * 4 / 7 = 8 and 32 * 8 / 16 =
    // 16.
    const CSize font(7, 16);
    EXPECT_EQ(CKTStaticLayout::DialogUnitsToPixels(4, font, TRUE), 7);
    EXPECT_EQ(CKTStaticLayout::DialogUnitsToPixels(8, font, FALSE), 16);
    EXPECT_EQ(CKTStaticLayout::PixelsToDialogUnitsSize(CSize(14, 32), font), CSize(8, 16));
    // A zero width would turn the product into 0; the value is handed back as it came instead.
    EXPECT_EQ(CKTStaticLayout::DialogUnitsToPixels(4, CSize(0, 16), TRUE), 4) << "no base units: unchanged";

    Stage stage(144, 200, 100);
    CWnd label;
    ASSERT_TRUE(label.CreateEx(0, "STATIC", "", WS_CHILD, CRect(0, 0, 10, 10), &stage.Parent(), 1));
    CSize none;
    EXPECT_FALSE(CKTStaticLayout::GetWindowFontCharSize(label.GetSafeHwnd(), none)) << "a window without a font";
    const HFONT guiFont = static_cast<HFONT>(globalUtils.GetDefaultGuiFont(stage.Parent().GetSafeHwnd()).GetSafeHandle());
    label.SendMessage(WM_SETFONT, WPARAM(guiFont));
    CSize measured;
    ASSERT_TRUE(CKTStaticLayout::GetWindowFontCharSize(label.GetSafeHwnd(), measured));
    CClientDC dc(&stage.Parent());
    CFont* old = dc.SelectObject(&globalUtils.GetDefaultGuiFont(stage.Parent().GetSafeHwnd()));
    // The expected size is worked out independently from the 52 letters. Dividing by 26 gives the
    // width of one capital and one small letter together, and (n + 1) / 2 halves that with
    // rounding: an extent of 390 gives 15, then 8.
    const CSize letters = dc.GetTextExtent(CString("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    dc.SelectObject(old);
    EXPECT_EQ(measured, CSize((letters.cx / 26 + 1) / 2, metrics.tmHeight));
    EXPECT_FALSE(CKTStaticLayout::GetWindowFontCharSize(nullptr, none));
}

}  // namespace

// ---------------------------------------------------------------- DPI round trip

TEST(KTStaticLayoutDpiTest, ThereAndBackLeavesEveryChildWhereItWas)
{
    marlevo::testkit::HeadlessDesktop desktop(800, 600);
    controls_test::TwoDpiScreens screens;
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, CRect(100, 100, 400, 300),
                              nullptr, 0));
    Layout layout;
    ASSERT_TRUE(layout.Create(&host));
    ASSERT_EQ(layout.GetCreationDpi(), 96);
    ASSERT_TRUE(layout.BeginAddingItems());
    struct Placed {
        // One ratio serves all four shares of the anchor; the types decide which of them count.
        CRect rect;
        int move, size, ratio;
    };
    const Placed placed[] = {
        {CRect(10, 10, 60, 30), Layout::kBoth, Layout::kNone, 100},
        {CRect(70, 10, 170, 30), Layout::kHorizontal, Layout::kHorizontal, 50},
        {CRect(10, 40, 290, 190), Layout::kNone, Layout::kBoth, 100},
        {CRect(200, 150, 290, 190), Layout::kVertical, Layout::kNone, 33},
    };
    std::vector<std::unique_ptr<CWnd>> children;
    std::vector<CRect> before;
    for (const Placed& item : placed) {
        children.push_back(std::make_unique<CWnd>());
        ASSERT_TRUE(children.back()->CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, item.rect, &host,
                                              UINT(10 + children.size())));
        ASSERT_TRUE(layout.AddAnchor(children.back()->GetSafeHwnd(), item.move, item.size, item.ratio, item.ratio,
                                     item.ratio, item.ratio));
    }
    // Positions are taken relative to the host, so moving the host to another screen does not show
    // up in them.
    auto places = [&] {
        std::vector<CRect> rects;
        for (auto& child : children) {
            CRect rect;
            child->GetWindowRect(rect);
            host.ScreenToClient(rect);
            rects.push_back(rect);
        }
        return rects;
    };
    // The host is placed twice because crossing to a screen with another DPI may resize it while
    // the messages are pumped; the second call restores the wanted rectangle. The DPI is checked
    // before the layout is told of it. A failing assertion here leaves the lambda, not the test.
    auto moveHost = [&](const CRect& rect, int dpi) {
        host.SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        PumpAppUntilIdle();
        host.SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        ASSERT_EQ(globalUtils.GetWindowDpi(host.GetSafeHwnd()), dpi);
        layout.OnDpiChanged(dpi);
        PumpAppUntilIdle();
    };
    // Adjusting once before the snapshot makes the comparison one between two results of the
    // layout.
    layout.AdjustLayout();
    before = places();

    // 450 x 300 is exactly 1.5 times 300 x 200, so apart from scaling the host has not grown. The
    // first child must then go from 10 to 15; had the extra 150 and 100 pixels counted as growth,
    // its full share would have pushed it much further.
    moveHost(CRect(1100, 100, 1550, 400), 144);
    const std::vector<CRect> at144 = places();
    EXPECT_EQ(at144[0].TopLeft(), CPoint(15, 15)) << "the layout scales its children by 1.5";
    moveHost(CRect(100, 100, 400, 300), 96);
    // The comparison has no tolerance, so rounding on the way to 144 DPI and back may not shift an
    // edge by even one pixel.
    EXPECT_EQ(places(), before);
    host.DestroyWindow();
}
