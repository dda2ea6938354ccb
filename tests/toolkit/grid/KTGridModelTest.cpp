// The grid's data model without a window: defaults, row ids, lookups,
// factories and ranges; with a window on the headless desktop: the layout
// message posted once for two appends.
#include <gtest/gtest.h>

#include <cstring>

#include "GridFixtures.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/grid/KTGridCaptionRow.h"
#include "toolkit/grid/KTGridCheckItem.h"
#include "toolkit/grid/KTGridColorItem.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/CMemFile.h"
#include "toolkit/grid/KTGridMessages.h"

using namespace gridtest;

namespace {

TEST(GridModel, FreshGridHasTheDefaults)
{
    CKTGridCtrl grid;
    EXPECT_TRUE(grid.m_bHeader);
    EXPECT_FALSE(grid.m_bRowHeader);
    EXPECT_FALSE(grid.m_bGroupByBox);
    EXPECT_FALSE(grid.m_bFilterBar);
    EXPECT_EQ(grid.m_dblScale, 1.0);
    // With both limits at 1.0 the zoom is fixed until a range is set.
    EXPECT_EQ(grid.m_dblScaleMin, 1.0);
    EXPECT_EQ(grid.m_dblScaleMax, 1.0);
    EXPECT_TRUE(grid.IsEmpty());
    EXPECT_EQ(grid.GetRowCount(), 0);
    EXPECT_EQ(grid.GetSelectionCount(), 0);
    // Row and column -1 stand for no current item.
    EXPECT_TRUE(grid.GetCurSelItemID() == CKTGridItemID(-1, -1));
    EXPECT_STREQ(grid.m_strTrue.GetString(), "True");
    EXPECT_STREQ(grid.m_strFalse.GetString(), "False");
    EXPECT_EQ(grid.m_chRowTextSeparator, ',');
    EXPECT_EQ(grid.m_dwHtmlExportFlags, 0x300u);
    EXPECT_EQ(grid.m_nFirstVisibleRow, -1);
    EXPECT_TRUE(grid.m_bRebuildSortedRows);
}

// Ids are checked as the insert calls return them, before any placement, and then once more as the
// display order after RepositionRows.
TEST(GridModel, IdsAfterAppendAndInsert)
{
    CKTGridCtrl grid;
    AddColumns(grid, {"A"});
    CKTGridRow* rows[3];
    for (int i = 0; i < 3; ++i) rows[i] = AppendI4(grid, static_cast<DWORD_PTR>(i), i);
    EXPECT_EQ(rows[0]->GetRowId(), 0);
    EXPECT_EQ(rows[2]->GetRowId(), 2);
    EXPECT_EQ(grid.GetRowCount(), 3);
    EXPECT_EQ(grid.GetRowById(1), rows[1]);

    struct Case {
        const char* why;
        bool after;
        int position;
        int id;
    } cases[] = {
        {"after an existing row: its position + 1", true, 1, 2},
        {"after the last row appends with the old length", true, 3, 4},
        {"after no row appends", true, 99, 5},
        {"before an existing row: its position", false, 2, 2},
        {"before no row goes to the head", false, -5, 0},
    };
    // The cases build on each other. From three rows, inserting after 1 gives id 2; row 3 is then
    // the last of four, so the next gets 4; with five rows, the unknown position 99 gives 5.
    for (const Case& c : cases) {
        CKTGridRow* row = grid.CreateRow(1);
        const int id = c.after ? grid.InsertRowAfter(c.position, row, FALSE) : grid.InsertRowBefore(c.position, row, FALSE);
        EXPECT_EQ(id, c.id) << c.why;
    }
    grid.RepositionRows();
    EXPECT_EQ(DisplayIds(grid), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(GridModel, LookupsBetweenAChangeAndTheNextPlacementNameNoRowThatIsGone)
{
    CKTGridCtrl grid;
    AddColumns(grid, {"A"});
    CKTGridRow* rows[5];
    for (int i = 0; i < 5; ++i) rows[i] = AppendI4(grid, static_cast<DWORD_PTR>(i), i);
    grid.RepositionRows();
    EXPECT_EQ(grid.GetRowById(3), rows[3]);
    ASSERT_TRUE(grid.RemoveRow(rows[2], FALSE));
    // Removal empties the id at once but does not move the later rows up, so row 3 still answers
    // to 3 on the next line.
    EXPECT_EQ(grid.GetRowById(2), nullptr) << "the removed row's id names nothing until the rows are placed";
    EXPECT_EQ(grid.GetRowById(3), rows[3]);
    grid.RepositionRows();
    // Placement closes the gap: the four rows left take ids 0 to 3, and 4 names nothing.
    EXPECT_EQ(grid.GetRowById(2), rows[3]);
    EXPECT_EQ(grid.GetRowById(4), nullptr);
    // The values equal the append order, so descending puts the row with value 4 first.
    grid.MarkSortColumn(0, FALSE);
    grid.RepositionRows();
    EXPECT_EQ(grid.GetRowById(0), rows[4]) << "descending";
    // No placement follows: the lookup must already be empty when RemoveAll returns.
    grid.RemoveAll();
    EXPECT_EQ(grid.GetRowById(0), nullptr);
}

TEST(GridModel, LookupsBySortedAndGroupedPositions)
{
    CKTGridCtrl grid;
    AddColumns(grid, {"Name", "Value"});
    for (int i = 0; i < 10; ++i) {
        CKTGridRow* row = NewRow(grid, static_cast<DWORD_PTR>(i));
        Value name, value;
        MakeText(name, i % 2 ? "odd" : "even");
        // Values run from 100 down to 91, so ascending order reverses the append order and the row
        // with data 9 comes first.
        MakeI4(value, 100 - i);
        SetCell(row, 0, name);
        SetCell(row, 1, value);
        grid.AppendRow(row, FALSE);
    }
    grid.MarkSortColumn(1, TRUE);
    grid.RepositionRows();
    CKTGridRow* first = grid.GetRowById(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetData(), 9u) << "the smallest value first";

    grid.InsertGroupColumn(0, 0);
    grid.RepositionRows();
    // Two group rows and ten rows in the display list.
    EXPECT_EQ(grid.GetDisplayRows().GetCount(), 12);
    // The placed rows hold ids 0 to 11, and 12, one past them, reaches into the list of generated
    // groups. The first group therefore answers to two ids, 12 and 0.
    CKTGridRow* group = grid.GetRowById(12);
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->IsGeneratedGroup()) << "id = sorted length names the first generated group row";
    EXPECT_EQ(group, grid.GetGroupRows().GetHead());
    EXPECT_EQ(grid.GetRowById(0), group) << "after placement the group row heads the display";
    EXPECT_EQ(grid.GetRowCount(TRUE), 12);
}

TEST(GridModel, FindRowByDataWithAndWithoutRecursion)
{
    CKTGridCtrl grid;
    AddColumns(grid, {"A"});
    CKTGridRow* parent = grid.CreateGroupRow("parent");
    parent->SetData(1);
    grid.AppendRow(parent, FALSE);
    CKTGridRow* child = grid.CreateRow(1);
    child->SetData(2);
    // The child hangs under its parent and is not in the grid's top-level list, so a search has to
    // descend into sub-rows to meet it.
    ASSERT_TRUE(parent->AppendSubRow(child, FALSE));
    EXPECT_EQ(grid.FindRowByData(1, FALSE), parent);
    EXPECT_EQ(grid.FindRowByData(2, FALSE), nullptr) << "a child row is not found without recursion";
    EXPECT_EQ(grid.FindRowByData(2, TRUE), child);
    EXPECT_EQ(grid.FindRowByData(3, TRUE), nullptr);
}

TEST(GridModel, RangeWithTopTwoAndBottomFiveHoldsRowsTwoToFive)
{
    // The arguments run left, top, right, bottom, so 2 and 5 are the rows, and both ends belong to
    // the range.
    const CKTGridRange range(0, 2, 3, 5);
    for (int row = 0; row < 8; ++row) EXPECT_EQ(range.ContainsRow(row), row >= 2 && row <= 5) << row;
}

// An item class whose initialisation always fails.
class RefusingItem : public CKTGridItem {
    // Gives the class the runtime information that RUNTIME_CLASS needs, so that the grid can
    // create it by registration like its own items.
    DECLARE_DYNCREATE(RefusingItem)
};
IMPLEMENT_DYNCREATE(RefusingItem, CKTGridItem)

class RefusingGrid : public CKTGridCtrl {
public:
    BOOL InitItem(CKTGridItem* item, int row, int column) override
    {
        // A RefusingItem fails before the base class sees it; other items get the normal
        // initialisation, so one grid serves both kinds of case.
        return dynamic_cast<RefusingItem*>(item) == nullptr && CKTGridCtrl::InitItem(item, row, column);
    }
};

// CreateItem looks for the class registered for the column, then for the default class, and falls
// back to the plain item. When InitItem fails it returns null.
TEST(GridModel, ItemFactoryTakesRegisteredDefaultOrPlainClass)
{
    RefusingGrid grid;
    grid.SetItemRTC(1, RUNTIME_CLASS(CKTGridCheckItem));
    grid.SetItemRTC(3, RUNTIME_CLASS(RefusingItem));
    struct Case {
        const char* why;
        int column;
        CRuntimeClass* defaultClass;
        CRuntimeClass* expected;
    } cases[] = {
        {"registered class of the column", 1, nullptr, RUNTIME_CLASS(CKTGridCheckItem)},
        {"no class: the plain item", 0, nullptr, RUNTIME_CLASS(CKTGridItem)},
        {"the default class", 2, RUNTIME_CLASS(CKTGridColorItem), RUNTIME_CLASS(CKTGridColorItem)},
        {"failed initialisation: deleted, none", 3, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // Set anew for each case, null included, so that the default class of one case does not
        // carry over into the next.
        grid.SetDefaultItemRTC(c.defaultClass);
        CKTGridItem* item = grid.CreateItem(0, c.column);
        if (c.expected == nullptr) {
            EXPECT_EQ(item, nullptr) << c.why;
            continue;
        }
        ASSERT_NE(item, nullptr) << c.why;
        EXPECT_EQ(item->GetRuntimeClass(), c.expected) << c.why;
        EXPECT_EQ(item->GetColumnId(), c.column) << c.why;
        // The item was not put into a row, so it still belongs to the test.
        delete item;
    }
}

TEST(GridModel, RowFactories)
{
    CKTGridCtrl grid;
    AddColumns(grid, {"A", "B", "C"});
    CKTGridRow* group = grid.CreateGroupRow("Caption");
    EXPECT_TRUE(group->IsGroup());
    // A group row holds just its caption item, although the grid has three columns.
    ASSERT_EQ(group->GetItemCount(), 1);
    EXPECT_STREQ(group->GetItem(0)->GetLabel().GetString(), "Caption");
    EXPECT_TRUE(group->GetItem(0)->IsReadOnly());
    CKTGridRow* tall = grid.CreateMultiLineRow(3);
    EXPECT_EQ(tall->GetItemCount(), 3);
    EXPECT_EQ(tall->GetLinesNumber(), 3);
    // The grid counts lines beyond the first: a row of 3 lines adds 2, even before it is appended.
    EXPECT_EQ(grid.m_nTotalExtraLines, 2);
    // The row was never appended, so the test deletes it, and does so while the grid lives because
    // the destructor changes the grid's total.
    delete tall;
    EXPECT_EQ(grid.m_nTotalExtraLines, 0) << "destroying a row of 3 lines lowers the total by 2";
    // Made without a grid and without a caption, it must still answer both questions below.
    CKTGridCaptionRow plain;
    EXPECT_TRUE(plain.GetCaption().IsEmpty());
    EXPECT_FALSE(plain.IsGroup());
    delete group;
}

TEST(GridModel, ColourFromTheColourBarGoesToTheCurrentColourItem)
{
    CKTGridCtrl grid;
    grid.SetItemRTC(1, RUNTIME_CLASS(CKTGridColorItem));
    AddColumns(grid, {"A", "Colour"});
    CKTGridRow* row = grid.CreateRow(2);
    grid.AppendRow(row, FALSE);
    grid.RepositionRows();
    // The colour goes to the current item, and none is selected yet, so the call has to leave the
    // row alone.
    grid.UpdateColor(RGB(1, 2, 3));
    EXPECT_STREQ(row->GetItem(1)->GetLabel().GetString(), "000000") << "no current item: nothing changes";
    grid.SetCurSel(CKTGridItemID(0, 1));
    grid.UpdateColor(RGB(1, 2, 3));
    // The label is six hex digits with red first: 1, 2, 3 gives 01, 02, 03. A COLORREF printed as
    // one number would have blue first.
    EXPECT_STREQ(row->GetItem(1)->GetLabel().GetString(), "010203");
    grid.SetCurSel(CKTGridItemID(0, 0));
    grid.UpdateColor(RGB(9, 9, 9));
    EXPECT_EQ(row->GetItem(0)->GetValue().vt, VT_EMPTY) << "not a colour item";
}

TEST(GridModel, ReadRowItemAppendsOnlyTheNextColumn)
{
    CMemFile file;
    {
        CArchive out(&file, CArchive::store);
        CKTGridCheckItem first(TRUE), second(FALSE);
        out.WriteObject(&first);
        out.WriteObject(&second);
        // Closing writes out what the archive still buffers; without it the file could be
        // incomplete when it is read back.
        out.Close();
    }
    file.SeekToBegin();
    CArchive in(&file, CArchive::load);
    CKTGridCtrl grid;
    CKTGridRow* row = grid.CreateRow();
    grid.AppendRow(row, FALSE);
    // The row has no items yet, so column 0 is its next one and the item read is appended with its
    // stored class.
    EXPECT_TRUE(grid.ReadRowItem(in, row, 0));
    ASSERT_EQ(row->GetItemCount(), 1);
    EXPECT_EQ(row->GetItem(0)->GetRuntimeClass(), RUNTIME_CLASS(CKTGridCheckItem));
    // With one item in the row the next column is 1. Column 5 would leave a gap, so the row stays
    // as it was.
    EXPECT_FALSE(grid.ReadRowItem(in, row, 5)) << "not the row's next column: deleted";
    EXPECT_EQ(row->GetItemCount(), 1);
    in.Close();
}

TEST(GridModel, ExtraHeightOfTallRows)
{
    CKTGridCtrl grid;
    AddColumns(grid, {"A"});
    // Set by hand, because without a window the layout leaves the row height at 0.
    grid.m_nRowHeight = 20;
    CKTGridRow* tall = grid.CreateMultiLineRow(3);
    grid.AppendRow(tall, FALSE);
    grid.AppendRow(grid.CreateRow(1), FALSE);
    grid.RepositionRows();
    EXPECT_EQ(grid.GetExtraRowsHeight(), 0) << "only with variable row heights";
    grid.m_bVariableRowHeight = TRUE;
    // The row of 3 lines has 2 extra ones, each 20 high, which gives 40; the row of one line adds
    // nothing.
    EXPECT_EQ(grid.GetExtraRowsHeight(), 40);
    grid.EnableVirtualMode();
    EXPECT_EQ(grid.GetExtraRowsHeight(), 0) << "never in virtual mode";
}

TEST(GridModel, CopyRowCopiesValuesAndState)
{
    CKTGridCtrl grid;
    AddColumns(grid, {"A", "B"});
    CKTGridRow* source = NewRow(grid, 42);
    Value v;
    MakeI4(v, 7);
    SetCell(source, 1, v);
    source->SetLinesNumber(2);
    grid.AppendRow(source, FALSE);
    CKTGridRow* copy = grid.CopyRow(source);
    EXPECT_EQ(copy->GetData(), 42u);
    EXPECT_EQ(copy->GetLinesNumber(), 2);
    EXPECT_STREQ(copy->GetItem(1)->GetLabel().GetString(), "7");
    // CopyRow does not append the copy to the grid, so the caller has to delete it.
    delete copy;
}

TEST(GridModel, TwoAppendsWithRecalculationPostOneLayoutMessage)
{
    marlevo::testkit::HeadlessDesktop desktop{320, 240};
    marlevo::testkit::MessageSpy spy;
    HWND parent = spy.Create("parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320, 240);
    CKTGridCtrl grid;
    ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), CWnd::FromHandle(parent), 7));
    TCHAR className[32] = {};
    ::GetClassNameA(grid.GetSafeHwnd(), className, 32);
    EXPECT_STREQ(className, "DAVIGridCtrl");
    EXPECT_TRUE(grid.m_bNotOnDialog);
    AddColumns(grid, {"A"});
    // The first append posts the layout message and sets m_bAdjustLayoutPosted; the second finds
    // the flag set and posts nothing, so a run of appends costs one layout.
    grid.AppendRow(grid.CreateRow(1), TRUE);
    grid.AppendRow(grid.CreateRow(1), TRUE);
    int posted = 0;
    MSG msg;
    // The filter takes just the layout messages of this window from the queue. Dispatching each
    // runs the handler, which must clear the flag or later appends would never get a layout.
    while (::PeekMessageA(&msg, grid.GetSafeHwnd(), VIVI_GRID_ADJUST_LAYOUT, VIVI_GRID_ADJUST_LAYOUT, PM_REMOVE)) {
        ++posted;
        ::DispatchMessageA(&msg);
    }
    EXPECT_EQ(posted, 1);
    EXPECT_FALSE(grid.m_bAdjustLayoutPosted) << "the handler clears the flag";
    grid.AppendRow(grid.CreateRow(1), TRUE);
    EXPECT_TRUE(grid.m_bAdjustLayoutPosted) << "a later append posts again";

    // Notifications reach the parent.
    spy.Clear();
    CKTGridRow* row = grid.GetRows().GetHead();
    row->GetItem(0)->OnItemChanged();
    EXPECT_EQ(spy.Count("parent", VIVI_GRID_ITEM_CHANGED), 1);
    grid.DestroyWindow();
}

TEST(GridModel, MadeInPlaceOfAPlaceholder)
{
    marlevo::testkit::HeadlessDesktop desktop{320, 240};
    marlevo::testkit::MessageSpy spy;
    HWND parent = spy.Create("parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320, 240);
    HWND placeholder = ::CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 10, 20, 200, 100, parent,
                                         reinterpret_cast<HMENU>(50), nullptr, nullptr);
    ASSERT_NE(placeholder, nullptr);
    CKTGridCtrl grid;
    // The grid takes over the id and place of the control with id 50, and the placeholder window
    // is destroyed.
    CWnd* made = SubstituteDlgControl(CWnd::FromHandle(parent), 50, 0, WS_CHILD | WS_VISIBLE, TRUE, nullptr, grid);
    ASSERT_EQ(made, &grid);
    EXPECT_EQ(grid.GetDlgCtrlID(), 50);
    EXPECT_FALSE(::IsWindow(placeholder));
    CRect rect;
    grid.GetWindowRect(rect);
    // GetWindowRect gives screen coordinates, while the placeholder was placed in the parent's
    // client area: 10, 20 with size 200 by 100 ends at 210, 120.
    CWnd::FromHandle(parent)->ScreenToClient(rect);
    EXPECT_EQ(rect, CRect(10, 20, 210, 120));
    grid.DestroyWindow();
}

// An item whose in-place editor the test makes.
class EditedItem : public CKTGridItem {
public:
    // Puts the controls where SetEditorFont and ShowInPlaceControls look for them, in place of an
    // editor the item would open itself.
    void Attach(CWnd* editor, CWnd* spin)
    {
        Extras().m_pWndInPlace = editor;
        Extras().m_pWndSpin = spin;
    }
};

TEST(GridModel, InPlaceControlsTakeTheGridsFontAndShow)
{
    marlevo::testkit::HeadlessDesktop desktop{320, 240};
    marlevo::testkit::MessageSpy spy;
    HWND parent = spy.Create("parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320, 240);
    CKTGridCtrl grid;
    ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), CWnd::FromHandle(parent), 7));
    CFont font;
    LOGFONT logFont{};
    logFont.lfHeight = -16;
    std::strcpy(logFont.lfFaceName, "Arial");
    ASSERT_TRUE(font.CreateFontIndirect(&logFont));
    // The grid keeps the font it is sent, and SetEditorFont later hands the same handle on to the
    // editor.
    grid.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), FALSE);
    AddColumns(grid, {"A"});
    CKTGridRow* row = grid.CreateRow();
    auto* item = new EditedItem;
    row->AddItem(item);
    // The item has to be in a row of the grid, since that is how it reaches the grid's font.
    grid.AppendRow(row, FALSE);
    auto* editor = new CWnd;
    auto* spin = new CWnd;
    // Both controls are created without WS_VISIBLE, so their being visible later is the work of
    // ShowInPlaceControls.
    ASSERT_TRUE(editor->Create("Edit", "", WS_CHILD, CRect(0, 0, 50, 20), &grid, 100));
    ASSERT_TRUE(spin->Create("Static", "", WS_CHILD, CRect(50, 0, 60, 20), &grid, 101));
    item->Attach(editor, spin);
    item->SetEditorFont();
    EXPECT_EQ(reinterpret_cast<HFONT>(editor->SendMessage(WM_GETFONT)), static_cast<HFONT>(font.GetSafeHandle()));
    item->ShowInPlaceControls();
    EXPECT_TRUE(editor->IsWindowVisible());
    EXPECT_TRUE(spin->IsWindowVisible());
    // The focus goes to the editor, not to the spin control, so that typing reaches the text.
    EXPECT_EQ(::GetFocus(), editor->GetSafeHwnd());
    // The font is declared after the grid and so destroyed before it; the window has to go first,
    // while its font still exists.
    grid.DestroyWindow();
}

}  // namespace

