// Header and row-header presses, header drags with their drag window, drop
// marker and cursors, the drops that move, hide, group and ungroup
// columns, sorting by clicks, and the column chooser; scripted with
// injected input on a headless desktop and the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "GridPaintFixture.h"
#include "platform/testkit/InputScript.h"
#include "toolkit/grid/KTGridMessages.h"

using namespace gridtest;
using marlevo::testkit::PumpUntilIdle;
namespace input = marlevo::user;
namespace script = marlevo::testkit;

namespace grid_header_drag {

// Keeps the flags of whole-row and whole-column selections, so a test can tell what a press on a
// header asked for. The call still reaches the base class, so the grid's real selection changes
// too.
class FlagGrid : public CKTGridCtrl {
public:
    BOOL SetCurSel(CKTGridItemID id, DWORD flags = 0x88, BOOL redraw = TRUE) override
    {
        // An id with -1 in one of its two parts names a row or a column instead of a cell, and
        // plain cell selections are not recorded. The entry is made before the base call, so it is
        // there whatever that call returns.
        if (id.m_nRow == -1 || id.m_nColumn == -1) selections.push_back(flags);
        return CKTGridCtrl::SetCurSel(id, flags, redraw);
    }
    // Grows until a test clears it. Tests clear it after their set-up, so that what they find
    // later comes from the press under test.
    std::vector<DWORD> selections;
};

// A 300 x 200 grid of three 100-pixel columns A, B, C and six rows.
template <class Grid>
struct HeaderOf : Painted<Grid> {
    using Painted<Grid>::grid;
    explicit HeaderOf(int width = 300) : Painted<Grid>(6, TRUE, width, 200) {}
    // The point is taken by value because ClientToScreen changes it in place; the caller's client
    // point stays as it was.
    CPoint Screen(CPoint client)
    {
        grid.ClientToScreen(&client);
        return client;
    }
    // Reads the rectangle on each call, so the point follows the layout of that moment. With
    // 100-pixel columns the centre is 50 pixels in, and a dx of -20 gives a place 30 pixels in, in
    // the left half. A dx beyond 50 either way would leave the cell.
    CPoint HeaderPoint(int column, int dx = 0)
    {
        CRect cell;
        grid.GetColumnRect(column, cell);
        return CPoint(cell.CenterPoint().x + dx, cell.CenterPoint().y);
    }
    // The move comes first because the button event carries no point of its own. Pumping until
    // idle lets the grid handle both before the caller looks at its state.
    void Press(CPoint client, input::MouseButton button = input::MouseButton::Left)
    {
        input::InjectMouseMove(Screen(client));
        input::InjectMouseButton(button, true);
        PumpUntilIdle();
    }
    void MoveTo(CPoint client)
    {
        input::InjectMouseMove(Screen(client));
        PumpUntilIdle();
    }
    // Move and button-up are queued together and pumped once, so a release at a new point also
    // delivers the move to that point.
    void Release(CPoint client, input::MouseButton button = input::MouseButton::Left)
    {
        input::InjectMouseMove(Screen(client));
        input::InjectMouseButton(button, false);
        PumpUntilIdle();
    }
    // A press at `from`, moves in steps to `to`, a release there.
    void Drag(CPoint from, CPoint to, input::MouseButton button = input::MouseButton::Left)
    {
        // Both ends are client points fixed before the press, so a layout change during the drag
        // does not shift the path. Multiplying before dividing makes step 4 land exactly on the
        // target: from x 50 to x 250 the stops are 100, 150, 200 and 250.
        Press(from, button);
        for (int step = 1; step <= 4; ++step) MoveTo(from + CPoint((to.x - from.x) * step / 4, (to.y - from.y) * step / 4));
        Release(to, button);
    }
    // Lists column indexes by display position. Hidden columns drop out: with column 1 hidden the
    // result is {0, 2}, and with column 0 moved to the end it is {1, 2, 0}.
    std::vector<int> Order()
    {
        std::vector<int> order;
        const CKTGridColumnsInfo& columns = grid.GetColumnsInfo();
        for (int p = 0; p < columns.GetColumnCount(TRUE); ++p) order.push_back(columns.GetDisplayedColumnAt(p));
        return order;
    }
};
using Header = HeaderOf<FlagGrid>;

TEST(GridHeaderClicks, TheDecisionOverFlagsKeysAndSwitches)
{
    struct Case {
        const char* name;
        DWORD flags;
        UINT keys;
        BOOL singleSel, wholeRow, invert;
        BOOL drag;
        // Compared only when no drag is expected; the 0 in the drag rows is a filler, not an
        // expected flags word.
        DWORD selection;
    };
    // Bit 0x8 lets a press select. With 0x8 alone even a plain press selects, and with 0x5, which
    // lacks it, Ctrl still leads to a drag. Single selection and whole-row selection turn a Ctrl
    // press back into a drag. The invert switch adds 0x400 to the Ctrl result: 0x220 becomes
    // 0x620.
    const Case cases[] = {
        {"all flags, plain press: a drag", 0xFFFFFFFF, 0, FALSE, FALSE, FALSE, TRUE, 0},
        {"all flags, Ctrl: add the column", 0xFFFFFFFF, script::kChordControl, FALSE, FALSE, FALSE, FALSE, 0x220},
        {"all flags, Ctrl with invert", 0xFFFFFFFF, script::kChordControl, FALSE, FALSE, TRUE, FALSE, 0x620},
        {"all flags, Shift: extend", 0xFFFFFFFF, script::kChordShift, FALSE, FALSE, FALSE, FALSE, 0x120},
        {"all flags, Ctrl, single selection: a drag", 0xFFFFFFFF, script::kChordControl, TRUE, FALSE, FALSE, TRUE, 0},
        {"all flags, Ctrl, whole rows: a drag", 0xFFFFFFFF, script::kChordControl, FALSE, TRUE, FALSE, TRUE, 0},
        {"select only: a new selection", 0x8, 0, FALSE, FALSE, FALSE, FALSE, 0xA0},
        {"no select flag: a drag", 0x5, script::kChordControl, FALSE, FALSE, FALSE, TRUE, 0},
    };
    for (const Case& c : cases) {
        Header h;
        h.grid.m_dwHeaderFlags = c.flags;
        h.grid.m_bSingleSel = c.singleSel;
        h.grid.m_bWholeRowSel = c.wholeRow;
        h.grid.m_bCtrlAddMode = c.invert;
        h.grid.selections.clear();
        // The keys go down before the button and come up after it, so the grid sees them held for
        // the whole click and the next case starts with none down.
        for (BYTE key : {BYTE(VK_SHIFT), BYTE(VK_CONTROL)})
            if (c.keys & (key == VK_SHIFT ? script::kChordShift : script::kChordControl)) input::InjectKey(key, true);
        h.Press(h.HeaderPoint(1));
        EXPECT_EQ(h.grid.m_nDraggedColumn >= 0, c.drag) << c.name;
        if (!c.drag) {
            // ASSERT guards the back() call below, which must not run on an empty vector. The last
            // entry is the one compared.
            ASSERT_FALSE(h.grid.selections.empty()) << c.name;
            EXPECT_EQ(h.grid.selections.back(), c.selection) << c.name;
        }
        h.Release(h.HeaderPoint(1));
        for (BYTE key : {BYTE(VK_SHIFT), BYTE(VK_CONTROL)})
            if (c.keys & (key == VK_SHIFT ? script::kChordShift : script::kChordControl)) input::InjectKey(key, false);
        PumpUntilIdle();
    }
}

TEST(GridHeaderClicks, TheRowHeaderOfAWhollySelectedRowPreparesADragAndKeepsTheSelection)
{
    Header h;
    h.grid.SelectRow(h.grid.GetRowById(2));
    const CRect row = h.grid.GetRowById(2)->GetRect();
    // The x comes from the row-header strip and the y from row 2, so the press lands on that row's
    // header and not on one of its cells.
    const CPoint header(h.grid.m_rectRowHeader.CenterPoint().x, row.CenterPoint().y);
    // Drops whatever the set-up selection recorded, so an entry found later can only come from the
    // press.
    h.grid.selections.clear();
    h.Press(header);
    EXPECT_TRUE(h.grid.m_bDragPending);
    EXPECT_TRUE(h.grid.selections.empty()) << "the selection stays";
    EXPECT_TRUE(h.grid.IsRowSelected(2, TRUE));
    h.Release(header);
}

TEST(GridHeaderClicks, WithSwappedButtonsOnlyThePrimaryButtonDragsAHeader)
{
    struct Case {
        BOOL swapped;
        input::MouseButton button;  // the physical button
        BOOL drags;
    };
    const Case cases[] = {
        {FALSE, input::MouseButton::Left, TRUE},
        {FALSE, input::MouseButton::Right, FALSE},
        {TRUE, input::MouseButton::Right, TRUE},  // the primary button on the right
        {TRUE, input::MouseButton::Left, FALSE},
    };
    // The button swap is a system-wide setting and is undone at the end of each pass. The checks
    // in this loop are EXPECTs, which do not return early, so the undoing is reached even after a
    // failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "swapped " << c.swapped << ", physical button " << int(c.button));
        Header h;
        ::SwapMouseButton(c.swapped);
        h.Drag(h.HeaderPoint(0), h.HeaderPoint(2), c.button);
        EXPECT_EQ(h.Order(), c.drags ? std::vector<int>({1, 2, 0}) : std::vector<int>({0, 1, 2}));
        EXPECT_EQ(h.grid.m_pHeaderDragWnd, nullptr);
        ::SwapMouseButton(FALSE);
        // A press with the secondary button may leave the grid in a mode of its own; WM_CANCELMODE
        // asks it to give up such modes, mouse capture among them.
        h.grid.SendMessage(WM_CANCELMODE);
        PumpUntilIdle();
    }
}

