// The filter popup of one grid column: the value list dialog edits the
// column's record of the grid's value filter; OK's command 102 makes the
// grid lay itself out, which filters the rows again.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/grid/KTBaseFilterPopupMenu.h"

class CKTGridCtrl;
struct DAVI_FILTER_COLUMN_INFO;

class CKTGridFilterPopupMenu : public CKTBaseFilterPopupMenu {
public:
    CKTGridFilterPopupMenu(UINT command, const CStringList& values, DAVI_FILTER_COLUMN_INFO* info, CKTGridCtrl* grid);

    BOOL IsAllSelected() const override;
    void SetAllSelected(BOOL all) override;
    BOOL IsValueChecked(const CString& text) const override;
    void AddCheckedValue(const CString& text) override;
    void NotifyCommand(CWnd* target, UINT command) override;
    DAVI_FILTER_COLUMN_INFO* GetColumnInfo() const { return m_pInfo; }
    // The grid is going (or deleting the record): the popup forgets both.
    void Forget() { m_pInfo = nullptr; m_pGrid = nullptr; }

private:
    DAVI_FILTER_COLUMN_INFO* m_pInfo;
    CKTGridCtrl* m_pGrid;
};