// Sub-rows nest at most kMaxNesting levels, so every walk of the tree ends
// within that depth.
TEST(GridModel, SubRowsNestWithinTheBound)
{
    CKTGridCtrl grid;
    grid.InsertColumn(0, "A", 80);
    CKTGridRow* top = grid.CreateGroupRow("top");
    grid.AppendRow(top, FALSE);
    CKTGridRow* deepest = top;
    // The top row has depth 0 and each pass goes one deeper, so the last accepted row sits exactly
    // at the limit.
    for (int level = 1; level <= CKTGridRow::kMaxNesting; ++level) {
        CKTGridRow* next = grid.CreateGroupRow("level");
        ASSERT_TRUE(deepest->AppendSubRow(next, FALSE)) << level;
        deepest = next;
    }
    EXPECT_EQ(deepest->GetDepth(), CKTGridRow::kMaxNesting);
    CKTGridRow* tooDeep = grid.CreateGroupRow("too deep");
    // This row would have depth kMaxNesting + 1. AppendSubRow reports that by returning FALSE and
    // does not take the row over.
    EXPECT_FALSE(deepest->AppendSubRow(tooDeep, FALSE));
    delete tooDeep;  // a refused row stays the caller's
    // Each level holds one row, so the recursive count equals the depth, and the refused row has
    // left no trace in it.
    EXPECT_EQ(top->GetSubRowCount(TRUE), CKTGridRow::kMaxNesting);
}
