// In-place editing driven as a user drives it: the editors an item opens,
// the refusals, typed text committed with Enter or refused, cancelling,
// double clicks cycling options, scrolling into view and the option
// setters; the owner's notifications in order.
#include <gtest/gtest.h>

#include "GridEditFixture.h"
#include "toolkit/controls/KTComboBox.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/controls/KTMaskEdit.h"
#include "toolkit/controls/KTSpinButtonCtrl.h"
#include "toolkit/grid/KTGridDateTimeItem.h"
#include "toolkit/grid/KTGridMergedCells.h"

using namespace gridtest;
namespace script = marlevo::testkit;

namespace {

using Edit = EditingGrid<>;

// Makes the cell current, records the reason and only then opens the edit, since the owner's begin
// record carries that reason. 0x400 is what F2 gives and 0x20000 a typed character. No click point
// is passed.
BOOL StartEdit(Edit& e, int row, int column, DWORD reason = 0x400)
{
    e.Current(row, column);
    e.grid.SetBeginEditReason(reason, FALSE, FALSE);
    return e.grid.EditItem(e.grid.GetCurrentRow(), nullptr);
}

}  // namespace

// For each case the answer of EditItem, the presence of an editor window and the row's edit mode
// must agree, so a refusal that leaves half an edit behind fails too.
TEST(GridEdit, OnEditRefusals)
{
    struct Case {
        const char* what;
        std::function<void(CKTGridItem*)> pose;
        DWORD reason;
        BOOL opens;
    } cases[] = {
        {"editing not allowed", [](CKTGridItem* item) { item->AllowEdit(FALSE); }, 0x400, FALSE},
        {"read-only text typed into, no list", [](CKTGridItem* item) { item->SetReadOnlyText(TRUE); }, 0x20000, FALSE},
        {"read-only text by F2: a read-only editor", [](CKTGridItem* item) { item->SetReadOnlyText(TRUE); }, 0x400, TRUE},
        {"read-only text with a list", [](CKTGridItem* item) {
             // This is the same text and the same reason as the refused case above; a single
             // option is enough to turn the refusal into an open editor.
             item->SetReadOnlyText(TRUE);
             item->AddOption("x");
         }, 0x20000, TRUE},
        {"a date-time cell opens its date-time control", nullptr, 0x400, TRUE},
    };
    for (const Case& c : cases) {
        // A new grid for each case, so neither an open edit nor a changed cell reaches the next
        // one.
        Edit e;
        // A null pose marks the case that swaps the whole item. A pose receives just the item and
        // could not replace it in its row.
        if (c.pose == nullptr) {
            auto* date = new CKTGridDateTimeItem(45000.5);
            e.grid.GetRowById(1)->ReplaceItem(1, date);
        } else {
            c.pose(e.Item(1, 1));
        }
        EXPECT_EQ(StartEdit(e, 1, 1, c.reason), c.opens) << c.what;
        EXPECT_EQ(e.Editor() != nullptr, c.opens) << c.what;
        EXPECT_EQ(e.grid.IsRowInEditMode(e.grid.GetRowById(1)), c.opens) << c.what;
    }
}

