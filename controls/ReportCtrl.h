// CReportCtrl: a list view fixed to report view with full-row selection,
// per-cell text and background colours, sorting by a header click with a
// typed comparison (hexadecimal, decimal, date-time, text), check-box
// policies, in-place cell editing and flicker-free painting.
//
// Rows that have colours carry a CReportRowColors record as their item
// data; the record keeps the item data the row had before, which
// GetRowData hands back. Only records made by this control are taken as
// records: any other item data is left alone.
//
// The owner sets the plain fields after construction. The control reports
// to its parent with SendMessage and the UM_REPORT_* messages.
// Thread contract: user-interface thread only; no locks.
#pragma once

#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "platform/afxwin/CEdit.h"
#include "platform/afxwin/CListCtrl.h"
#include "platform/mfc/Array.h"

// Sent to the parent: a click changed a row's check box (wParam row, lParam the mouse message).
constexpr UINT UM_REPORT_CHECK_CLICKED = 0xA710;
// Sent to the parent after every sort by column (wParam column, lParam 1 ascending, 0 descending).
constexpr UINT UM_REPORT_SORTED = 0xA711;
// Sent to the parent when an edit changed a cell's text (wParam row, lParam column).
constexpr UINT UM_REPORT_CELL_EDITED = 0xA712;

// One row's colours: its former item data and one entry per column.
struct CReportRowColors {
    DWORD_PTR previousData = 0;
    CArray<COLORREF, COLORREF> textColors;
    CArray<COLORREF, COLORREF> backColors;
};

class CReportCtrl : public CListCtrl {
    DECLARE_DYNAMIC(CReportCtrl)

public:
    // Row state flags: one bit of each pair is reported, any combination applied.
    enum RowStateFlag : DWORD {
        kRowAll = 0x01,  // only in the mask of SetStateFlagsWhere: every row
        kRowSelected = 0x02,
        kRowUnselected = 0x04,
        kRowChecked = 0x08,
        kRowUnchecked = 0x10,
        kRowFocused = 0x20,
        kRowUnfocused = 0x40,
    };
    // Check-box policies.
    enum CheckboxMode : int { kCheckIgnored = 0, kCheckNormal = 1, kCheckSingle = 2, kCheckReadOnly = 3 };

    CReportCtrl();
    ~CReportCtrl() override;

    using CListCtrl::Create;
    // No parent: fails. No rectangle: the parent's client rectangle.
    virtual BOOL Create(CWnd* parent, UINT id, const RECT* rect = nullptr, DWORD style = WS_BORDER | WS_TABSTOP);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // Settings, as the owner leaves or sets them after construction.
    BOOL m_editable = FALSE;                  // allows in-place editing
    BOOL m_coloursOn = TRUE;                  // the custom draw applies the per-cell colours
    int m_checkboxMode = kCheckNormal;        // a CheckboxMode
    std::optional<CString> m_separatorText;  // rows reading it split the sort into groups

    // Colours.
    BOOL AttachRowColors(int row);
    void InitColumnColors(int column);
    void ResetRowColumnColors(int row);
    void SetRowBackground(int row, COLORREF colour);
    void FreeRowColors(int row);
    // The row's colour record, null when it has none.
    CReportRowColors* GetRowColors(int row) const;
    // The row's own item data: the one kept in its colour record when it has one.
    DWORD_PTR GetRowData(int row) const;
    int DeleteAllRows();

    // Sorting.
    void SortByColumn(int column, BOOL ascending);
    BOOL SortRowRange(int first, int last);
    int CompareRows(int rowA, int rowB) const;
    // The comparison of two cell texts that CompareRows applies.
    static int CompareCellTexts(const CString& a, const CString& b);
    int FindSeparatorRow(int after) const;
    int GetSortColumn() const { return m_sortColumn; }
    BOOL IsSortAscending() const { return m_sortAscending; }

    // Row states.
    DWORD GetRowStateFlags(int row) const;
    BOOL SetRowStateFlags(int row, DWORD flags);
    int SetStateFlagsWhere(DWORD mask, DWORD flags);
    void UncheckRowsAfter(int row);

    // In-place editing.
    BOOL StartCellEdit(int row, int column);
    BOOL FinishCellEdit(BOOL commit);
    BOOL IsCellEditing() const;
    CEdit* GetCellEditor() { return m_editor.get(); }
    int GetEditedRow() const { return m_editRow; }
    int GetEditedColumn() const { return m_editColumn; }

protected:
    BOOL TranslateEditKeys(MSG* msg);
    void HandleMouseClick(UINT message, CPoint point, BOOL editingAllowed);
    void QuickSortRows(std::vector<int>& rows, int low, int high) const;

    void OnCustomDraw(NMHDR* notify, LRESULT* result);
    void OnColumnClick(NMHDR* notify, LRESULT* result);
    int OnCreate(LPCREATESTRUCT create);
    void OnDestroy();
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonDblClk(UINT flags, CPoint point);
    void OnMButtonDown(UINT flags, CPoint point);
    void OnMButtonDblClk(UINT flags, CPoint point);
    LRESULT OnSetRedraw(WPARAM redraw, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    struct RowSnapshot {
        UINT stateFlags;
        DWORD_PTR data;
        std::vector<int> images;
        std::vector<CString> texts;
    };
    static DWORD FixedStyle(DWORD style);
    int HeaderColumnCount() const;
    BOOL IsValidRow(int row) const;
    RowSnapshot ReadRow(int row, int columns) const;
    void WriteRow(int row, const RowSnapshot& snapshot, int columns);
    int EditorAlignment(int column) const;
    BOOL PrepareEditor(int alignment);
    void PlaceEditor(int row, int column);
    void EditNeighbour(int row, int column);
    void RedrawNow();

    std::unordered_set<const CReportRowColors*> m_records;  // every record this control made and still owns
    std::unique_ptr<CEdit> m_editor;                          // created windowless, given a window on first use
    int m_editRow = -1;
    int m_editColumn = -1;
    int m_editorAlignment = 0;  // 0 left, 1 centre, 2 right
    int m_sortColumn = -1;
    BOOL m_sortAscending = TRUE;
    CRect m_paintRect;
    BOOL m_redrawOn = TRUE;  // WM_SETREDRAW: while off, colour changes repaint nothing
};
