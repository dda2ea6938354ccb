// One column's edit in the grid's filter bar: every text change is the
// column's filter text; Esc empties it (or, when empty, the whole bar) and
// Tab moves along the bar.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/controls/KTEdit.h"

class CKTGridCtrl;

class CKTGridFilterEdit : public CKTEdit {
public:
    CKTGridFilterEdit(CKTGridCtrl* grid, int column) : m_pGrid(grid), m_nColumn(column) {}
    int GetColumn() const { return m_nColumn; }
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    BOOL GridHasWindow() const;
    CKTGridCtrl* m_pGrid;
    int m_nColumn;
};
