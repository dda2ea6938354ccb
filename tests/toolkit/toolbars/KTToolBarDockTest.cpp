// Toolbars docked in a frame's dock bars: the row follows the bar's
// thickness, paired bars join and split their rows, the chevron's area is
// redrawn with its outer size, buttons keep a line of text's height, and
// the looks see where a bar is docked and when it paints its borders.
#include <gtest/gtest.h>

#include <afx.h>

#include <vector>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/docking/KTControlBarImpl.h"
#include "toolkit/docking/KTDockBar.h"
#include "toolkit/docking/KTDockBarRow.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDockManagerLookup.h"
#include "toolkit/themes/KTBarLookQueries.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTCustomizeButton.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"

// A look that notes, for every toolbar background it fills, what the bar
// answered about its docking and its non-client painting.
class CToolbarAnswersLook : public CKTVisualManager {
    // SetDefaultManager takes a runtime class and not an object, so the look must be creatable by
    // class.
    DECLARE_DYNCREATE(CToolbarAnswersLook)

public:
    // The answers are copied out while the fill runs, because the non-client flag holds only
    // during the painting and could not be asked for afterwards.
    struct Fill {
        CWnd* bar;
        BOOL nonClient, docked;
        CRect margins;
    };
    // Notes the answers first and then lets the base look paint as usual. A bar that offers no
    // look queries is painted but leaves no entry.
    void FillBarBackground(CDC* dc, CWnd* bar, CRect client, CRect fill) override
    {
        if (const CKTBarLookQueries* queries = CKTBarLookQueries::Of(bar))
            fills.push_back({bar, queries->IsPaintingNonClient(), queries->IsDockedInDockBar(),
                             queries->GetNonClientMargins()});
        CKTVisualManager::FillBarBackground(dc, bar, client, fill);
    }
    // Static because the test never holds the look that is created from the runtime class. It
    // collects fills of every bar, so a test clears it before a measurement and picks out its own
    // bar afterwards.
    static std::vector<Fill> fills;
};
IMPLEMENT_DYNCREATE(CToolbarAnswersLook, CKTVisualManager)
std::vector<CToolbarAnswersLook::Fill> CToolbarAnswersLook::fills;

namespace {

constexpr UINT kInputsToolbar = 165;
constexpr UINT kPaneToolbarImages = 187;

// A toolbar that counts how often it paints.
class CountingToolBar : public CKTToolBar {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT) ++paints;
        return CKTToolBar::WindowProc(message, wParam, lParam);
    }
    int paints = 0;
};

// Each test gets a fresh frame with a top dock bar and two toolbars without windows, which Dock or
// the test itself creates on demand. The bars are members and outlive their windows, so TearDown
// destroys those windows while the objects and the frame still exist.
class KTToolBarDockTest : public toolbartest::ToolbarResourcesTest {
protected:
    void SetUp() override
    {
        ToolbarResourcesTest::SetUp();
        frame = new toolbartest::DockFrame;
        ASSERT_TRUE(toolbartest::MakeDockFrame(frame, CRect(0, 0, 500, 300)));
        top = frame->dockManager.FindDockBar(kBarAlignTop);
        ASSERT_NE(top, nullptr);
    }
    void TearDown() override
    {
        // A bar may have no window here: most tests use only the first one, and the pairing test
        // destroys both itself.
        for (CountingToolBar& bar : bars)
            if (bar.GetSafeHwnd() != nullptr) bar.DestroyWindow();
        frame->DestroyWindow();
        ToolbarResourcesTest::TearDown();
    }
    // The bar loaded from the inputs toolbar and docked in a new top row.
    CountingToolBar& Dock(int index, UINT id)
    {
        CountingToolBar& bar = bars[index];
        // EXPECT and not ASSERT, since a fatal assertion returns without a value and this function
        // has to return a reference.
        EXPECT_TRUE(bar.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, id));
        EXPECT_TRUE(bar.LoadFromResource(kInputsToolbar, 0, 0, FALSE, 0, 0, kPaneToolbarImages));
        bar.SetControlBarStyle(kBarCanFloat);  // as the frame makes its toolbars
        bar.EnableDocking(kBarAlignAny);
        frame->dockManager.DockBarAt(&bar, kDockBarIdTop, nullptr);
        EXPECT_EQ(bar.GetParentDockBar(), top);
        return bar;
    }
    static int Height(CWnd& window)
    {
        CRect rect;
        window.GetWindowRect(rect);
        return rect.Height();
    }

    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    toolbartest::DockFrame* frame = nullptr;
    CKTDockBar* top = nullptr;
    CountingToolBar bars[2];
};

TEST_F(KTToolBarDockTest, TheDockRowFollowsTheBarsThickness)
{
    CKTToolBar& bar = Dock(0, 0xE800);
    CKTDockBarRow* row = bar.GetDockBarRow();
    ASSERT_NE(row, nullptr);
    const int plain = Height(bar);
    EXPECT_EQ(row->GetThickness(), plain);

    bar.SetTextLabels(TRUE);  // texts under the images make the bar taller
    ASSERT_GT(Height(bar), plain);
    // The row has to be resized in place. A bar taken out and docked again could have the right
    // thickness and still sit in another row.
    EXPECT_EQ(bar.GetDockBarRow(), row);
    EXPECT_EQ(row->GetThickness(), Height(bar)) << "the row grew with the bar";

    bar.SetTextLabels(FALSE);
    EXPECT_EQ(Height(bar), plain);
    EXPECT_EQ(row->GetThickness(), plain) << "and shrank back";

}

