// The keyboard table typed on a small tree: a caption row, a collapsed
// group with children and a disabled row among plain rows; moves, wraps,
// selection growth, the modes and the keys that expand and edit.
#include <gtest/gtest.h>

#include "GridEditFixture.h"
#include "platform/user/Inject.h"

using namespace gridtest;
namespace script = marlevo::testkit;

namespace {

// Display rows: 0 plain, 1 caption, 2 plain, 3 plain (disabled), 4 plain,
// 5 plain, 6 group (collapsed) holding two hidden children 7 and 8.
struct KeyTree : EditingGrid<> {
    // The base starts with no rows, and rows are appended in display order, so the number given to
    // plain() equals the row's position. The caption takes position 1 and the group 6, which is
    // why those numbers are skipped.
    KeyTree() : EditingGrid<>(0)
    {
        auto plain = [this](int n) {
            CKTGridRow* row = NewRow(grid, static_cast<DWORD_PTR>(n));
            Value number, text;
            MakeI4(number, n);
            MakeText(text, ("r" + std::to_string(n)).c_str());
            SetCell(row, 0, number);
            SetCell(row, 1, text);
            SetCell(row, 2, number);
            return row;
        };
        grid.AppendRow(plain(0), FALSE);
        grid.AppendRow(grid.CreateCaptionRow("Caption"), FALSE);
        for (int n : {2, 3, 4, 5}) grid.AppendRow(plain(n), FALSE);
        group = grid.CreateGroupRow("Group");
        grid.AppendRow(group, FALSE);
        // The children are added to the group once it is in the grid, and take positions 7 and 8
        // even though collapsing hides them.
        group->AppendSubRow(plain(7), FALSE);
        group->AppendSubRow(plain(8), FALSE);
        grid.AdjustLayout();
        // The group is collapsed after a first layout has placed the rows; the second layout below
        // then takes in the collapse and the disabled row. End has to land on 6 instead of 8
        // because of this.
        grid.ExpandRow(group, FALSE);
        grid.GetRowById(3)->Enable(FALSE);
        grid.AdjustLayout();
    }
    CKTGridRow* group = nullptr;
};

}  // namespace

TEST(GridKeyboard, ArrowsHomeEndAndPagesOnTheTree)
{
    // Item IDs are row first, then column, the reverse of CKTGridRange. The whole tree fits in one
    // page, so Page Down from row 0 goes straight to 6, the last shown row. A disabled row can
    // still become current; a caption cannot.
    struct Case {
        const char* what;
        CKTGridItemID from;
        BYTE key;
        UINT modifiers;
        CKTGridItemID to;
    } cases[] = {
        {"Up skips the caption", {2, 1}, VK_UP, 0, {0, 1}},
        {"Down skips the caption", {0, 1}, VK_DOWN, 0, {2, 1}},
        {"Down onto the disabled row", {2, 1}, VK_DOWN, 0, {3, 1}},
        {"Down on the last shown row", {6, 0}, VK_DOWN, 0, {6, 0}},
        {"Up on the first row", {0, 2}, VK_UP, 0, {0, 2}},
        {"End past the hidden children", {0, 1}, VK_END, 0, {6, 1}},
        {"Home", {5, 2}, VK_HOME, 0, {0, 2}},
        {"Right", {2, 0}, VK_RIGHT, 0, {2, 1}},
        {"Left", {2, 2}, VK_LEFT, 0, {2, 1}},
        {"Ctrl+Right stays", {2, 0}, VK_RIGHT, script::kChordControl, {2, 0}},
        {"Page Down", {0, 1}, VK_NEXT, 0, {6, 1}},
        {"Page Up", {6, 1}, VK_PRIOR, 0, {0, 1}},
        {"Tab", {2, 1}, VK_TAB, 0, {2, 2}},
        {"Tab wraps to the next row", {2, 2}, VK_TAB, 0, {3, 0}},
        {"Shift+Tab wraps to the previous row", {2, 0}, VK_TAB, script::kChordShift, {0, 2}},
    };
    for (const Case& c : cases) {
        // Each case gets its own tree, so no scroll offset, selection or expanded group carries
        // over from the case before.
        KeyTree t;
        t.Current(c.from.m_nRow, c.from.m_nColumn);
        t.Key(c.key, c.modifiers);
        EXPECT_EQ(t.Active(), c.to) << c.what;
    }
}

TEST(GridKeyboard, UpOnTheFirstRowScrollsToTheTop)
{
    EditingGrid<> e(30);
    // The position is a pixel offset. The current item is already in the first row and cannot
    // move, so the return to 0 must come from the key's own scrolling.
    e.grid.OnVScroll(SB_THUMBPOSITION, 100, nullptr);
    e.Current(0, 0);
    e.Key(VK_UP);
    EXPECT_EQ(e.grid.m_nVertScrollOffset, 0);
    EXPECT_EQ(e.Active(), CKTGridItemID(0, 0));
}