// pose changes the text cell at (1, 1) before the edit starts, and check looks at the editor once
// it is open.
TEST(GridEdit, EditorKinds)
{
    struct Case {
        const char* what;
        std::function<void(CKTGridItem*)> pose;
        std::function<void(Edit&, CKTGridItem*)> check;
    } cases[] = {
        {"plain", nullptr, [](Edit& e, CKTGridItem*) {
             ASSERT_NE(dynamic_cast<CKTEdit*>(e.Editor()), nullptr);
             // Rules out the mask editor, which the last case expects instead.
             EXPECT_EQ(dynamic_cast<CKTMaskEdit*>(e.Editor()), nullptr);
             EXPECT_EQ(e.Editor()->GetStyle() & ES_READONLY, 0u);
             EXPECT_EQ(e.EditorText(), "t1");
             EXPECT_EQ(CWnd::GetFocus(), e.Editor());
         }},
        {"read-only", [](CKTGridItem* item) { item->SetReadOnlyText(TRUE); },
         [](Edit& e, CKTGridItem*) { EXPECT_NE(e.Editor()->GetStyle() & ES_READONLY, 0u); }},
        {"list", [](CKTGridItem* item) {
             // The second option carries the number 7, which check looks for in the combo's item
             // data at index 1, counted from zero.
             item->SetFlags(item->GetFlags() | CKTGridItem::kFlagList);
             item->AddOption("t1");
             item->AddOption("t2", 7);
         },
         [](Edit& e, CKTGridItem* item) {
             CWnd* combo = item->GetInPlaceCombo();
             ASSERT_NE(combo, nullptr);
             EXPECT_EQ(combo->GetDlgCtrlID(), 32766);
             EXPECT_EQ(combo->SendMessage(CB_GETCOUNT), 2);
             EXPECT_EQ(combo->SendMessage(CB_GETITEMDATA, 1), 7);
             EXPECT_FALSE(combo->IsWindowVisible()) << "the list shows only when dropped down";
             (void)e;
         }},
        {"spin with a range", [](CKTGridItem* item) { item->SetSpinRange(-5, 50); },
         [](Edit&, CKTGridItem* item) {
             CWnd* spin = item->GetInPlaceSpin();
             ASSERT_NE(dynamic_cast<CKTSpinButtonCtrl*>(spin), nullptr);
             int low = 0, high = 0;
             spin->SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
             EXPECT_EQ(low, -5);
             EXPECT_EQ(high, 50);
             // The spin control's buddy has to be the editor window, because that is the window
             // whose text it steps.
             EXPECT_EQ(spin->SendMessage(UDM_GETBUDDY), reinterpret_cast<LRESULT>(item->GetInPlaceWnd()->GetSafeHwnd()));
         }},
        {"spin without a range keeps the control's", [](CKTGridItem* item) { item->SetSpinRange(0, 0); },
         [](Edit&, CKTGridItem* item) {
             // Both start at 1, a value the check accepts for neither, so the test also fails if
             // the message writes nothing.
             int low = 1, high = 1;
             item->GetInPlaceSpin()->SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                                                 reinterpret_cast<LPARAM>(&high));
             // 100 down to 0 is the range a Windows up-down control has when none is set, so
             // SetSpinRange(0, 0) must not send a range at all.
             EXPECT_EQ(low, 100);
             EXPECT_EQ(high, 0);
         }},
        {"masked", [](CKTGridItem*) {},
         [](Edit& e, CKTGridItem*) { EXPECT_NE(dynamic_cast<CKTMaskEdit*>(e.Editor()), nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Edit e;
        // The mask is given to the constructor, so this case builds a new item and puts it in the
        // cell; its own pose does nothing.
        if (std::string(c.what) == "masked") {
            gridtest::Value v;
            MakeText(v, "12-34");
            auto* masked = new CKTGridItem(v, 0, "99-99", "__-__", nullptr);
            e.grid.GetRowById(1)->ReplaceItem(1, masked);
        } else if (c.pose) {
            c.pose(e.Item(1, 1));
        }
        ASSERT_TRUE(StartEdit(e, 1, 1));
        // The item is fetched again here because the masked case has put another one in the cell.
        c.check(e, e.Item(1, 1));
    }
}

// The value's type alone decides this editor: the item is built from a VT_BOOL and the test adds
// no option to it.
TEST(GridEdit, ABooleanCellEditsThroughAHiddenTrueFalseList)
{
    Edit e;
    gridtest::Value v;
    VariantSetShort(&v.v, VARIANT_TRUE, VT_BOOL);
    auto* item = new CKTGridItem(v);
    item->AllowEdit(TRUE);
    e.grid.GetRowById(1)->ReplaceItem(1, item);
    e.Current(1, 1);
    e.grid.SetBeginEditReason(0x8000, FALSE, FALSE);
    CPoint point = e.Center(1, 1);
    // Unlike StartEdit, this passes the point in the cell along with the reason, as a mouse click
    // would.
    ASSERT_TRUE(e.grid.EditItem(e.grid.GetCurrentRow(), &point));
    CWnd* combo = item->GetInPlaceCombo();
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->IsWindowVisible());
    EXPECT_EQ(combo->SendMessage(CB_GETCOUNT), 2);
    // Opening the edit put these two options into the item itself, so ending it has to take them
    // out again; otherwise they would pile up with each edit.
    EXPECT_EQ(item->GetOptionCount(), 2);
    ASSERT_TRUE(e.grid.EndEditItem(TRUE));
    EXPECT_EQ(item->GetOptionCount(), 0) << "the TRUE/FALSE options go with the editor";
}

TEST(GridEdit, TypedTextCommitsWithEnterAndTheOwnerHearsEachStepOnce)
{
    Edit e;
    e.Current(2, 1);
    // Cleared once the cell is current, so the list compared below holds the edit's records and
    // nothing from the move.
    e.notes.clear();
    e.Type("x");
    ASSERT_NE(e.Editor(), nullptr) << "a typed character starts editing";
    // The cell held "t2"; the first character replaces the old text and isn't added to it.
    EXPECT_EQ(e.EditorText(), "x");
    // These go to the editor that is already open, which is why "begin" appears just once below.
    e.Type("yz");
    e.Key(VK_RETURN);
    EXPECT_EQ(e.Editor(), nullptr);
    EXPECT_EQ(e.Text(2, 1), "xyz");
    // "change" has to fall between the other two: the value is stored before the end is told.
    EXPECT_EQ(e.NoteNames(), (std::vector<std::string>{"begin", "change", "end"}));
    EXPECT_EQ(e.notes[0].reason, 0x20000);
    EXPECT_EQ(e.notes[2].reason, 0x11) << "Enter";
    EXPECT_EQ(e.notes[2].row, 2);
    EXPECT_EQ(e.notes[2].column, 1);
    EXPECT_EQ(CWnd::GetFocus(), &e.grid);
}

// The same cell opens on a plain character in the test above, so it is the held Ctrl that makes
// the difference here.
TEST(GridEdit, CtrlWithACharacterStartsNoEdit)
{
    Edit e;
    e.Current(2, 1);
    e.Key('X', script::kChordControl);
    EXPECT_EQ(e.Editor(), nullptr);
}

// Column 0 holds numbers. The refusal comes at the commit and not while typing, and it must leave
// three things as they were: the open editor, the current cell and the stored value.
TEST(GridEdit, ARefusedValueKeepsTheEditorAndTheCurrentItem)
{
    Edit e;
    e.Current(2, 0);
    e.Type("12a");
    ASSERT_NE(e.Editor(), nullptr);
    e.Key(VK_RETURN);
    ASSERT_NE(e.Editor(), nullptr) << "a number cell refuses letters";
    // The direct call gives the same refusal as Enter, and its FALSE tells a caller that the edit
    // is still open.
    EXPECT_FALSE(e.grid.EndEditItem(TRUE));
    EXPECT_EQ(e.Active(), CKTGridItemID(2, 0));
    EXPECT_EQ(e.Text(2, 0), "2");
    e.Key(VK_ESCAPE);
    EXPECT_EQ(e.Editor(), nullptr) << "Escape cancels";
    EXPECT_EQ(e.Text(2, 0), "2") << "cancelling takes no value";
    // The records were not cleared in this test, so just the last one is looked at; it has to be
    // Escape's end.
    EXPECT_EQ(e.notes.back().what, "end");
    EXPECT_EQ(e.notes.back().reason, 0x402);
}

TEST(GridEdit, AnUnchangedNumberRaisesNoChange)
{
    Edit e;
    ASSERT_TRUE(StartEdit(e, 3, 0));
    // Drops the "begin" of StartEdit, so the list shows what Enter alone raises when the number is
    // committed as it stood.
    e.notes.clear();
    e.Key(VK_RETURN);
    EXPECT_EQ(e.NoteNames(), (std::vector<std::string>{"end"}));
}

// The block covers (1, 1) to (2, 2). The test picks the corner farthest from the main item, where
// an edit that used the addressed cell and not the anchor would show at once.
TEST(GridEdit, AMergedCellCommitsIntoItsAnchor)
{
    Edit e;
    auto* merged = new CKTGridMergedCells(CKTGridRange(1, 1, 2, 2));
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 2; ++c) e.Item(r, c)->SetMergedCells(merged);
    // Gives up the reference that came with new, after the four cells have been handed the block;
    // the test does not use the pointer again.
    merged->Release();
    e.grid.AdjustLayout();
    e.Current(2, 2);
    EXPECT_EQ(e.grid.GetCurrentItem(), e.Item(1, 1)) << "the block acts through its main item";
    CKTGridItemID id;
    // The answered row and the filled id must both name the anchor, though (2, 2) was the cell
    // made current.
    EXPECT_EQ(e.grid.GetCurrentItemId(id), e.grid.GetRowById(1));
    EXPECT_EQ(id, CKTGridItemID(1, 1));
    e.Type("m");
    e.Key(VK_RETURN);
    EXPECT_EQ(e.Text(1, 1), "m");
}

