// Sorting, grouping and removal on grids without a window: the display
// list rebuilt by the placement pass, by both rebuild paths; the wait
// cursor of a sort asked for from code.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>

#include "GridFixtures.h"
#include "GridPaintFixture.h"

using namespace gridtest;

namespace {

// Both rebuild paths: the sort and the sorted insertion.
class GridSortPaths : public ::testing::TestWithParam<bool> {
protected:
    // The parameter picks the rebuild path. The tests then state one expected order for both, so
    // the two paths cannot drift apart.
    void SetUp() override
    {
        grid.SetQuickSort(GetParam());
        AddColumns(grid, {"Caption", "Value"});
    }
    CKTGridCtrl grid;
};

INSTANTIATE_TEST_SUITE_P(Paths, GridSortPaths, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "QuickSort" : "Insertion"; });

TEST_P(GridSortPaths, NumericDescendingThenIdsFollowTheDisplay)
{
    AppendI4(grid, 1, 5);
    AppendI4(grid, 2, 20);
    AppendI4(grid, 3, 10);
    // Marking only notes the column and the direction; the rows move in RepositionRows. The values
    // 20, 10, 5 belong to the data 2, 3, 1.
    grid.MarkSortColumn(0, FALSE);
    grid.RepositionRows();
    EXPECT_EQ(DisplayData(grid), (std::vector<long>{2, 3, 1}));
    // Ids are given out again by display position, so an id taken before a sort names another row
    // after it.
    EXPECT_EQ(DisplayIds(grid), (std::vector<int>{0, 1, 2}));
}

TEST_P(GridSortPaths, OrderTable)
{
    // In the first case numbers would put 9 before 10, but an integer against a text is compared
    // as text and "1" comes before "9". In the last, the values 1, 0, 1, 0 give rows 2 and 4 first
    // and then 1 and 3, each pair in its old order.
    struct Case {
        const char* why;
        std::vector<std::string> values;  // "i:N", "r:D", "s:TEXT", "-" no item, "img:N" empty with image
        std::vector<long> order;          // owner data (the index + 1) in display order
    } cases[] = {
        {"mixed types compare by text: \"10\" before \"9\"", {"i:9", "s:10"}, {2, 1}},
        {"empty texts by image index, no image first", {"img:3", "img:-1", "img:1"}, {2, 3, 1}},
        {"a row without an item sorts first", {"i:2", "-", "i:1"}, {2, 3, 1}},
        {"NaN after every number", {"r:nan", "r:2", "r:-1e300"}, {3, 2, 1}},
        {"ties in id order", {"i:1", "i:0", "i:1", "i:0"}, {2, 4, 1, 3}},
    };
    for (const Case& c : cases) {
        grid.RemoveAll();
        long data = 1;
        for (const std::string& spec : c.values) {
            // CreateRow(0) makes a row without items, which differs from a row whose item is
            // empty.
            CKTGridRow* row = spec == "-" ? grid.CreateRow(0) : NewRow(grid, 0);
            row->SetData(static_cast<DWORD_PTR>(data++));
            Value v;
            if (spec.rfind("i:", 0) == 0) MakeI4(v, std::stol(spec.substr(2)));
            if (spec.rfind("s:", 0) == 0) MakeText(v, spec.substr(2).c_str());
            if (spec.rfind("r:", 0) == 0)
                MakeR8(v, spec == "r:nan" ? std::numeric_limits<double>::quiet_NaN() : std::stod(spec.substr(2)));
            if (spec.rfind("img:", 0) == 0) row->GetItem(0)->SetImage(std::stoi(spec.substr(4)));
            // Specs of images and of missing items leave the value empty, and nothing is set. For
            // "-" that is needed, since the row has no item to set it on.
            if (v.v.vt != VT_EMPTY) SetCell(row, 0, v);
            grid.AppendRow(row, FALSE);
        }
        grid.MarkSortColumn(0, TRUE);
        grid.RepositionRows();
        EXPECT_EQ(DisplayData(grid), c.order) << c.why;
    }
}