// Over the gripper a docked bar shows the move cursor, over its buttons it
// leaves the cursor alone.
TEST_F(KTToolBarDockTest, TheGripperShowsTheMoveCursor)
{
    CKTToolBar& bar = Dock(0, 0xE800);
    ASSERT_TRUE(bar.IsGripperShown());
    CRect gripper;
    CKTControlBarImpl(&bar).GetGripperRect(gripper, FALSE);
    CRect window;
    bar.GetWindowRect(window);
    // The gripper rectangle counts from the window's corner, not from the client area's, so it is
    // shifted by the window's position. The button's rectangle is in client coordinates and goes
    // through ClientToScreen instead.
    gripper.OffsetRect(window.TopLeft());
    ASSERT_FALSE(gripper.IsRectEmpty());
    CRect button = bar.GetButton(0)->Rect();
    bar.ClientToScreen(button);
    const HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW);
    const HCURSOR move = ::LoadCursor(nullptr, IDC_SIZEALL);
    const struct {
        const char* where;
        CPoint at;
        HCURSOR shown;
    } cases[] = {{"gripper", gripper.CenterPoint(), move}, {"button", button.CenterPoint(), arrow}};
    // Each round starts with the arrow set, so an arrow afterwards shows that the message did not
    // bring up the move cursor.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        ::SetCursorPos(c.at.x, c.at.y);
        ::SetCursor(arrow);
        // The hit code is HTCLIENT in both cases, also over the gripper. Only the pointer's
        // position differs, so the bar has to find the gripper from that.
        bar.SendMessage(WM_SETCURSOR, WPARAM(bar.GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(::GetCursor(), c.shown);
    }
}

TEST_F(KTToolBarDockTest, PairedBarsJoinAndSplitTheirRows)
{
    // Which of the pair moves: this bar, or the sibling when it goes first.
    for (BOOL siblingFirst : {FALSE, TRUE}) {
        SCOPED_TRACE(siblingFirst ? "the sibling moves" : "this bar moves");
        // Both bars are docked anew in each round, into rows of their own. The end of the loop
        // destroys their windows so that the same two objects can be created again.
        CKTToolBar& first = Dock(0, 0xE800);
        CKTToolBar& second = Dock(1, 0xE801);
        ASSERT_NE(first.GetDockBarRow(), second.GetDockBarRow());
        const size_t rows = top->Rows().size();
        // Pairing alone moves nothing: the bars now know each other but keep their separate rows
        // until JoinSiblingRow.
        first.SetSibling(&second, siblingFirst);
        EXPECT_TRUE(first.IsSiblingInSameDockBar());
        EXPECT_FALSE(first.IsSiblingInSameRow());

        // With siblingFirst set the second bar moves and the first one stays; otherwise it is the
        // other way round. The staying bar's row is remembered to prove that the same row object
        // survives both the join and the split.
        CKTToolBar& stays = siblingFirst ? first : second;
        CKTDockBarRow* kept = stays.GetDockBarRow();
        first.JoinSiblingRow();
        EXPECT_TRUE(first.IsSiblingInSameRow());
        EXPECT_EQ(first.GetDockBarRow(), kept) << "the moving bar went into the other's row";
        EXPECT_EQ(second.GetDockBarRow(), kept);
        EXPECT_EQ(kept->Bars().size(), 2u);

        first.SplitSiblingRow();
        EXPECT_FALSE(first.IsSiblingInSameRow());
        EXPECT_TRUE(first.IsSiblingInSameDockBar());
        EXPECT_EQ(stays.GetDockBarRow(), kept) << "the staying bar keeps its row";
        CKTToolBar& moved = siblingFirst ? second : first;
        ASSERT_NE(moved.GetDockBarRow(), nullptr);
        EXPECT_EQ(top->GetRowIndex(moved.GetDockBarRow()), top->GetRowIndex(kept) + 1) << "a new row right after";
        // At most as many rows as before the join: the split may add back the row that the moving
        // bar left, but must not leave an extra empty one behind.
        EXPECT_LE(top->Rows().size(), rows);

        // The pair is dissolved before the windows go, so neither bar is still linked to a partner
        // whose window has been destroyed.
        first.SetSibling(nullptr, FALSE);
        first.DestroyWindow();
        second.DestroyWindow();
    }
}

