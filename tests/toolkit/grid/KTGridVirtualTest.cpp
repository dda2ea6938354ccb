// Virtual mode: the page cache's placement and second-chance trimming,
// rows made from an owner callback that counts its queries, the selection
// reapplied to a row made again, nested queries, and current and hot items
// held by id across cache changes; painting past a refused row, a key that
// fetches several rows, the selection of a row made again after the columns
// were reordered.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "GridEditFixture.h"
#include "GridPaintFixture.h"
#include "platform/user/Inject.h"
#include "toolkit/grid/KTGridCache.h"

using namespace gridtest;

namespace {

// The ranges are inclusive and in list order, newest page first in the tests below, so the
// expected lists also pin where a page was put in.
std::vector<std::pair<int, int>> PageRanges(const CKTGridCache& cache)
{
    std::vector<std::pair<int, int>> ranges;
    for (POSITION p = cache.Pages().GetHeadPosition(); p != nullptr;) {
        const CKTGridCachePageInfo* page = cache.Pages().GetNext(p);
        ranges.emplace_back(page->nFirst, page->nFirst + page->nSize - 1);
    }
    return ranges;
}

TEST(GridCache, PagePlacement)
{
    CKTGridCache cache;
    for (int i = 0; i < 150; ++i) ASSERT_TRUE(cache.SetRow(i, new CKTGridRow));
    EXPECT_EQ(PageRanges(cache), (std::vector<std::pair<int, int>>{{0, 149}})) << "rows 0-149 one page";
    cache.SetRow(150, new CKTGridRow);
    EXPECT_EQ(PageRanges(cache), (std::vector<std::pair<int, int>>{{150, 299}, {0, 149}})) << "150 a second page";

    CKTGridCache other;
    other.SetRow(200, new CKTGridRow);
    CKTGridRow* row = new CKTGridRow;
    // A page starts at the row that missed, as 200 did, not at a multiple of 150. Starting at 100
    // it could only reach 199, as 200 is taken; the 50 entries lost there are won back at the
    // front. That gives 50 to 199, with row 100 at entry 100 - 50 = 50.
    other.SetRow(100, row);
    EXPECT_EQ(PageRanges(other), (std::vector<std::pair<int, int>>{{50, 199}, {200, 349}}))
        << "shortened before the next page, extended backwards";
    EXPECT_EQ(other.Pages().GetHead()->pArrCachePage->GetAt(50), row) << "the row at entry 50";
    EXPECT_EQ(other.FindRow(100), row);
    EXPECT_FALSE(other.SetRow(-1, nullptr));
}

TEST(GridCache, SecondChanceTrimming)
{
    CKTGridCache cache;
    for (int page = 0; page < 5; ++page) cache.SetRow(page * 150, new CKTGridRow);
    // The sixth page exceeds the limit of five. All pages count as used, so the sweep clears their
    // flags and comes back to the oldest, page 0.
    cache.SetRow(5 * 150, new CKTGridRow);
    EXPECT_EQ(cache.GetPageCount(), 5);
    EXPECT_EQ(cache.FindRow(0), nullptr) << "the page that was oldest at the start is freed";
    // Every survivor lost its used flag; reading page 1 keeps it over the next trim.
    ASSERT_NE(cache.FindRow(150), nullptr);
    cache.SetRow(6 * 150, new CKTGridRow);
    EXPECT_NE(cache.FindRow(150), nullptr) << "a page read again survives";
    EXPECT_EQ(cache.FindRow(300), nullptr) << "the oldest unused page goes";
}

// The owner: answers row and cell queries from a function, counts them.
struct Owner {
    int queries = 0;
    int stopColumn = 99;       // no answer from this column on
    bool answerRows = true;
    int refusedRow = -1;       // no answer for this row
    std::set<int> rowsAsked;
    VARTYPE type = VT_I4;
    std::function<void(DAVI_GRID_DISPINFO*)> during;  // runs inside a query