TEST_P(GridSortPaths, GroupingMakesCaptionedGroupRowsAndKeepsCollapsed)
{
    AppendText(grid, 1, "A");
    AppendText(grid, 2, "B");
    AppendText(grid, 3, "A");
    // Grouping makes a row for each distinct value and places its members below it, here A with 1
    // and 3, then B with 2. The generated rows show as -1 in the display data.
    grid.InsertGroupColumn(0, 0);
    grid.RepositionRows();
    EXPECT_EQ(DisplayData(grid), (std::vector<long>{-1, 1, 3, -1, 2}));
    ASSERT_EQ(grid.GetGroupRows().GetCount(), 2);
    CKTGridRow* groupA = grid.GetGroupRows().GetHead();
    CKTGridRow* groupB = grid.GetGroupRows().GetTail();
    CString name;
    groupA->GetName(name);
    EXPECT_STREQ(name.GetString(), "Caption: A");
    groupB->GetName(name);
    EXPECT_STREQ(name.GetString(), "Caption: B");
    EXPECT_EQ(groupA->GetSubRowCount(FALSE), 2);
    EXPECT_EQ(groupB->GetSubRowCount(FALSE), 1);

    groupA->SetExpanded(FALSE);
    // Forces a rebuild although neither data nor sort order changed. It makes new group rows, so
    // the pointers taken above must not be used afterwards; the checks fetch the rows again from
    // the list.
    grid.m_bRebuildSortedRows = TRUE;
    grid.RepositionRows();
    EXPECT_FALSE(grid.GetGroupRows().GetHead()->IsExpanded()) << "the new group A row stays collapsed";
    EXPECT_TRUE(grid.GetGroupRows().GetTail()->IsExpanded());
}

TEST_P(GridSortPaths, GroupRowBetweenValuesSortsByItsKeyItem)
{
    // A flat list whose rows include a (non-generated) group row with a
    // child: siblings in key order, the child right under its parent.
    AppendI4(grid, 1, 30);
    // The caption "20" is only a text. What places the group among its siblings is the number 20
    // set on its first item.
    CKTGridRow* group = grid.CreateGroupRow("20");
    Value v;
    MakeI4(v, 20);
    group->GetItem(0)->SetValue(v, FALSE);
    group->SetData(2);
    grid.AppendRow(group, FALSE);
    CKTGridRow* child = NewRow(grid, 3);
    // 99 is larger than all the top-level values, yet the child stays under its parent because it
    // is compared with siblings only. The display is 10, then 20 with its child 99, then 30.
    MakeI4(v, 99);
    SetCell(child, 0, v);
    group->AppendSubRow(child, FALSE);
    AppendI4(grid, 4, 10);
    grid.MarkSortColumn(0, TRUE);
    grid.RepositionRows();
    EXPECT_EQ(DisplayData(grid), (std::vector<long>{4, 2, 3, 1}));
}

// Refuses group rows from sorting.
class UnsortedGroupsGrid : public CKTGridCtrl {
public:
    BOOL IsSortableRow(const CKTGridRow* row) const override { return !row->IsGroup(); }
};

TEST(GridSortInsertion, AGroupRowTheGridDoesNotSortIsLeftOut)
{
    UnsortedGroupsGrid grid;
    // The sorted insertion is asked for explicitly, as the test is about that path.
    grid.SetQuickSort(FALSE);
    AddColumns(grid, {"A"});
    AppendI4(grid, 1, 2);
    CKTGridRow* group = grid.CreateGroupRow("g");
    group->SetData(2);
    grid.AppendRow(group, FALSE);
    AppendI4(grid, 3, 1);
    grid.MarkSortColumn(0, TRUE);
    grid.RepositionRows();
    // The group is missing from the display list and was never placed, hence its empty rectangle.
    // It still belongs to the grid's rows.
    EXPECT_EQ(DisplayData(grid), (std::vector<long>{3, 1}));
    EXPECT_TRUE(group->GetRect().IsRectEmpty());
}