TEST(GridHeaderDrag, InsertPositions)
{
    struct Case {
        const char* name;
        int dragged;
        int over;
        int dx;
        BOOL hideDragged;
        int position;
        BOOL rightEdge;
    };
    // Positions count the displayed columns with the dragged one still in its place, so 3 means
    // after the last of three. Over another column the direction of the drag decides the side,
    // even at the centre; over its own cell the half under the pointer decides. A hidden column
    // has no place to compare, so there too the half decides: with column 1 hidden, column 2
    // stands at position 1, giving 1 on its left half and 2 on its right.
    const Case cases[] = {
        {"h < a: after the column", 0, 2, 0, FALSE, 3, TRUE},
        {"h > a: before the column", 2, 0, 0, FALSE, 0, FALSE},
        {"h = a, left half", 1, 1, -20, FALSE, 1, FALSE},
        {"h = a, right half", 1, 1, 20, FALSE, 2, TRUE},
        {"a hidden column, left half", 1, 2, -20, TRUE, 1, FALSE},
        {"a hidden column, right half", 1, 2, 20, TRUE, 2, TRUE},
    };
    for (const Case& c : cases) {
        Header h;
        if (c.hideDragged) {
            h.grid.GetColumnsInfo().SetColumnVisible(c.dragged, FALSE);
            // The layout must be redone before HeaderPoint and GetColumnRect are used, since
            // hiding a column moves the ones after it.
            h.grid.AdjustLayout();
        }
        // Filled by GetHeaderInsertPos with the x of the drop marker in client coordinates, which
        // is an edge of the cell under the pointer.
        int marker = 0;
        EXPECT_EQ(h.grid.GetHeaderInsertPos(c.dragged, h.HeaderPoint(c.over, c.dx), marker), c.position) << c.name;
        CRect cell;
        h.grid.GetColumnRect(c.over, cell);
        EXPECT_EQ(marker, c.rightEdge ? cell.right : cell.left) << c.name;
    }
}