TEST(GridEdit, DoubleClickCyclesOptionsFromTheLastToTheFirst)
{
    Edit e;
    CKTGridItem* item = e.Item(1, 1);
    for (const char* option : {"A", "B", "C"}) item->AddOption(option);
    gridtest::Value c;
    MakeText(c, "C");
    // Starting on the last of the three options makes the next step the wrap from C to A.
    item->SetValue(c);
    ASSERT_TRUE(StartEdit(e, 1, 1));
    EXPECT_TRUE(item->OnDblClk(e.Center(1, 1)));
    EXPECT_EQ(e.EditorText(), "A");
    // The cell reads "A" without Enter or EndEditItem: the double click stores the option as well
    // as showing it.
    EXPECT_EQ(e.Text(1, 1), "A");
}

// Both presses hit the same point of the cell that is already current, so the time the button is
// held is all that differs.
TEST(GridEdit, AQuickClickOnTheCurrentItemEditsAtThePressPointALongOneDoesNot)
{
    for (const DWORD held : {100u, 250u}) {
        Edit e;
        e.Current(1, 1);
        script::HoldButton(e.Screen(e.Center(1, 1)), held);
        e.Pump();
        // 200 merely separates the two cases, 100 and 250; the test does not fix where the grid's
        // own limit lies between them.
        EXPECT_EQ(e.Editor() != nullptr, held < 200) << held;
        if (CWnd* editor = e.Editor()) {
            CRect rect;
            // GetWindowRect answers in screen coordinates, while Center is in those of the grid,
            // so the rectangle is converted before the two are compared.
            editor->GetWindowRect(rect);
            e.grid.ScreenToClient(rect);
            EXPECT_TRUE(rect.PtInRect(e.Center(1, 1)));
        }
    }
}

