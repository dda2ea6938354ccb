// The column chooser: a small tool window titled "Field Chooser" listing
// the grid's hidden columns. Columns are dragged onto it to hide them and
// out of it to show them again. Closing only hides it; it goes with its
// window (the grid forgets it then).
// Thread contract: user-interface thread only.
#pragma once

#include "platform/afxframe/CMiniFrameWnd.h"
#include "toolkit/grid/KTGridColumnListBox.h"

class CKTGridCtrl;
class CKTGridColumnsInfo;

class CKTGridColumnChooser : public CMiniFrameWnd {
public:
    explicit CKTGridColumnChooser(CKTGridColumnsInfo& columns);
    ~CKTGridColumnChooser() override;

    virtual BOOL Create(CKTGridCtrl* grid, const RECT& rect, CWnd* parent, BOOL themed);
    // The hidden columns the grid lets it show; the list hidden when none.
    virtual void RefreshList();
    CKTGridColumnListBox& GetList() { return m_wndList; }
    CKTGridCtrl* GetGrid() const { return m_pGrid; }
    BOOL IsEmpty() const { return m_bEmpty; }
    BOOL IsThemed() const { return m_bThemed; }
    void SetThemed(BOOL themed) { m_bThemed = themed; m_wndList.m_bThemed = themed; }
    // The text shown while nothing is listed.
    CString GetEmptyText() const;
    // How many lines the frame is sized for with `columns` columns.
    static int LinesFor(int columns);

protected:
    int OnCreate(LPCREATESTRUCT create);
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    void OnWindowPosChanged(WINDOWPOS* position);
    void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    int FillList();
    void FitToList(int columnCount);
    void KeepInsideWorkArea();
    CKTGridColumnListBox m_wndList;
    CKTGridCtrl* m_pGrid = nullptr;
    BOOL m_bEmpty = TRUE;
    BOOL m_bThemed = FALSE;
    CString m_strEmptyText;
};