TEST(GridHeaderDrag, UnderTheThresholdNoWindowThenTheWindowFollowsAndTheMarkerShows)
{
    Header h;
    h.Press(h.HeaderPoint(0));
    // Three pixels is still a click in the making: no drag window exists and the cursor stays the
    // arrow.
    h.MoveTo(h.HeaderPoint(0, 3));
    EXPECT_EQ(h.grid.m_pHeaderDragWnd, nullptr);
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_ARROW));
    h.MoveTo(h.HeaderPoint(1));
    ASSERT_NE(h.grid.m_pHeaderDragWnd, nullptr);
    h.MoveTo(h.HeaderPoint(1, 20));
    CRect window;
    h.grid.m_pHeaderDragWnd->GetWindowRect(window);
    // Window rectangles are in screen coordinates, so the pointer is converted before comparing.
    // One pixel of slack in x allows for halving an odd width; the bottom edge must match exactly.
    const CPoint pointer = h.Screen(h.HeaderPoint(1, 20));
    EXPECT_NEAR(window.CenterPoint().x, pointer.x, 1);
    EXPECT_EQ(window.bottom, pointer.y + 6);
    ASSERT_NE(h.grid.m_pHeaderDropWnd, nullptr);
    EXPECT_TRUE(h.grid.m_pHeaderDropWnd->IsWindowVisible());
    CRect marker;
    h.grid.m_pHeaderDropWnd->GetWindowRect(marker);
    CRect cell;
    h.grid.GetColumnRect(1, cell);
    // Column 0 dragged over column 1 would be inserted after it, so the marker is centred on that
    // cell's right edge, here taken to screen coordinates.
    h.grid.ClientToScreen(cell);
    EXPECT_NEAR(marker.CenterPoint().x, cell.right, 1);
    EXPECT_EQ(marker.Width(), 9);
    // Away from the header and the box: the remove-column cursor.
    h.MoveTo(CPoint(150, 150));
    EXPECT_EQ(::GetCursor(), CKTGridCtrl::GetRemoveColumnCursor());
    // Bit 0x2 is taken away in the middle of the drag. The next move goes to a different point so
    // that the grid gets a real mouse move and chooses its cursor again.
    h.grid.m_dwHeaderFlags &= ~0x2u;
    h.MoveTo(CPoint(150, 160));
    EXPECT_EQ(::GetCursor(), CKTGridCtrl::GetNoDropCursor()) << "hiding not allowed";
    h.Release(h.HeaderPoint(0));
    EXPECT_EQ(h.grid.m_pHeaderDragWnd, nullptr);
    EXPECT_EQ(h.grid.m_pHeaderDropWnd, nullptr);
}