TEST(GridEdit, AClickOutsideStoresARefusedValueKeepsTheEditorAndSwallowsTheClick)
{
    Edit e;
    // First half: "new" fits a text cell, so the click stores it and then selects (4, 0) as an
    // ordinary click would.
    e.Current(1, 1);
    e.Type("new");
    e.Click(e.Center(4, 0));
    EXPECT_EQ(e.Editor(), nullptr);
    EXPECT_EQ(e.Text(1, 1), "new");
    EXPECT_EQ(e.Active(), CKTGridItemID(4, 0)) << "the click went on";
    // Second half, in the number column: "bad" can't be stored, so the click must not move the
    // current cell away from the editor that still holds it.
    e.Current(2, 0);
    e.Type("bad");
    e.Click(e.Center(4, 1));
    EXPECT_NE(e.Editor(), nullptr) << "the refused value keeps the editor";
    EXPECT_EQ(e.Active(), CKTGridItemID(2, 0)) << "the click was swallowed";
}

TEST(GridEdit, EnsureVisibleScrollsByTheOvershootAndHonoursFrozenRows)
{
    // With 30 rows the list is longer than its area, which both halves of the test need.
    Edit e(30);
    const int bottom = e.grid.m_rectList.bottom;
    CKTGridRow* row = e.grid.GetRowById(12);
    // The distance by which row 12 sticks out below the list area. Scrolling by exactly this much
    // brings its bottom edge onto the area's edge and moves the view no further.
    const int overshoot = row->GetRect().bottom - bottom;
    ASSERT_GT(overshoot, 0);
    e.grid.EnsureVisible(row, FALSE);
    EXPECT_EQ(e.grid.m_nVertScrollOffset, overshoot);
    EXPECT_EQ(row->GetRect().bottom, bottom);

    // The field is set directly, so the layout has to run again before the frozen rectangle used
    // below is up to date.
    e.grid.m_nFrozenRows = 2;
    e.grid.AdjustLayout();
    CKTGridRow* upper = e.grid.GetRowById(3);
    // Goes far down first, which puts row 3 above the view. Bringing it back has to stop at the
    // lower edge of frozen rows 0 and 1, not at the top of the list, where they would cover it.
    e.grid.EnsureVisible(e.grid.GetRowById(25), FALSE);
    e.grid.EnsureVisible(upper, FALSE);
    EXPECT_EQ(upper->GetRect().top, e.grid.m_rectFrozenRows.bottom) << "a row goes below the frozen rows";
}

