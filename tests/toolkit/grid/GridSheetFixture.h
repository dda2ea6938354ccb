// A small sheet for the data-exchange tests: columns A.. of text cells
// "A1", "B1" ... (column letter, row number counted from 1), 20-pixel rows,
// on a headless desktop; cells read back as texts, ranges selected as a
// user would.
#pragma once

#include <string>
#include <vector>

#include "GridEditFixture.h"
#include "toolkit/grid/KTGridSerializeManager.h"

namespace gridtest {

inline std::string CellName(int row, int column)
{
    return std::string(1, static_cast<char>('A' + column)) + std::to_string(row + 1);
}

// Answers Yes to the clear and replace questions and counts them.
class YesGrid : public CKTGridCtrl {
public:
    BOOL ConfirmClearCells(CWnd* /*parent*/) override { return ++questions > 0; }
    BOOL ConfirmReplaceCells(CWnd* /*parent*/) override { return ++questions > 0; }
    int questions = 0;
};

template <class Grid = YesGrid>
struct Sheet {
    Grid grid;
    HWND owner = nullptr;

    Sheet(marlevo::testkit::MessageSpy& spy, int rows = 8, int columns = 6, int x = 0, const char* name = "sheet")
    {
        owner = spy.Create(name, WS_POPUP | WS_VISIBLE, x, 0, 400, 220);
        EXPECT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 220), CWnd::FromHandle(owner), 7));
        for (int c = 0; c < columns; ++c) grid.InsertColumn(c, std::string(1, static_cast<char>('A' + c)).c_str(), 60);
        grid.m_nCustomRowHeight = 20;
        for (int r = 0; r < rows; ++r) {
            CKTGridRow* row = NewRow(grid, static_cast<DWORD_PTR>(r + 1));
            for (int c = 0; c < columns; ++c) {
                Value v;
                MakeText(v, CellName(r, c).c_str());
                SetCell(row, c, v);
            }
            grid.AppendRow(row, FALSE);
        }
        grid.AdjustLayout();
        PumpWithPreTranslate();
    }
    ~Sheet()
    {
        if (grid.GetSafeHwnd() != nullptr) grid.DestroyWindow();
        PumpWithPreTranslate();
    }

    CKTGridItem* Item(int row, int column) { return grid.GetRowById(row)->GetItem(column); }
    std::string At(int row, int column) { return std::string(Item(row, column)->FormatItem().GetString()); }
    // Every cell, row by row.
    std::vector<std::string> All()
    {
        std::vector<std::string> cells;
        for (int r = 0; r < static_cast<int>(grid.GetDisplayRows().GetCount()); ++r)
            for (int c = 0; c < grid.GetRowById(r)->GetItemCount(); ++c) cells.push_back(At(r, c));
        return cells;
    }
    // The block's texts row by row.
    std::vector<std::string> Block(int left, int top, int right, int bottom)
    {
        std::vector<std::string> cells;
        for (int r = top; r <= bottom; ++r)
            for (int c = left; c <= right; ++c) cells.push_back(At(r, c));
        return cells;
    }
    void Select(int left, int top, int right, int bottom)
    {
        grid.SetCurSel(CKTGridItemID(top, left), 0x88, FALSE);
        grid.SetCurSel(CKTGridItemID(bottom, right), 0x148, FALSE);
    }
    void Current(int row, int column) { grid.SetCurSel(CKTGridItemID(row, column), 0x88, FALSE); }
    CKTGridSerializeManager& Manager() { return *grid.GetSerializeManager(); }
    // The owner data of the rows in display order.
    std::vector<long> Order() { return DisplayData(grid); }
};

// The texts the block held at the place it came from, for comparing.
inline std::vector<std::string> Names(int left, int top, int right, int bottom)
{
    std::vector<std::string> cells;
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) cells.push_back(CellName(r, c));
    return cells;
}

// Empties the clipboard when the test ends.
struct ClipboardCleared {
    ~ClipboardCleared()
    {
        if (::OpenClipboard(nullptr)) {
            ::EmptyClipboard();
            ::CloseClipboard();
        }
    }
};

}  // namespace gridtest