// Random trees: children follow their parent, siblings in key order, ties in id order.
TEST_P(GridSortPaths, RandomTreesSortConsistently)
{
    std::mt19937 random(12345);
    for (int round = 0; round < 20; ++round) {
        grid.RemoveAll();
        std::vector<CKTGridRow*> groups;
        const int count = 5 + static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i) {
            auto* row = new CKTGridRow("", static_cast<DWORD_PTR>(i));
            row->AddItem(new CKTGridItem);
            Value v;
            // About one row in ten holds NaN and one in ten a reset item. The others draw from
            // five values only, so ties are frequent.
            const unsigned kind = random() % 10;
            if (kind == 0) MakeR8(v, std::numeric_limits<double>::quiet_NaN());
            else MakeR8(v, static_cast<double>(random() % 5));
            row->GetItem(0)->SetValue(v, FALSE);
            if (kind == 1) row->GetItem(0)->ResetItem();
            if (!groups.empty() && random() % 2) {
                // The parent is picked from all earlier rows, so trees get deep but cannot form a
                // cycle.
                groups[random() % groups.size()]->AppendSubRow(row, FALSE);
            } else {
                grid.AppendRow(row, FALSE);
            }
            groups.push_back(row);
        }
        grid.RepositionRows();  // ids in natural order
        // Ids before sorting are kept by row pointer, because the sort gives out new ones and the
        // old order could not be checked otherwise.
        std::map<const CKTGridRow*, int> naturalId;
        for (POSITION p = grid.GetRows().GetHeadPosition(); p != nullptr;) {
            const CKTGridRow* r = grid.GetRows().GetNext(p);
            naturalId[r] = r->GetRowId();
        }
        // The direction changes each round; ties must keep their old order in both.
        grid.MarkSortColumn(0, round % 2 == 0);
        grid.RepositionRows();
        const CKTGridCtrl::RowList& shown = grid.GetDisplayRows();
        ASSERT_EQ(shown.GetCount(), count);
        std::map<const CKTGridRow*, const CKTGridRow*> lastSibling;
        // For each row the stack is popped down to its parent, so a row shown outside its parent's
        // subtree finds the stack empty. Top-level rows have no parent and empty the stack
        // themselves.
        std::vector<const CKTGridRow*> stack;  // ancestors of the current row
        for (POSITION p = shown.GetHeadPosition(); p != nullptr;) {
            const CKTGridRow* row = shown.GetNext(p);
            while (!stack.empty() && stack.back() != row->GetParent()) stack.pop_back();
            ASSERT_TRUE(row->GetParent() == nullptr || !stack.empty()) << "a child follows its parent's subtree";
            const CKTGridRow* previous = lastSibling[row->GetParent()];
            if (previous != nullptr) {
                const int keys[] = {0};
                // CompareRows reads the keys from the sort context, which is normally set only
                // while sorting. It is reset right after the call, as `keys` lives no longer than
                // this block.
                grid.SetSortContext(keys, 1, 0);
                const int byKey = grid.CompareRows(previous, row, 0);
                grid.SetSortContext(nullptr, 0, 0);
                // Expected in both directions, so the comparison's sign has to account for a
                // descending sort already.
                EXPECT_LE(byKey, 0) << "siblings in key order";
                if (byKey == 0) EXPECT_LT(naturalId[previous], naturalId[row]) << "ties in id order";
            }
            lastSibling[row->GetParent()] = row;
            stack.push_back(row);
        }
    }
}

TEST(GridRemoval, RemovingTheCurrentRowClearsCurrentItemAndSelection)
{
    CKTGridCtrl grid;
    AddColumns(grid, {"A"});
    CKTGridRow* parent = grid.CreateGroupRow("p");
    grid.AppendRow(parent, FALSE);
    CKTGridRow* child = grid.CreateRow(1);
    parent->AppendSubRow(child, FALSE);
    grid.RepositionRows();
    // The ids exist only after the placement above, so the row's own id is asked for rather than
    // assumed.
    ASSERT_TRUE(grid.SetCurSel(CKTGridItemID(parent->GetRowId(), 0)));
    EXPECT_EQ(grid.GetCurSel(), parent);
    // Removing the row must clear each thing that refers to it: the current row, the current item,
    // the current id and the ranges. Its child is not removed with it but moves to the top level.
    EXPECT_TRUE(grid.RemoveRow(parent, FALSE));
    EXPECT_EQ(grid.GetCurSel(), nullptr);
    EXPECT_EQ(grid.GetCurSelItem(), nullptr);
    EXPECT_TRUE(grid.GetCurSelItemID().IsNull());
    EXPECT_EQ(grid.GetSelectionCount(), 0);
    EXPECT_EQ(grid.GetRowCount(), 1) << "children stay";
    EXPECT_EQ(child->GetParent(), nullptr) << "without parent";
}

