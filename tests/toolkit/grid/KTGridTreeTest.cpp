// The row tree on a three-level fixture, and the texts rows report.
#include <gtest/gtest.h>

#include "GridFixtures.h"
#include "toolkit/grid/KTGridCaptionRow.h"

using namespace gridtest;

namespace {

// Hides the row whose owner data is `hidden`.
class FilteringGrid : public CKTGridCtrl {
public:
    // Fixture rows carry data 1 to 6, so the initial 0 of `hidden` filters none of them out.
    BOOL IsRowFilteredOut(const CKTGridRow* row) const override { return row->GetData() == hidden; }
    DWORD_PTR hidden = 0;
};

// root ── a ── a1
//      │    └─ a2
//      └─ b
// top
class GridTree : public ::testing::Test {
protected:
    // The data values 1 to 6 are given in tree order, parent before children, so an expected list
    // such as {2, 3, 4, 5} reads directly as a, a1, a2, b.
    void SetUp() override
    {
        AddColumns(grid, {"A"});
        root = Group("root", 1);
        grid.AppendRow(root, FALSE);
        a = Group("a", 2);
        root->AppendSubRow(a, FALSE);
        a1 = Group("a1", 3);
        a->AppendSubRow(a1, FALSE);
        a2 = Group("a2", 4);
        a->AppendSubRow(a2, FALSE);
        b = Group("b", 5);
        root->AppendSubRow(b, FALSE);
        top = Group("top", 6);
        grid.AppendRow(top, FALSE);
        grid.RepositionRows();
    }
    CKTGridRow* Group(const char* caption, DWORD_PTR data)
    {
        CKTGridRow* row = grid.CreateGroupRow(caption);
        row->SetData(data);
        return row;
    }
    FilteringGrid grid;
    CKTGridRow *root = nullptr, *a = nullptr, *a1 = nullptr, *a2 = nullptr, *b = nullptr, *top = nullptr;
};

TEST_F(GridTree, FlatListIsInTreeOrder)
{
    EXPECT_EQ(DisplayData(grid), (std::vector<long>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(DisplayIds(grid), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

// Traced by data value: 1 2 3 4 5 6 becomes 7 1 2 3 4 5 6, then 8 goes in behind 4, 9 behind 2,
// and 10 behind 8, which by then ends a's subtree.
TEST_F(GridTree, SubRowsGoWhereTheTreeSaysWhateverTheIds)
{
    // A row inserted at the head leaves every later id stale until the next placement.
    grid.InsertRowBefore(0, Group("first", 7), FALSE);
    EXPECT_TRUE(a->AppendSubRow(Group("a3", 8), FALSE)) << "behind a's descendants";
    EXPECT_TRUE(a->AddSubRow(Group("a0", 9), nullptr, FALSE, TRUE)) << "at the head: right behind a";
    // a1 is a grandchild of root, so the anchor is resolved to root's own child a. The new row
    // must then clear a's whole subtree, now 9, 3, 4 and 8, or it would split it.
    EXPECT_TRUE(root->AddSubRow(Group("after a", 10), a1, FALSE, FALSE)) << "behind the child that holds a1";
    CKTGridRow* plain = grid.CreateRow(1);
    CKTGridRow* refused = Group("x", 11);
    EXPECT_FALSE(plain->AppendSubRow(refused, FALSE)) << "an ordinary row takes no child";
    EXPECT_EQ(refused->GetParent(), nullptr);
    // A refused row is left without a parent and still belongs to the caller.
    delete refused;
    delete plain;
    std::vector<long> data;
    // The row list is read directly because no RepositionRows has run since the inserts; the order
    // in the list must be right even while the ids are stale.
    for (POSITION p = grid.GetRows().GetHeadPosition(); p != nullptr;)
        data.push_back(static_cast<long>(grid.GetRows().GetNext(p)->GetData()));
    EXPECT_EQ(data, (std::vector<long>{7, 1, 2, 9, 3, 4, 8, 10, 5, 6}));
    std::vector<DWORD_PTR> children;
    for (POSITION p = root->SubRows().GetHeadPosition(); p != nullptr;) children.push_back(root->SubRows().GetNext(p)->GetData());
    EXPECT_EQ(children, (std::vector<DWORD_PTR>{2, 10, 5}));
}

TEST_F(GridTree, DepthAndDescendants)
{
    struct Case {
        CKTGridRow* row;
        int depth;
        int children;
        int descendants;
    } cases[] = {{root, 0, 2, 4}, {a, 1, 2, 2}, {a1, 2, 0, 0}, {b, 1, 0, 0}, {top, 0, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.row->GetDepth(), c.depth) << c.row->GetData();
        EXPECT_EQ(c.row->GetSubRowCount(FALSE), c.children) << c.row->GetData();
        EXPECT_EQ(c.row->GetSubRowCount(TRUE), c.descendants) << c.row->GetData();
    }
    EXPECT_TRUE(a1->IsDescendantOf(root));
    EXPECT_FALSE(root->IsDescendantOf(a1));
    EXPECT_FALSE(a1->IsDescendantOf(nullptr));
    EXPECT_TRUE(root->ContainsDescendant(a2));
    EXPECT_FALSE(a->ContainsDescendant(b));
    EXPECT_EQ(root->FindSubRowByData(4), a2);
    EXPECT_EQ(root->FindSubRowById(a2->GetRowId()), a2);
    CKTGridCtrl::RowList order;
    root->GetSubRows(order, TRUE);
    std::vector<DWORD_PTR> data;
    for (POSITION p = order.GetHeadPosition(); p != nullptr;) data.push_back(order.GetNext(p)->GetData());
    EXPECT_EQ(data, (std::vector<DWORD_PTR>{2, 3, 4, 5})) << "depth first";
}

TEST_F(GridTree, ShownWithACollapsedAncestor)
{
    EXPECT_TRUE(a1->IsShown());
    // Only root is collapsed; a1's direct parent a is not touched, so IsShown has to follow the
    // whole chain of parents.
    EXPECT_TRUE(root->SetExpanded(FALSE));
    EXPECT_FALSE(a1->IsShown()) << "an ancestor two levels up is collapsed";
    EXPECT_FALSE(a->IsShown());
    EXPECT_TRUE(root->IsShown());
    EXPECT_TRUE(top->IsShown());
    EXPECT_FALSE(a1->SetExpanded(FALSE)) << "collapsing a row without children does nothing";
    EXPECT_TRUE(a1->IsExpanded());
}

// A row of n lines adds n - 1 extra lines, and only while it is shown: 3 lines give 2 and 2 lines
// give 1, so the total is 3. Collapsing a hides both rows and takes their share out; expanding it
// puts the share back.
TEST_F(GridTree, CollapsingTallChildrenLowersTheExtraLines)
{
    a1->SetLinesNumber(3);
    a2->SetLinesNumber(2);
    EXPECT_EQ(grid.m_nTotalExtraLines, 3);
    EXPECT_TRUE(a->SetExpanded(FALSE));
    EXPECT_EQ(grid.m_nTotalExtraLines, 0);
    EXPECT_TRUE(a->SetExpanded(TRUE));
    EXPECT_EQ(grid.m_nTotalExtraLines, 3);
}

namespace {

// Notes whether the wait cursor shows when the row is told of its new state.
class CursorWatchingRow : public CKTGridRow {
public:
    CursorWatchingRow() : CKTGridRow("watched", 0) {}
    // The cursor is sampled inside SetExpanded, as the old cursor is back by the time that call
    // returns. Loading a system cursor twice yields the same shared handle, so comparing handles
    // is enough.
    void OnExpand(BOOL) override { waiting = ::GetCursor() == ::LoadCursor(nullptr, IDC_WAIT); }
    BOOL waiting = FALSE;
};

}  // namespace

TEST(GridTreeExpand, TheWaitCursorShowsWhileARowExpandsWhenAskedForOrWithoutAGrid)
{
    struct Case {
        BOOL inGrid, asked, waits;
    };
    // In the third case the row belongs to no grid, so there is no m_bWaitCursor to consult and
    // the wait cursor shows; the FALSE in the local grid does not reach the row.
    for (const Case c : {Case{TRUE, TRUE, TRUE}, Case{TRUE, FALSE, FALSE}, Case{FALSE, FALSE, TRUE}}) {
        CKTGridCtrl grid;
        AddColumns(grid, {"A"});
        grid.m_bWaitCursor = c.asked;
        auto* row = new CursorWatchingRow;
        // The child is needed: a row without children does not collapse, and SetExpanded would
        // answer FALSE.
        CKTGridRow* child = grid.CreateGroupRow("child");
        if (c.inGrid) grid.AppendRow(row, FALSE);
        row->AppendSubRow(child, FALSE);
        const HCURSOR before = ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        EXPECT_TRUE(row->SetExpanded(FALSE));
        EXPECT_EQ(row->waiting, c.waits) << c.inGrid << c.asked;
        EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_ARROW)) << "the cursor comes back";
        ::SetCursor(before);
        // A row outside the grid is not freed with it, and deleting the parent leaves its child
        // alive, so each is deleted on its own.
        if (!c.inGrid) {
            delete row;
            delete child;
        }
    }
}

TEST_F(GridTree, NextSiblingWithAndWithoutShownOnly)
{
    EXPECT_TRUE(a->HasNextSibling(FALSE)) << "b follows a's subtree";
    EXPECT_TRUE(a1->HasNextSibling(FALSE));
    EXPECT_FALSE(a2->HasNextSibling(FALSE)) << "b has another parent";
    EXPECT_FALSE(b->HasNextSibling(FALSE)) << "top has another parent";
    EXPECT_TRUE(root->HasNextSibling(FALSE));
    EXPECT_FALSE(top->HasNextSibling(FALSE)) << "nothing follows";
    EXPECT_TRUE(a->HasNextSibling(TRUE));
    grid.hidden = 5;  // b filtered out: the row after a's subtree is skipped
    // With b hidden, the next row after a's subtree is top, which has another parent, so no
    // sibling is left. The filter counts only when TRUE is passed; the next line still finds b.
    EXPECT_FALSE(a->HasNextSibling(TRUE));
    EXPECT_TRUE(a->HasNextSibling(FALSE));
}

TEST_F(GridTree, RowTexts)
{
    CString text;
    a->GetName(text);
    EXPECT_STREQ(text.GetString(), "Group") << "a group row that is not generated";
    CKTGridRow* plain = grid.CreateRow(2);
    gridtest::Value va, vb;
    MakeText(va, "a");
    MakeText(vb, "b");
    SetCell(plain, 0, va);
    SetCell(plain, 1, vb);
    plain->GetName(text);
    EXPECT_TRUE(text.IsEmpty());
    plain->GetValueText(text);
    EXPECT_STREQ(text.GetString(), "a, b");
    CKTGridRow* empty = grid.CreateRow();
    empty->GetValueText(text);
    EXPECT_STREQ(text.GetString(), "There is no items in this row.");
    CKTGridCaptionRow caption("Heading");
    caption.GetName(text);
    EXPECT_STREQ(text.GetString(), "Heading");
    grid.GetRowHeaderText(text, a);
    EXPECT_STREQ(text.GetString(), "2");
    // Neither row was appended to the grid, so the test still owns both.
    delete plain;
    delete empty;
}

}  // namespace