TEST(GridEdit, SetHeaderFlags)
{
    Edit e;
    e.grid.m_bHeaderDragDrop = TRUE;
    // The drag-and-drop switch was on, and a call whose flags are just 0x4 has to turn it off.
    e.grid.SetHeaderFlags(TRUE, 0x4);
    EXPECT_FALSE(e.grid.m_bHeaderDragDrop);
    e.grid.SetHeaderFlags(TRUE, 0xC);
    // 0xC is 0x8 with 0x4, yet 0x4 alone is stored: bit 0x8 never reaches this field.
    EXPECT_EQ(e.grid.m_dwHeaderFlags, 0x4u);
    e.grid.SetHeaderFlags(TRUE);
    // Without a flags argument the field holds every bit but 0x8, 0x100 and 0x200.
    EXPECT_EQ(e.grid.m_dwHeaderFlags, 0xFFFFFCF7u);
    ASSERT_TRUE(StartEdit(e, 1, 1));
    e.grid.SetHeaderFlags(FALSE, 0);
    EXPECT_EQ(e.Editor(), nullptr) << "the setter ends the edit";
}

// FALSE is what a refused value gives, so a grid with no edit open has to answer TRUE whichever
// way it is asked, before and after a cell is made current.
TEST(GridEdit, EndEditItemWithNothingEditedIsTrue)
{
    Edit e;
    EXPECT_TRUE(e.grid.EndEditItem(TRUE));
    e.Current(1, 1);
    EXPECT_TRUE(e.grid.EndEditItem(FALSE));
}

// ---- the end-of-edit record ----

TEST(GridEditNotes, TheEndRecordSurvivesAnEditReopenedBySetValue)
{
    // Setting a value on the edited item closes its editor and opens a new one, so a second begin
    // happens while the first end is still waiting to be told.
    Edit e;
    ASSERT_TRUE(StartEdit(e, 1, 1));
    CKTGridItem* item = e.Item(1, 1);
    // Drops the first edit's begin; the one expected below belongs to the reopened editor.
    e.notes.clear();
    e.grid.SetEndEditReason(0x402, FALSE, FALSE);
    gridtest::Value v;
    MakeText(v, "set");
    item->SetValue(v);
    ASSERT_NE(e.Editor(), nullptr) << "the editor opened again";
    EXPECT_EQ(e.EditorText(), "set");
    e.Pump();
    // "begin" stands first although the old edit ended before: the end record waits in the queue
    // until Pump, while the begin is told at once. It must therefore carry its own reason, item
    // and place.
    ASSERT_EQ(e.NoteNames(), (std::vector<std::string>{"begin", "end"}));
    EXPECT_EQ(e.notes[0].reason, 0x4000);
    EXPECT_EQ(e.notes[1].reason, 0x402) << "the end record is its own, not the begin's";
    EXPECT_EQ(e.notes[1].item, item);
    EXPECT_EQ(e.notes[1].row, 1);
    EXPECT_EQ(e.notes[1].column, 1);
}