TEST(GridRemoval, RefusesGeneratedGroupRowsAndNull)
{
    CKTGridCtrl grid;
    AddColumns(grid, {"A"});
    AppendText(grid, 1, "x");
    grid.InsertGroupColumn(0, 0);
    grid.RepositionRows();
    ASSERT_EQ(grid.GetGroupRows().GetCount(), 1);
    // Generated group rows come from the grouping and not from the owner, so they cannot be
    // removed one by one. They are not counted by GetRowCount either, which stays at 1.
    EXPECT_FALSE(grid.RemoveRow(grid.GetGroupRows().GetHead()));
    EXPECT_FALSE(grid.RemoveRow(nullptr));
    EXPECT_EQ(grid.GetRowCount(), 1);
}

TEST(GridRemoval, CyclesOfAddRemoveSortAndGroup)
{
    CKTGridCtrl grid;
    AddColumns(grid, {"Kind", "Value"});
    std::mt19937 random(7);
    for (int cycle = 0; cycle < 30; ++cycle) {
        for (int i = 0; i < 8; ++i) {
            CKTGridRow* row = NewRow(grid, static_cast<DWORD_PTR>(i));
            Value kind, value;
            MakeText(kind, random() % 2 ? "x" : "y");
            MakeI4(value, static_cast<LONG>(random() % 100));
            SetCell(row, 0, kind);
            SetCell(row, 1, value);
            grid.AppendRow(row, FALSE);
        }
        // Grouping goes on in each third cycle, comes off in the next and stays off in the one
        // after, so rows are added and removed in both states.
        if (cycle % 3 == 0) grid.InsertGroupColumn(0, 0);
        if (cycle % 3 == 1) grid.RemoveGroupColumn(0);
        grid.MarkSortColumn(1, cycle % 2 == 0);
        grid.RepositionRows();
        // Selects a row near the top, where the removals below take place, so they also meet a
        // selected row.
        grid.SelectRow(grid.GetRowById(1));
        for (int i = 0; i < 5 && !grid.IsEmpty(); ++i) grid.RemoveRow(grid.GetRows().GetHead(), FALSE);
        grid.RepositionRows();
    }
    // Each cycle adds eight rows and removes five, so three are left over; after 30 cycles that
    // makes 90.
    EXPECT_EQ(grid.GetRowCount(), 30 * 3);
}

}  // namespace

namespace {

// Notes whether the wait cursor shows while rows are compared.
class CursorWatchingGrid : public CKTGridCtrl {
public:
    // Counts and then defers to the base comparison, so the order stays as it was. Comparing
    // handles works because LoadCursor returns the same shared handle for a system cursor each
    // time. The counters are mutable because the override is const.
    int CompareRows(const CKTGridRow* a, const CKTGridRow* b, int column) const override
    {
        (::GetCursor() == ::LoadCursor(nullptr, IDC_WAIT) ? waiting : notWaiting)++;
        return CKTGridCtrl::CompareRows(a, b, column);
    }
    mutable int waiting = 0, notWaiting = 0;
};

}  // namespace

TEST(GridSortFromCode, TheWaitCursorShowsWhileSortingWhenAskedFor)
{
    for (const BOOL asked : {TRUE, FALSE}) {
        gridtest::Painted<CursorWatchingGrid> p(6);
        // Starts from a known cursor, so that the check for its return at the end means something.
        const HCURSOR before = ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        p.grid.m_bWaitCursor = asked;
        // Unlike MarkSortColumn, this sorts at once, so the comparisons have been made when it
        // returns.
        p.grid.SetSortColumn(0, FALSE);
        // Proves that rows were compared at all; the zero expected next would hold for a sort that
        // did nothing.
        EXPECT_GT(asked ? p.grid.waiting : p.grid.notWaiting, 0) << asked;
        EXPECT_EQ(asked ? p.grid.notWaiting : p.grid.waiting, 0) << asked;
        EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_ARROW)) << "the cursor comes back";
        ::SetCursor(before);
    }
}