TEST(GridKeyboard, TabStopsAtTheLastCell)
{
    EditingGrid<> e(3);
    // Three rows of three columns make (2, 2) the last cell, with no next row to wrap to. Tab must
    // still leave neither ignore flag set on this early way out.
    e.Current(2, 2);
    e.Key(VK_TAB);
    EXPECT_EQ(e.Active(), CKTGridItemID(2, 2));
    EXPECT_FALSE(e.grid.m_bIgnoreShift || e.grid.m_bIgnoreCtrl);
}

TEST(GridKeyboard, PagesDoNothingWithoutARowHeight)
{
    KeyTree t;
    t.Current(0, 1);
    // A page is a number of rows, and a height of 0 gives nothing to count with. With a normal
    // height, Page Down from here would reach row 6.
    t.grid.m_nRowHeight = 0;
    t.Key(VK_NEXT);
    t.Key(VK_PRIOR);
    EXPECT_EQ(t.Active(), CKTGridItemID(0, 1));
}

TEST(GridKeyboard, ShiftDownThreeTimesGrowsTheSelectionTheCurrentItemStays)
{
    EditingGrid<> e(8);
    e.Current(2, 1);
    // Three steps down from row 2 reach row 5. The result must be one range, column 1 from row 2
    // to row 5, and not a new selection per key press.
    for (int i = 0; i < 3; ++i) e.Key(VK_DOWN, script::kChordShift);
    EXPECT_EQ(e.Active(), CKTGridItemID(2, 1));
    ASSERT_EQ(e.grid.GetSelectionCount(), 1);
    EXPECT_EQ(*e.grid.GetSelection(0), CKTGridRange(1, 2, 1, 5));
}

TEST(GridKeyboard, SingleSelectionMovesWithShiftAndIgnoresCtrlA)
{
    EditingGrid<> e(8);
    e.grid.m_bSingleSel = TRUE;
    e.Current(2, 1);
    e.Key(VK_DOWN, script::kChordShift);
    EXPECT_EQ(e.Active(), CKTGridItemID(3, 1));
    EXPECT_EQ(e.grid.GetSelectionCount(), 1);
    e.Key('A', script::kChordControl);
    EXPECT_FALSE(e.grid.IsAllSelected());
    // Repeating the chord with the mode off proves that Ctrl+A does reach the grid, so the refusal
    // above comes from the single-selection mode.
    e.grid.m_bSingleSel = FALSE;
    e.Key('A', script::kChordControl);
    EXPECT_TRUE(e.grid.IsAllSelected());
}

TEST(GridKeyboard, WholeRowModeLeftAndRightMoveBetweenRows)
{
    EditingGrid<> e(6);
    e.grid.m_bWholeRowSel = TRUE;
    e.Current(2, 1);
    // From row 2, Left goes to row 1 and two Rights go to row 3. The column is left unchecked, as
    // whole rows are selected.
    e.Key(VK_LEFT);
    EXPECT_EQ(e.Active().m_nRow, 1);
    e.Key(VK_RIGHT);
    e.Key(VK_RIGHT);
    EXPECT_EQ(e.Active().m_nRow, 3);
}

TEST(GridKeyboard, EnterPlusAndMinusOnAGroupRow)
{
    KeyTree t;
    t.Current(6, 0);
    t.Key(VK_RETURN);
    EXPECT_TRUE(t.group->IsExpanded());
    t.Key(VK_ADD);
    EXPECT_TRUE(t.group->IsExpanded()) << "+ only expands";
    t.Key(VK_SUBTRACT);
    EXPECT_FALSE(t.group->IsExpanded());
    t.Key(VK_SUBTRACT);
    EXPECT_FALSE(t.group->IsExpanded()) << "- only collapses";
    // On a group row Right and Left expand and collapse, where on a plain row they move one
    // column.
    t.Key(VK_RIGHT);
    EXPECT_TRUE(t.group->IsExpanded());
    t.Key(VK_LEFT);
    EXPECT_FALSE(t.group->IsExpanded());
}

TEST(GridKeyboard, F2EditsF4OpensTheListAltDownToo)
{
    EditingGrid<> e;
    e.Current(1, 1);
    e.Key(VK_F2);
    ASSERT_NE(e.Editor(), nullptr);
    EXPECT_EQ(e.notes.front().reason, 0x400);
    // The edit must be over before the next part opens an editor on another cell.
    e.Key(VK_ESCAPE);
    CKTGridItem* item = e.Item(2, 1);
    item->SetFlags(item->GetFlags() | CKTGridItem::kFlagList);
    item->AddOption("t2");
    item->AddOption("other");
    // Chord 0 stands for plain F4 and the other round for Alt+Down; both must open the combo with
    // its list already dropped.
    for (const UINT chord : {0u, static_cast<UINT>(script::kChordAlt)}) {
        e.Current(2, 1);
        e.Key(chord == 0 ? VK_F4 : VK_DOWN, chord);
        ASSERT_NE(item->GetInPlaceCombo(), nullptr) << chord;
        EXPECT_TRUE(item->IsDroppedDown()) << chord;
        // The first Escape closes the dropped list, the second ends the edit, so the next round
        // starts without an editor.
        e.Key(VK_ESCAPE);
        e.Key(VK_ESCAPE);
    }
}