    static BOOL CALLBACK Answer(DAVI_GRID_DISPINFO* info, LPARAM param)
    {
        Owner& self = *reinterpret_cast<Owner*>(param);
        ++self.queries;
        // The hook may ask the grid for rows and so re-enter this function. What follows reads
        // `info` again, so the answer is right only if a nested query leaves this record alone.
        if (self.during) self.during(info);
        if (info->item.m_nColumn == -1) {
            // Noted before the answer is decided, so a refused row counts as asked for too.
            self.rowsAsked.insert(info->item.m_nRow);
            info->dwData = static_cast<DWORD_PTR>(1000 + info->item.m_nRow);
            return self.answerRows && info->item.m_nRow != self.refusedRow;
        }
        if (info->item.m_nColumn >= self.stopColumn) return FALSE;
        info->value.vt = self.type;
        if (self.type == VT_DISPATCH)
            info->value.pdispVal = nullptr;
        else
            info->value.lVal = info->item.m_nRow * 10 + info->item.m_nColumn;
        return TRUE;
    }
};

class GridVirtual : public ::testing::Test {
protected:
    void SetUp() override
    {
        AddColumns(grid, {"A", "B", "C"});
        grid.EnableVirtualMode(&Owner::Answer, reinterpret_cast<LPARAM>(&owner));
        grid.SetVirtualRows(2000);
    }
    // Declared before the grid, so it is destroyed after it; the grid is given its address as the
    // callback parameter.
    Owner owner;
    CKTGridCtrl grid;
};

TEST_F(GridVirtual, OwnersAnswers)
{
    CKTGridRow* row = grid.GetRowById(7);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(owner.queries, 4) << "the row, then three cells";
    EXPECT_EQ(row->GetData(), 1007u);
    EXPECT_EQ(row->GetRowId(), 7);
    EXPECT_STREQ(row->GetItem(2)->GetLabel().GetString(), "72");
    EXPECT_EQ(grid.GetRowById(7), row) << "cached";
    EXPECT_EQ(owner.queries, 4);

    // Each change of the owner is tried on a row not asked for before, since a cached row would be
    // returned without a query.
    owner.stopColumn = 1;
    CKTGridRow* partial = grid.GetRowById(8);
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->GetItemCount(), 1) << "stops at the first column without an answer";

    owner.stopColumn = 99;
    owner.type = VT_DISPATCH;
    CKTGridRow* empty = grid.GetRowById(9);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetItem(0)->GetValue().vt, VT_EMPTY) << "a dispatch value is not taken";

    owner.answerRows = false;
    EXPECT_EQ(grid.GetRowById(10), nullptr) << "no answer for column -1: no row";
    EXPECT_EQ(grid.GetRowById(-1), nullptr);
    CKTGridCtrl plain;
    EXPECT_EQ(plain.CreateVirtualRow(0), nullptr) << "outside virtual mode";
}

TEST_F(GridVirtual, AccessibilityClientsSeeNoChildRows)
{
    grid.GetRowById(0);
    long count = -1;
    EXPECT_EQ(grid.get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 0);
    CKTGridCtrl plain;
    AddColumns(plain, {"A"});
    AppendI4(plain, 1, 1);
    AppendI4(plain, 2, 2);
    EXPECT_EQ(plain.get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 2);
}

TEST_F(GridVirtual, SelectionReappliedAfterEviction)
{
    ASSERT_NE(grid.GetRowById(500), nullptr);
    ASSERT_TRUE(grid.SetCurSel(CKTGridItemID(500, 1), 0x88));
    // Rows 150 apart fall on different pages, so more than five pages are read and the one with
    // row 500 is pushed out. Its selection has to survive in the grid, not in the row.
    for (int page = 0; page < 8; ++page) grid.GetRowById(1000 + page * 150);
    EXPECT_EQ(grid.GetCache().Pages().GetCount(), 5);
    CKTGridRow* again = grid.GetRowById(500);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->GetItem(1)->IsSelected());
    EXPECT_FALSE(again->GetItem(0)->IsSelected());
}

TEST_F(GridVirtual, NestedQueryKeepsTheOuterRecord)
{
    bool nested = false;
    owner.during = [&](DAVI_GRID_DISPINFO* info) {
        // Acts once, in the middle of row 3, between its columns 0 and 2. `nested` also proves
        // afterwards that the hook ran.
        if (info->item.m_nRow != 3 || info->item.m_nColumn != 1 || nested) return;
        nested = true;
        EXPECT_NE(grid.GetRowById(1200), nullptr) << "another row asked for while answering";
        EXPECT_EQ(grid.GetRowById(3), nullptr) << "the row being made is not made twice";
        EXPECT_EQ(info->item.m_nRow, 3) << "the outer record is untouched";
        EXPECT_EQ(info->item.m_nColumn, 1);
    };
    CKTGridRow* row = grid.GetRowById(3);
    ASSERT_TRUE(nested);
    ASSERT_NE(row, nullptr);
    // Had the nested queries for row 1200 overwritten the record, column 1 would not read 3 * 10 +
    // 1 = 31.
    EXPECT_STREQ(row->GetItem(1)->GetLabel().GetString(), "31");
    EXPECT_STREQ(row->GetItem(2)->GetLabel().GetString(), "32");
}

TEST_F(GridVirtual, CurrentAndHotItemsHeldByIdAcrossCacheChanges)
{
    ASSERT_TRUE(grid.SetCurSel(CKTGridItemID(0, 2), 0x88));
    grid.SetHotItem(CKTGridItemID(1, 0));
    for (int i = 0; i < 1000; ++i) {
        // Steps of 151 rows are longer than a page, and 151 shares no factor with 2000, so 1000
        // different rows are read and pages keep being replaced. Both items are looked up by id on
        // each call; a kept pointer could outlive its row.
        CKTGridRow* row = grid.GetRowById((i * 151) % 2000);
        ASSERT_NE(row, nullptr);
        CKTGridItem* current = grid.GetCurSelItem();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->GetGridItemID(), CKTGridItemID(0, 2));
        CKTGridItem* hot = grid.GetHotItem();
        ASSERT_NE(hot, nullptr);
        EXPECT_STREQ(hot->GetLabel().GetString(), "10");
    }
}