TEST(GridEditNotes, AGridDestroyedBeforeItsEndRecordIsHandledTellsNothing)
{
    Edit e;
    ASSERT_TRUE(StartEdit(e, 1, 1));
    e.notes.clear();
    e.grid.SetEndEditReason(0x402, FALSE, FALSE);
    // The edit is over at this point, but its record is still queued. Destroying the grid before
    // the pump means that it must not be delivered for a grid that is gone.
    ASSERT_TRUE(e.grid.EndEditItem(FALSE));
    e.grid.DestroyWindow();
    e.Pump();
    EXPECT_TRUE(e.notes.empty());
}

// The grid here never gets a window, an owner or a parent. The sender is called directly and has
// to answer 0 when there is nobody to ask.
TEST(GridEditNotes, WithoutOwnerOrParentTheSendersAnswerZero)
{
    script::HeadlessDesktop desktop;
    CKTGridCtrl grid;
    gridtest::AddColumns(grid, {"A"});
    gridtest::AppendI4(grid, 0, 5);
    EXPECT_EQ(grid.OnBeginInplaceEdit(grid.GetRowById(0)->GetItem(0)), 0);
}

// ---- focus leaving the grid ----

TEST(GridEditFocus, FocusLeavingTheEditorStoresFocusLeavingTheGridCancels)
{
    // The editor losing the focus to another control stores what was typed;
    // the grid itself losing it (an editor open, the grid focused) cancels.
    for (const BOOL gridFocused : {FALSE, TRUE}) {
        Edit e;
        // A window of the owner, placed outside the grid, whose one task is to take the focus.
        const HWND field = e.spy.Create("field", WS_CHILD | WS_VISIBLE, 0, 210, 100, 20, e.owner);
        e.Current(2, 1);
        e.notes.clear();
        e.Type("abc");
        ASSERT_NE(e.Editor(), nullptr);
        if (gridFocused) {
            e.grid.SetFocus();
            // Lets the focus change be handled in full, so the check below sees whether the edit
            // outlived it.
            e.Pump();
            ASSERT_NE(e.Editor(), nullptr) << "the focus moving to the grid keeps the edit";
        }
        ::SetFocus(field);
        e.Pump();
        EXPECT_EQ(e.Editor(), nullptr) << gridFocused;
        EXPECT_EQ(e.Text(2, 1), gridFocused ? "t2" : "abc") << gridFocused;
        // Stops here when no record came, since back() must not be called on an empty vector.
        ASSERT_FALSE(e.notes.empty());
        EXPECT_EQ(e.notes.back().what, "end");
        // The reason is the same in both cases, so an owner can't tell from it whether the text
        // was stored or dropped.
        EXPECT_EQ(e.notes.back().reason, 0x10004);
        EXPECT_FALSE(e.grid.m_bFocused);
    }
}

// ---- a subclass whose navigation keys end the edit ----

namespace {

// Tab, the arrows, Home and End end an edit with its value stored; the
// grid then moves on as the end reason says.
class MovingGrid : public CKTGridCtrl {
public:
    BOOL IsEndEditKey(UINT key) const override
    {
        // Keys not named here keep the base grid's answer, so whatever ended an edit before still
        // does.
        switch (key) {
        case VK_TAB: case VK_UP: case VK_DOWN: case VK_LEFT: case VK_RIGHT: case VK_HOME: case VK_END:
            return TRUE;
        default:
            return CKTGridCtrl::IsEndEditKey(key);
        }
    }
    void OnEndInplaceEdit(CKTGridItem* item) override
    {
        // The move is noted and not made here, because the edit is still being closed;
        // OnEditKeyDown makes it once the base handling of the key has returned.
        m_dwMove = GetNavigationAfterEdit(m_dwEndEditReason);
        CKTGridCtrl::OnEndInplaceEdit(item);
    }
    BOOL OnEditKeyDown(CKTGridRow* row, MSG* msg) override
    {
        // Cleared for each key, so a move noted at an earlier end isn't repeated by a key that
        // ends nothing.
        m_dwMove = 0;
        const BOOL handled = CKTGridCtrl::OnEditKeyDown(row, msg);
        // Non-zero only if this very key ended the edit with a reason that stands for a direction.
        if (m_dwMove != 0) MoveCurrentCell(m_dwMove);
        return handled;
    }
    // Set by OnEndInplaceEdit and used by OnEditKeyDown; 0 means stay.
    DWORD m_dwMove = 0;
};

}  // namespace