TEST(GridKeyboard, F4OnAnItemThatCannotBeEditedIsSwallowed)
{
    EditingGrid<> e;
    e.Item(1, 1)->AllowEdit(FALSE);
    e.Current(1, 1);
    e.Key(VK_F4);
    EXPECT_EQ(e.Editor(), nullptr);
    EXPECT_EQ(e.Active(), CKTGridItemID(1, 1));
}


namespace {

// Thirty plain rows with a caption row at 10.
struct CaptionAtTen : EditingGrid<> {
    CaptionAtTen() : EditingGrid<>(0)
    {
        for (int n = 0; n < 30; ++n) {
            // The caption uses up number 10, so the rows after it still hold the number of their
            // own position.
            if (n == 10) {
                grid.AppendRow(grid.CreateCaptionRow("Caption"), FALSE);
                continue;
            }
            CKTGridRow* row = NewRow(grid, static_cast<DWORD_PTR>(n));
            Value number;
            MakeI4(number, n);
            for (int column = 0; column < 3; ++column) SetCell(row, column, number);
            grid.AppendRow(row, FALSE);
        }
        grid.AdjustLayout();
    }
};

}  // namespace

TEST(GridKeyboard, UpAndDownPastACaptionAtTheEdgeOfTheViewScrollOneLine)
{
    struct Case {
        const char* what;
        BYTE key;
        int from, to;
        bool captionAtTop;
        bool captionHidden;  // just beyond the edge of the view rather than at it
    } cases[] = {
        {"Up over the caption at the top", VK_UP, 11, 9, true, false},
        {"Down over the caption at the bottom", VK_DOWN, 9, 11, false, false},
        {"Up over the caption just above the view", VK_UP, 11, 9, true, true},
        {"Down over the caption just below the view", VK_DOWN, 9, 11, false, true},
    };
    for (const Case& c : cases) {
        CaptionAtTen t;
        // Rows are 20 pixels high. Offset 200 puts the caption's top edge at the top of the view;
        // its bottom edge lies at 220, so 220 less the list height puts it at the bottom.
        const int shown = c.captionAtTop ? 10 * 20 : 11 * 20 - t.grid.m_rectList.Height();
        // One more row of 20 pixels pushes the caption just out of view: at offset 220 row 11
        // comes first, and at the other end row 9 comes last.
        const int offset = c.captionHidden ? shown + (c.captionAtTop ? 20 : -20) : shown;
        ASSERT_GT(offset, 0) << c.what;
        t.grid.OnVScroll(SB_THUMBPOSITION, static_cast<UINT>(offset), nullptr);
        // The scroll must be taken exactly; a clamped offset would put the caption elsewhere and
        // the case would no longer test the edge.
        ASSERT_EQ(t.grid.m_nVertScrollOffset, offset) << c.what;
        t.Current(c.from, 0);
        t.Key(c.key);
        EXPECT_EQ(t.Active(), CKTGridItemID(c.to, 0)) << c.what;
        // The target must be wholly in view, not just current. Row 9 begins at 180, so from offset
        // 220 the view has to go back 40 pixels, past the caption as well.
        const CRect row = t.grid.GetRowById(c.to)->GetRect();
        EXPECT_TRUE(row.top >= t.grid.m_rectList.top && row.bottom <= t.grid.m_rectList.bottom) << c.what;
    }
}

TEST(GridKeyboard, ShiftAndCtrlEnterInAnEditorReachTheEditor)
{
    for (const UINT chord : {static_cast<UINT>(script::kChordShift), static_cast<UINT>(script::kChordControl)}) {
        for (const BOOL standardKeys : {TRUE, FALSE}) {
            EditingGrid<> e;
            e.grid.GetRowById(1)->SetStandardEditKeys(standardKeys);
            e.Current(1, 1);
            e.Key(VK_F2);
            CKTGridRow* row = e.grid.GetRowById(1);
            ASSERT_NE(e.Editor(), nullptr);
            // The message is built by hand and given straight to the grid's handler, because its
            // return value is what counts: FALSE leaves the key to the editor.
            MSG message{};
            message.hwnd = e.Editor()->GetSafeHwnd();
            message.message = WM_KEYDOWN;
            message.wParam = VK_RETURN;
            // A key message does not carry the state of Shift or Ctrl, so the key is injected as
            // held down and pumped through before the handler runs.
            marlevo::user::InjectKey(chord == script::kChordShift ? VK_SHIFT : VK_CONTROL, true);
            e.Pump();
            EXPECT_FALSE(e.grid.OnEditKeyDown(row, &message)) << chord << " " << standardKeys;
            // The key is released again, or it would still count as held in the next round.
            marlevo::user::InjectKey(chord == script::kChordShift ? VK_SHIFT : VK_CONTROL, false);
            e.Pump();
            EXPECT_NE(e.Editor(), nullptr) << "editing goes on";
        }
    }
}