// Refuses every move of a column.
class FixedOrderGrid : public FlagGrid {
public:
    BOOL CanMoveColumn(int /*newPosition*/, int /*oldPosition*/) const override { return FALSE; }
};

TEST(GridHeaderDrag, TheCursorTable)
{
    struct Case {
        const char* name;
        BOOL refuseMoves;
        BOOL groupByBox;
        BOOL chooser;
        int to;  // 0 another header cell, 1 the group-by box, 2 the chooser
        const char* cursor;
    };
    const Case cases[] = {
        {"a valid place in the header: the arrow", FALSE, FALSE, FALSE, 0, "arrow"},
        {"a move the grid refuses: no drop", TRUE, FALSE, FALSE, 0, "no drop"},
        {"the group-by box while the chooser is hidden: no drop", FALSE, TRUE, FALSE, 1, "no drop"},
        {"the group-by box with the chooser shown: the arrow", FALSE, TRUE, TRUE, 1, "arrow"},
        {"over the chooser: the arrow", FALSE, FALSE, TRUE, 2, "arrow"},
    };
    for (const Case& c : cases) {
        // Generic because the two headers it is run with are separate instances of HeaderOf with
        // no common type.
        auto run = [&](auto& h) {
            // The box takes room above the header, so the layout is redone before any header point
            // or the box height is read.
            h.grid.m_bGroupByBox = c.groupByBox;
            h.grid.AdjustLayout();
            if (c.chooser) {
                // In screen coordinates, and set before the chooser is shown, because that is
                // where it will appear.
                h.grid.m_rectColumnChooser = CRect(200, 150, 300, 230);
                h.grid.ShowColumnChooser(TRUE);
            }
            h.Press(h.HeaderPoint(0));
            // A first step inside the column's own cell gets the drag going before the pointer
            // jumps to the target.
            h.MoveTo(h.HeaderPoint(0, 20));
            CPoint to = h.HeaderPoint(1, 20);
            if (c.to == 1) to = CPoint(60, h.grid.m_nGroupByBoxHeight / 2 + 3);
            if (c.to == 2) {
                CRect chooser;
                h.grid.GetColumnChooser()->GetWindowRect(chooser);
                to = chooser.CenterPoint();
                // MoveTo expects a client point of the grid and converts it back to the screen
                // itself.
                h.grid.ScreenToClient(&to);
            }
            h.MoveTo(to);
            // Read while the button is still down, because the cursor belongs to the running drag.
            const HCURSOR cursor = ::GetCursor();
            const char* seen = cursor == ::LoadCursor(nullptr, IDC_ARROW)           ? "arrow"
                               : cursor == CKTGridCtrl::GetNoDropCursor()          ? "no drop"
                               : cursor == CKTGridCtrl::GetRemoveColumnCursor()    ? "remove"
                                                                                   : "other";
            EXPECT_STREQ(seen, c.cursor) << c.name;
            // The drag is ended by a direct call before the button comes up. No drop is checked in
            // this test, just the cursor.
            h.grid.EndHeaderDrag(nullptr, FALSE);
            h.Release(to);
        };
        if (c.refuseMoves) {
            HeaderOf<FixedOrderGrid> h;
            run(h);
        } else {
            Header h;
            run(h);
        }
    }
}