TEST(GridEditKeys, ASubclassEndsEditsWithNavigationKeysAndMovesOn)
{
    struct Case {
        BYTE key;
        LONGLONG reason;
        CKTGridItemID next;
    };
    // Each reason is bit 0x1 with one more bit for the key, in line with 0x11 for Enter. next is
    // row, then column: from (2, 1), Tab and Right reach (2, 2), while Home and End stay in column
    // 1 and go to rows 0 and 5.
    for (const Case& c : {Case{VK_TAB, 0x21, {2, 2}}, Case{VK_UP, 0x101, {1, 1}}, Case{VK_DOWN, 0x201, {3, 1}},
                          Case{VK_LEFT, 0x41, {2, 0}}, Case{VK_RIGHT, 0x81, {2, 2}}, Case{VK_HOME, 0x4001, {0, 1}},
                          Case{VK_END, 0x8001, {5, 1}}}) {
        EditingGrid<MovingGrid> e;
        e.Current(2, 1);
        e.notes.clear();
        e.Type("q");
        ASSERT_NE(e.Editor(), nullptr);
        e.Key(c.key);
        EXPECT_EQ(e.Editor(), nullptr) << int(c.key);
        EXPECT_EQ(e.Text(2, 1), "q") << int(c.key);
        EXPECT_EQ(e.Active(), c.next) << int(c.key);
        // An ASSERT, because the line after it reads the third record.
        ASSERT_EQ(e.NoteNames(), (std::vector<std::string>{"begin", "change", "end"})) << int(c.key);
        EXPECT_EQ(e.notes[2].reason, c.reason) << int(c.key);
    }
}

// Custom left and right edges replace the editor's edges only where the
// grid allows them; the rows area still bounds them.
TEST(GridEdit, CustomEdgesBoundTheEditorWhereTheGridAllowsThem)
{
    Edit e;
    CKTGridItem* item = e.Item(1, 1);
    const CRect cell = item->GetRect();
    CRect plain, spin;
    // The rectangle without custom bounds, against which the later ones are measured.
    item->GetEditRects(plain, spin);

    item->SetCustomEditBounds(cell.left + 20, cell.right + 60);
    CRect edit;
    item->GetEditRects(edit, spin);
    EXPECT_EQ(edit, plain) << "the grid does not allow custom bounds";

    // The bounds were stored although they had no effect; allowing them is enough, and they aren't
    // set again.
    e.grid.EnableCustomEditBounds(TRUE);
    item->GetEditRects(edit, spin);
    // The bounds were given from the cell's edges, yet the result shifts by the same 20 and 60
    // against plain, so the editor's own inset inside the cell is kept.
    EXPECT_EQ(edit.left, plain.left + 20);
    EXPECT_EQ(edit.right, plain.right + 60);
    EXPECT_EQ(edit.top, plain.top);
    EXPECT_EQ(edit.bottom, plain.bottom);

    // One value for each special rule: a left of 0 counts as not set, and a right of 5000 lies far
    // beyond the rows area and is cut back to it.
    item->SetCustomEditBounds(0, 5000);
    item->GetEditRects(edit, spin);
    EXPECT_EQ(edit.left, plain.left) << "0: the cell's own left";
    EXPECT_LT(edit.right, 5000) << "held to the rows area";
    EXPECT_LE(edit.right, e.grid.m_rectList.right + e.grid.m_nEditRightMargin);

    ASSERT_TRUE(StartEdit(e, 1, 1));
    ASSERT_NE(e.Editor(), nullptr);
    CRect window;
    // Ties the calculation to the real window, which is measured on the screen and converted to
    // the grid's coordinates first.
    e.Editor()->GetWindowRect(window);
    e.grid.ScreenToClient(window);
    EXPECT_EQ(window.right, edit.right) << "the editor is made over the bounded rectangle";
}