TEST(GridCache, HeldPagesStayUntilTheHoldEnds)
{
    CKTGridCache cache;
    CKTGridRow* first = new CKTGridRow;
    cache.SetRow(0, first);
    {
        // The scope ends the hold: its release runs the trim, taking the eight pages back to five.
        // Until then `first` stays valid, which matters to code that works on several rows at
        // once.
        CKTGridCacheHold hold(cache);
        for (int page = 1; page < 8; ++page) cache.SetRow(page * 150, new CKTGridRow);
        EXPECT_EQ(cache.GetPageCount(), 8);
        EXPECT_EQ(cache.FindRow(0), first) << "nothing is freed while held";
    }
    EXPECT_EQ(cache.GetPageCount(), 5) << "the release trims";
}

TEST_F(GridVirtual, TheSelectionOfARowMadeAgainFollowsTheDisplayOrder)
{
    CKTGridColumnsInfo& columns = grid.GetColumnsInfo();
    // Display order C, A, B.
    ASSERT_TRUE(columns.MoveColumn(0, 2)) << "C to the front";
    ASSERT_EQ(columns.GetDisplayedColumnAt(0), 2);
    ASSERT_NE(grid.GetRowById(40), nullptr);
    ASSERT_TRUE(grid.SetCurSel(CKTGridItemID(40, 2), 0x88));
    // The selection runs from C to A, neighbours in display order. Taken by column index, 0 to 2
    // would also cover B, index 1, so B being unselected shows that the display order is used.
    ASSERT_TRUE(grid.SetCurSel(CKTGridItemID(40, 0), 0x108));
    grid.SetVirtualRows(2000);  // every row made again
    CKTGridRow* again = grid.GetRowById(40);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->GetItem(2)->IsSelected()) << "C";
    EXPECT_TRUE(again->GetItem(0)->IsSelected()) << "A";
    EXPECT_FALSE(again->GetItem(1)->IsSelected()) << "B lies outside";
}

// A virtual grid in a window, for painting and keys.
struct VirtualWindow : EditingGrid<> {
    explicit VirtualWindow(int rows = 2000) : EditingGrid<>(0)
    {
        grid.EnableVirtualMode(&Owner::Answer, reinterpret_cast<LPARAM>(&owner));
        grid.SetVirtualRows(rows);
        grid.AdjustLayout();
    }
    Owner owner;
};

TEST(GridVirtualWindow, PaintingGoesOnPastARowTheOwnerRefuses)
{
    VirtualWindow v(100);
    v.owner.refusedRow = 3;
    v.grid.SetVirtualRows(100);  // every row asked for again
    v.owner.rowsAsked.clear();
    PixelCanvas canvas(300, 200);
    v.grid.OnDraw(CDC::FromHandle(canvas.dc()));
    // Whole rows of 20 pixels that fit the list area. At least six are needed, so that rows follow
    // the refused row 3.
    const int shown = v.grid.m_rectList.Height() / 20;
    ASSERT_GT(shown, 5);
    for (int row = 0; row < shown; ++row) EXPECT_EQ(v.owner.rowsAsked.count(row), 1u) << row;
    // The set is sorted, so its last element is the highest row number asked for; one row beyond a
    // partly visible one is still allowed.
    EXPECT_LT(*v.owner.rowsAsked.rbegin(), shown + 2) << "no row far below the view is asked for";
}

TEST(GridVirtualWindow, AShiftKeyKeepsTheCurrentRowItFetchedWhileItFetchesTheMovingEnd)
{
    VirtualWindow v;
    v.Current(0, 1);
    // The current row 0 and the moving end 1500 lie on different pages, so handling one key has to
    // fetch both rows.
    ASSERT_TRUE(v.grid.SetCurSel(CKTGridItemID(1500, 1), 0x108, TRUE));
    marlevo::user::InjectKey(VK_SHIFT, true);
    v.Pump();
    // Five pages, all read since the last trim, none holding the moving end:
    // fetching it frees the oldest page, the current row's.
    v.grid.SetVirtualRows(2000);
    for (int first : {0, 150, 300, 450, 600}) ASSERT_NE(v.grid.GetRowById(first), nullptr);
    marlevo::user::InjectKey(VK_RETURN, true);
    marlevo::user::InjectKey(VK_RETURN, false);
    v.Pump();
    marlevo::user::InjectKey(VK_SHIFT, false);
    v.Pump();
    EXPECT_EQ(v.Active(), CKTGridItemID(0, 1));
    // The cache may pass its limit while the key is handled, so the current row stays alive; the
    // bound holds again once the key is done.
    EXPECT_LE(v.grid.GetCache().GetPageCount(), CKTGridCache::kPagesKept) << "trimmed after the key";
}

}  // namespace
