// Rows the owner removes while a handler of the grid still runs: a key or a
// click whose selection notice makes the owner remove the focused row, or
// every row. The rows go when the grid's message returns, never under the
// handler that still holds them (under AddressSanitizer a read of a freed
// row is a failure of its own).
#include <gtest/gtest.h>

#include <functional>

#include "GridEditFixture.h"

using namespace gridtest;

namespace {

int g_rowsFreed = 0;

class CountedRow : public CKTGridRow {
public:
    CountedRow(int columns, int blockSize) : CKTGridRow(columns, 0, blockSize) {}
    ~CountedRow() override { ++g_rowsFreed; }
};

class CountingGrid : public CKTGridCtrl {
public:
    CKTGridRow* CreateRow() override { return new CountedRow(0, 10); }
};

struct RemovalCase {
    const char* what;
    bool click;      // a click on row 2, else the Down key from row 1
    bool removeAll;  // the owner removes every row, else the row that lost the focus
    int removed;
};

const RemovalCase kRemovalCases[] = {
    {"a key whose notice removes the row it left", false, false, 1},
    {"a key whose notice removes every row", false, true, 6},
    {"a click whose notice removes the row it left", true, false, 1},
    {"a click whose notice removes every row", true, true, 6},
};

TEST(GridRowsUnderHandler, RowsRemovedByTheOwnerGoWhenTheGridsMessageReturns)
{
    for (const RemovalCase& c : kRemovalCases) {
        SCOPED_TRACE(c.what);
        EditingGrid<CountingGrid> f(6);
        f.Current(1, 0);
        g_rowsFreed = 0;
        int freedInsideNotice = -1;
        bool removing = true;
        f.spy.SetHandler([&](HWND, UINT message, WPARAM, LPARAM, LRESULT&) {
            if (message != VIVI_GRID_SEL_CHANGED || !removing) return false;
            removing = false;  // once: the removal itself changes the selection again
            if (c.removeAll) {
                f.grid.RemoveAll();
            } else if (CKTGridRow* left = f.grid.GetRowById(1)) {
                f.grid.RemoveRow(left);
            }
            freedInsideNotice = g_rowsFreed;
            return true;
        });
        if (c.click)
            f.Click(f.Center(2, 0));
        else
            f.Key(VK_DOWN);

        EXPECT_EQ(freedInsideNotice, 0) << "rows are held while the grid's handler runs";
        EXPECT_EQ(g_rowsFreed, c.removed) << "and freed when its message returns";
        EXPECT_EQ(f.grid.GetRowCount(), 6 - c.removed);
        f.spy.SetHandler(nullptr);
    }
}

}  // namespace
