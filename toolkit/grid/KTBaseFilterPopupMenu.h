// A popup menu whose lower part is the value list dialog of a column
// filter; the operations through which the dialog reads and writes the
// filter state are the subclass's.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/grid/KTGridFilterListDlg.h"
#include "toolkit/grid/KTGridFilterPopupMenuBar.h"
#include "toolkit/toolbars/KTPopupMenu.h"

class CKTBaseFilterPopupMenu : public CKTPopupMenu {
    DECLARE_DYNAMIC(CKTBaseFilterPopupMenu)
public:
    CKTBaseFilterPopupMenu(UINT command, const CStringList& values);

    virtual BOOL IsAllSelected() const = 0;
    virtual void SetAllSelected(BOOL all) = 0;
    virtual BOOL IsValueChecked(const CString& text) const = 0;
    virtual void AddCheckedValue(const CString& text) = 0;
    // Posts the command to the window (when it exists).
    virtual void NotifyCommand(CWnd* target, UINT command);

    CKTPopupMenuBar* GetMenuBar() override { return &m_wndFilterBar; }
    void LayoutAndPosition() override;
    CKTGridFilterListDlg& GetListDialog() { return m_dlgList; }

protected:
    int OnCreate(LPCREATESTRUCT create);
    void OnDestroy();
    void OnWindowPosChanging(WINDOWPOS* position);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()

    CKTGridFilterPopupMenuBar m_wndFilterBar;
    CKTGridFilterListDlg m_dlgList;
};