// What few cells have (indicators, the filter match, print overflow edges,
// the editor windows) is kept apart from the item until it is first set:
// the values stay through an edit, a sort and a copy, and a plain cell or a
// copy of one answers the defaults.
TEST(GridEdit, RareFieldsKeepTheirValuesThroughEditSortAndCopy)
{
    Edit e;
    CKTGridItem* item = e.Item(2, 1);
    item->SetDataBar(40);
    item->SetColorScale(70);
    item->SetStateIcon(30);
    item->SetFilterMatch(MAKELONG(1, 2));
    // The edit bounds are read back below through the overflow getters: both names stand for the
    // same pair of values.
    item->SetCustomEditBounds(5, 90);
    const auto expectKept = [&](const char* after) {
        SCOPED_TRACE(after);
        EXPECT_EQ(item->GetDataBar(), 40);
        EXPECT_EQ(item->GetColorScale(), 70);
        EXPECT_EQ(item->GetStateIcon(), 30);
        EXPECT_EQ(item->GetFilterMatch(), static_cast<DWORD>(MAKELONG(1, 2)));
        EXPECT_EQ(item->GetOverflowLeft(), 5);
        EXPECT_EQ(item->GetOverflowRight(), 90);
    };
    // A neighbour on which nothing was set; it supplies the defaults here and serves as the source
    // of a copy further down.
    const CKTGridItem* plain = e.Item(3, 1);
    EXPECT_EQ(plain->GetDataBar(), -1);
    EXPECT_EQ(plain->GetStateIcon(), -1);
    EXPECT_EQ(plain->GetFilterMatch(), 0u);
    EXPECT_EQ(plain->GetInPlaceWnd(), nullptr);

    ASSERT_TRUE(StartEdit(e, 2, 1));
    EXPECT_NE(item->GetInPlaceWnd(), nullptr);
    expectKept("while edited");
    item->SetEditorText("x");
    e.Key(VK_RETURN);
    EXPECT_EQ(item->GetInPlaceWnd(), nullptr) << "the editor is gone";
    EXPECT_EQ(item->GetLabel(), "x");
    expectKept("after the edit");

    CKTGridRow* row = item->GetParentRow();
    ASSERT_NE(row, nullptr);
    e.grid.MarkSortColumn(0, FALSE);
    e.grid.AdjustLayout();
    // Sorting reorders the display list and leaves the row list as it was appended, so the head of
    // one is the tail of the other. The items stay in their rows.
    EXPECT_EQ(e.grid.GetDisplayRows().GetHead(), e.grid.GetRows().GetTail()) << "sorted, the last row first";
    EXPECT_EQ(item->GetParentRow(), row);
    EXPECT_EQ(row->GetItem(1), item);
    expectKept("after a sort");

    CKTGridItem copy;
    copy.CopyFrom(*item);
    EXPECT_EQ(copy.GetDataBar(), 40);
    EXPECT_EQ(copy.GetColorScale(), 70);
    EXPECT_EQ(copy.GetStateIcon(), 30);
    // The copy holds 40, 70 and 30 by now. A source without such fields has to wipe them, not
    // leave them standing.
    copy.CopyFrom(*plain);
    EXPECT_EQ(copy.GetDataBar(), -1) << "a plain cell's defaults are copied too";
    EXPECT_EQ(copy.GetColorScale(), -1);
    EXPECT_EQ(copy.GetStateIcon(), -1);

    // Filled again, so that Init has values to reset; after the copy of the plain cell there were
    // none.
    copy.CopyFrom(*item);
    copy.SetCustomEditBounds(5, 90);
    copy.Init();
    EXPECT_EQ(copy.GetDataBar(), -1) << "Init resets the kept fields";
    EXPECT_EQ(copy.GetOverflowRight(), 0);
}