TEST(GridHeaderDrag, TheDropWindowIsNinePixelsWideAt96DpiAnd14At144)
{
    // The width grows with the dpi and is rounded: 9 * 144 / 96 is 13.5, giving 14. The height is
    // the 20 passed to Create plus one arrow width above and one below: 38 at 96 dpi and 48 at
    // 144.
    for (auto [dpi, width] : {std::pair{96, 9}, std::pair{144, 14}}) {
        EXPECT_EQ(CKTHeaderItemDropWnd::ArrowWidth(dpi), width);
        auto* marker = new CKTHeaderItemDropWnd;
        ASSERT_TRUE(marker->Create(20, dpi));
        CRect rect;
        marker->GetWindowRect(rect);
        EXPECT_EQ(rect.Width(), width);
        EXPECT_EQ(rect.Height(), 20 + 2 * width);
        marker->DestroyWindow();
    }
}

TEST(GridHeaderDrag, TheDrops)
{
    struct Case {
        const char* name;
        int from;
        int toColumn;
        int dx;
        BOOL outside;
        DWORD flags;
        std::vector<int> order;
    };
    // 0xFFFFFFFD is all flags but 0x2, the one that allows hiding by a drop. In the first row
    // column 0 is inserted at position 3, counted with itself still in place, which gives {1, 2,
    // 0}.
    const Case cases[] = {
        {"moved right", 0, 2, 0, FALSE, 0xFFFFFFFF, {1, 2, 0}},
        {"moved left", 2, 0, 0, FALSE, 0xFFFFFFFF, {2, 0, 1}},
        {"dropped outside with 0x2: hidden", 1, -1, 0, TRUE, 0xFFFFFFFF, {0, 2}},
        {"dropped outside without 0x2: kept", 1, -1, 0, TRUE, 0xFFFFFFFD, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        Header h;
        h.grid.m_dwHeaderFlags = c.flags;
        // The outside rows have -1 as their column, and the conditional keeps HeaderPoint from
        // being called with it. The outside point lies over the rows, still within the grid
        // window.
        const CPoint to = c.outside ? CPoint(150, 150) : h.HeaderPoint(c.toColumn, c.dx);
        h.Drag(h.HeaderPoint(c.from), to);
        EXPECT_EQ(h.Order(), c.order) << c.name;
    }
}

TEST(GridHeaderDrag, ADropWhileTheHeaderScrollsAtItsEdgeIsRefused)
{
    Header h;
    h.Press(h.HeaderPoint(0));
    h.MoveTo(h.HeaderPoint(1));
    // Two pixels inside the right end of the list, at header height, so the pointer is over column
    // 2 and in the edge zone at once. A normal drop there would give {1, 2, 0}; the unchanged
    // order shows the refusal.
    const CPoint edge(h.grid.m_rectList.right - 2, h.HeaderPoint(2).y);
    h.MoveTo(edge);
    EXPECT_TRUE(h.grid.m_bHeaderDragAtEdge);
    EXPECT_EQ(::GetCursor(), CKTGridCtrl::GetNoDropCursor()) << "forbidden: no drop";
    h.Release(edge);
    EXPECT_EQ(h.Order(), (std::vector<int>{0, 1, 2}));
}

TEST(GridHeaderScripts, ClicksSortUpThenDownAndWithMultipleSortingTheThirdUnsorts)
{
    for (const BOOL multiple : {FALSE, TRUE}) {
        Header h;
        h.grid.EnableMultipleSort(multiple);
        std::vector<int> states;
        for (int click = 0; click < 3; ++click) {
            HeadlessDesktop::AdvanceTime(1000);  // apart: no double click
            h.Press(h.HeaderPoint(0));
            h.Release(h.HeaderPoint(0));
            states.push_back(h.grid.GetColumnsInfo().GetSortState(0));
        }
        // 1 is ascending, -1 descending and 0 unsorted. Without multiple sorting the third click
        // goes back to ascending instead of removing the sort.
        EXPECT_EQ(states, (multiple ? std::vector<int>{1, -1, 0} : std::vector<int>{1, -1, 1})) << multiple;
    }
    Header h;
    for (int click = 0; click < 2; ++click) {
        HeadlessDesktop::AdvanceTime(1000);
        h.Press(h.HeaderPoint(0));
        h.Release(h.HeaderPoint(0));
    }
    EXPECT_EQ(DisplayData(h.grid), (std::vector<long>{5, 4, 3, 2, 1, 0})) << "descending";
}

TEST(GridHeaderScripts, AHeaderDroppedOnTheGroupByBoxGroupsAndDraggedBackUngroups)
{
    Header h;
    h.grid.m_bGroupByBox = TRUE;
    h.grid.AdjustLayout();
    ASSERT_GT(h.grid.m_nGroupByBoxHeight, 0);
    // The box height is known only after AdjustLayout, so the point is worked out here and not
    // earlier.
    const CPoint box(60, h.grid.m_nGroupByBoxHeight / 2 + 3);
    h.Drag(h.HeaderPoint(0), box);
    EXPECT_TRUE(h.grid.GetColumnsInfo().IsColumnGrouped(0));
    const std::vector<long> grouped = DisplayData(h.grid);
    // DisplayData gives -1 for a generated group row. The six rows have six different values in
    // column 0, hence six groups.
    EXPECT_EQ(std::count(grouped.begin(), grouped.end(), -1), 6) << "one generated group row per value";
    CRect item;
    {
        // The item's rectangle is measured with the font selected in the DC, so the grid's default
        // font must be in place. The old font goes back before the DC is released at the end of
        // the block.
        CClientDC dc(&h.grid);
        const HFONT old = h.grid.SelectDefaultFont(&dc);
        h.grid.GetGroupByBoxItemRect(0, item, &dc);
        ::SelectObject(dc.GetSafeHdc(), old);
    }
    h.Drag(item.CenterPoint(), h.HeaderPoint(1));
    EXPECT_FALSE(h.grid.GetColumnsInfo().IsColumnGrouped(0));
    const std::vector<long> plain = DisplayData(h.grid);
    EXPECT_EQ(std::count(plain.begin(), plain.end(), -1), 0);
}

// ---- the column chooser ----

TEST(GridColumnChooser, SizedForFiveToTenLines)
{
    // The number of columns is held between 5 and 10: 3 is raised to 5, 8 stays and 20 is cut to
    // 10.
    for (auto [columns, lines] : {std::pair{3, 5}, std::pair{8, 8}, std::pair{20, 10}})
        EXPECT_EQ(CKTGridColumnChooser::LinesFor(columns), lines) << columns;
    Header h;
    h.grid.ShowColumnChooser(TRUE);
    CKTGridColumnChooser* chooser = h.grid.GetColumnChooser();
    ASSERT_NE(chooser, nullptr);
    CRect window;
    chooser->GetWindowRect(window);
    // Three columns give the minimum of five lines; the other 20 pixels are the window's height
    // beyond those lines.
    EXPECT_EQ(window.Height(), chooser->GetList().GetLineHeight() * 5 + 20);
}

TEST(GridColumnChooser, AChooserStoredAsShownComesBackWithTheNextPictureThemedAsStored)
{
    Header h;
    ASSERT_EQ(h.grid.GetColumnChooser(), nullptr);
    // Sets the stored state directly, as if it had been loaded, without calling ShowColumnChooser.
    // No window exists until the grid paints.
    h.grid.m_bColumnChooserVisible = TRUE;
    h.grid.m_bColumnChooserThemed = TRUE;
    // RDW_UPDATENOW paints before the call returns, so the chooser can be checked at once without
    // pumping.
    h.grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    CKTGridColumnChooser* chooser = h.grid.GetColumnChooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(chooser->IsWindowVisible());
    EXPECT_TRUE(chooser->IsThemed());
    h.grid.ShowColumnChooser(FALSE);
    // A second paint must not bring the chooser back once it has been hidden. The hidden window
    // still exists, so the pointer stays usable.
    h.grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_FALSE(chooser->IsWindowVisible()) << "a hidden chooser stays hidden";
}

TEST(GridColumnChooser, ItsListFollowsEveryHideAndShowAndItShowsTheEmptyText)
{
    Header h;
    h.grid.ShowColumnChooser(TRUE);
    CKTGridColumnChooser* chooser = h.grid.GetColumnChooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(chooser->IsEmpty());
    EXPECT_FALSE(chooser->GetList().IsWindowVisible());
    EXPECT_EQ(std::string(chooser->GetEmptyText().GetString()), "(no fields available)");
    // Dragged onto the chooser: hidden and listed.
    CRect frame;
    chooser->GetWindowRect(frame);
    CPoint onChooser = frame.CenterPoint();
    h.grid.ScreenToClient(&onChooser);
    h.Drag(h.HeaderPoint(1), onChooser);
    EXPECT_FALSE(h.grid.GetColumnsInfo().GetColumnVisible(1));
    ASSERT_EQ(chooser->GetList().GetCount(), 1);
    // Each entry carries its column index as item data, which ties the list line to the column
    // that a drag from it brings back.
    EXPECT_EQ(chooser->GetList().GetItemData(0), 1u);
    EXPECT_FALSE(chooser->IsEmpty());
    // Dragged from the chooser back onto the header: shown and gone from the list.
    CRect entry;
    chooser->GetList().GetItemRect(0, entry);
    // GetItemRect answers in the list's client coordinates, while Drag expects the grid's, so the
    // rectangle is mapped between the two windows.
    chooser->GetList().MapWindowPoints(&h.grid, entry);
    // The drop point is in the left half of column 0. Column 1 is hidden, so the half decides and
    // it goes in before column 0, giving {1, 0, 2}.
    h.Drag(entry.CenterPoint(), h.HeaderPoint(0, -20));
    EXPECT_TRUE(h.grid.GetColumnsInfo().GetColumnVisible(1));
    EXPECT_EQ(chooser->GetList().GetCount(), 0);
    EXPECT_EQ(h.Order(), (std::vector<int>{1, 0, 2}));
}

TEST(GridColumnChooser, HideNotifiesKeepsThePlaceAndAPressBelowTheEntriesStartsNoDrag)
{
    Header h;
    // Hiding column 2 first gives the list exactly one entry, so there is an empty area under it
    // to press on later.
    h.grid.GetColumnsInfo().SetColumnVisible(2, FALSE);
    h.grid.AdjustLayout();
    h.grid.ShowColumnChooser(TRUE);
    CKTGridColumnChooser* chooser = h.grid.GetColumnChooser();
    ASSERT_NE(chooser, nullptr);
    // SWP_NOSIZE makes the two zeros for the size ignored. The move alone must update the
    // remembered rectangle, with no hide in between.
    chooser->SetWindowPos(nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const CRect remembered = h.grid.m_rectColumnChooser;
    EXPECT_EQ(remembered.TopLeft(), CPoint(40, 30));
    // Closing hides the window and does not destroy it: showing it again below yields the same
    // object at the same place.
    chooser->SendMessage(WM_CLOSE);
    PumpUntilIdle();
    EXPECT_FALSE(chooser->IsWindowVisible());
    EXPECT_FALSE(h.grid.m_bColumnChooserVisible);
    EXPECT_EQ(h.spy.Count("parent", VIVI_GRID_ON_HIDE_COLUMNCHOOSER), 1);
    h.grid.ShowColumnChooser(TRUE);
    EXPECT_EQ(h.grid.GetColumnChooser(), chooser);
    CRect again;
    chooser->GetWindowRect(again);
    EXPECT_EQ(again.TopLeft(), remembered.TopLeft());
    // A press under the last entry.
    CRect entry;
    chooser->GetList().GetItemRect(0, entry);
    CPoint below(entry.CenterPoint().x, entry.bottom + 5);
    chooser->GetList().ClientToScreen(&below);
    // The point is already in screen coordinates, so the input is injected directly; Press would
    // convert it a second time, as a client point of the grid.
    input::InjectMouseMove(below);
    input::InjectMouseButton(input::MouseButton::Left, true);
    PumpUntilIdle();
    EXPECT_EQ(h.grid.m_nDraggedColumn, -1);
    input::InjectMouseButton(input::MouseButton::Left, false);
    PumpUntilIdle();
}

TEST(GridColumnChooser, AChooserPlacedOffTheWorkAreaIsMovedBackInside)
{
    Header h;
    // A stored place in screen coordinates, reaching to 400, 300. The shown window is then
    // compared with the work area itself, so the test does not depend on a fixed desktop size in
    // its checks.
    h.grid.m_rectColumnChooser = CRect(300, 200, 400, 300);
    h.grid.ShowColumnChooser(TRUE);
    CRect window;
    h.grid.GetColumnChooser()->GetWindowRect(window);
    CRect area;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    EXPECT_LE(window.right, area.right);
    EXPECT_LE(window.bottom, area.bottom);
    EXPECT_GE(window.left, area.left);
}

}  // namespace grid_header_drag