TEST_F(KTToolBarDockTest, TheChevronsOuterAreaIsRedrawnToo)
{
    CountingToolBar& bar = Dock(0, 0xE800);
    bar.ShowCustomizeButton(TRUE, 0xE900, "More");
    auto* chevron = dynamic_cast<CCustomizeButton*>(bar.GetCustomizeButton());
    ASSERT_NE(chevron, nullptr);
    const int index = bar.ButtonToIndex(chevron);
    ASSERT_FALSE(chevron->Rect().IsRectEmpty());
    // The redrawn area reaches as far as the chevron's extra outer size.
    CRect area[2];
    for (int i = 0; i < 2; ++i) {
        chevron->m_extraSize = i == 0 ? CSize(0, 0) : CSize(4, 4);
        // Pending painting is finished first. Otherwise the update area read below would include
        // older invalid parts, and the paint count would not belong to this one call.
        marlevo::testkit::PumpUntilIdle();
        bar.paints = 0;
        bar.InvalidateButton(index);
        // Read before the next pump, because painting validates the window and empties its update
        // area.
        ASSERT_TRUE(::GetUpdateRect(bar.GetSafeHwnd(), &area[i], FALSE));
        marlevo::testkit::PumpUntilIdle();
        EXPECT_EQ(bar.paints, 1);
    }
    // An extra width of 4 moves the left edge 4 pixels outwards. On the right nothing can be
    // gained, since an update area is clipped to the client area.
    EXPECT_EQ(area[1].left, area[0].left - 4);
    EXPECT_EQ(area[0].right, area[1].right) << "both reach the client's edge";
}

TEST_F(KTToolBarDockTest, ButtonsAreNeverLowerThanALineOfText)
{
    CKTToolBar& bar = Dock(0, 0xE800);
    const int textHeight = globalUtils.GetTextHeight(bar.GetSafeHwnd(), TRUE);
    // The two cases need a text height strictly between 8 and 22. With a text height of 14, for
    // example, a button height of 22 stays 22, while 8 is raised to 14.
    ASSERT_GT(textHeight, 8);
    ASSERT_LT(textHeight, 22);
    struct Case {
        CSize buttonSize;
        int height;
    };
    for (const Case& c : {Case{CSize(23, 22), 22}, Case{CSize(12, 8), textHeight}}) {
        // The sizes are static and so shared by all toolbars. The bar that is already loaded must
        // answer with the new ones, without being loaded again.
        CKTToolBar::SetSizes(c.buttonSize, CSize(6, 4));
        EXPECT_EQ(bar.ButtonHeight(), c.height) << c.buttonSize.cy;
        EXPECT_EQ(bar.ButtonWidth(), c.buttonSize.cx);
    }
}

TEST_F(KTToolBarDockTest, TheLooksSeeWhereABarIsDockedAndWhenItPaintsItsBorders)
{
    CKTToolBar& docked = Dock(0, 0xE800);
    // This bar is a plain child of the frame and never goes through Dock, so it has no parent dock
    // bar.
    CKTToolBar& loose = bars[1];
    ASSERT_TRUE(loose.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE801));
    ASSERT_TRUE(loose.LoadFromResource(kInputsToolbar, 0, 0, FALSE, 0, 0, kPaneToolbarImages));
    ASSERT_EQ(loose.GetParentDockBar(), nullptr);
    // Painting left over from creating the bars is done with before the recording look takes over.
    marlevo::testkit::PumpUntilIdle();
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CToolbarAnswersLook));

    struct Case {
        CKTToolBar* bar;
        BOOL docked;
    };
    for (const Case& c : {Case{&docked, TRUE}, Case{&loose, FALSE}}) {
        // The borders the docking library gives the bar, measured apart from the bar.
        CRect window;
        c.bar->GetWindowRect(window);
        CRect inner(0, 0, window.Width(), window.Height());
        CKTControlBarImpl(c.bar).CalcNcBorders(inner);
        // CalcNcBorders shrinks the rectangle in place, so what is missing at each side is the
        // margin. With a window 100 wide and inner.right at 98, the right margin is 2.
        const CRect margins(inner.left, inner.top, window.Width() - inner.right, window.Height() - inner.bottom);

        CToolbarAnswersLook::fills.clear();
        // A region parameter of 1 asks for the whole frame to be painted. The client area follows
        // with an immediate redraw, which fixes the order of the two kinds of fill.
        c.bar->SendMessage(WM_NCPAINT, 1, 0);
        c.bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        std::vector<CToolbarAnswersLook::Fill> seen;
        for (const auto& fill : CToolbarAnswersLook::fills)
            if (fill.bar == c.bar) seen.push_back(fill);
        // At least two entries are needed, or front and back below would be the same fill and
        // could not differ in nonClient.
        ASSERT_GE(seen.size(), 2u) << c.docked;
        if (c.docked) EXPECT_GT(margins.left, 0) << "a docked bar's gripper side";
        EXPECT_TRUE(seen.front().nonClient) << "the border fill comes first";
        EXPECT_FALSE(seen.back().nonClient) << "the client fill after it";
        for (const auto& fill : seen) {
            EXPECT_EQ(fill.docked, c.docked);
            EXPECT_EQ(fill.margins, margins) << c.docked;
        }
        EXPECT_FALSE(CKTBarLookQueries::Of(c.bar)->IsPaintingNonClient()) << "only while it paints";
    }
    // The default look is shared by the whole process, so the recording one is taken out again
    // before the test ends.
    CKTVisualManager::SetDefaultManager(nullptr);
}

}  // namespace
