// A grid row: its items in column-id order (owned), its child rows, the
// owner's data and the row's state. Rows form a tree: a group row may own
// child rows, which are shown while the row and all its ancestors are
// expanded. Every row of a grid, child rows included, is also in the
// grid's flat row list.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxgdi/Geometry.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/List.h"
#include "toolkit/grid/KTGridAccessibleElement.h"
#include "toolkit/grid/KTGridItem.h"

class CArchive;
class CDC;
class CKTGridCtrl;

class CKTGridRow : public CKTGridAccessibleElement {
    DECLARE_SERIAL(CKTGridRow)
    friend class CKTGridCtrl;

public:
    // Marks a group row made by grouping.
    static constexpr DWORD kFlagGeneratedGroup = 0x100;

    // A plain row.
    explicit CKTGridRow(int columns = 0, DWORD_PTR data = 0, int blockSize = 10);
    // A group row (the caption goes into an item the grid's factory adds).
    CKTGridRow(LPCSTR caption, DWORD_PTR data, int blockSize = 10);
    ~CKTGridRow() override;

    // ---- items ----
    // Takes the item; its column id becomes its index.
    void AddItem(CKTGridItem* item);
    CKTGridItem* GetItem(int column) const;
    int GetItemCount() const { return static_cast<int>(m_arrRowItems.GetSize()); }
    virtual BOOL CanReplaceItem(int column, CKTGridItem* newItem);
    // Tells the grid that an item's value changed.
    virtual void OnItemChanged(CKTGridItem* item, int row, int column);
    // Copies every item's value into the other row's item of the same index,
    // then the row's own state.
    void CopyTo(CKTGridRow& target) const;

    // ---- archive form ----
    // Storing writes the row's layout (its items are written by the caller);
    // loading reads it whole before assigning, nothing in test mode. The
    // line count is written and read only while the workspace's stored
    // state version is above 0x18000 (else the row has one line).
    void Serialize(CArchive& archive) override;
    virtual void StoreToArchive(CArchive& archive) const;
    virtual BOOL LoadFromArchive(CArchive& archive, BOOL testMode);
    static BOOL ArchiveHasLineCount();

protected:
    // The fields of the row layout, read whole before any is assigned.
    struct ArchiveFields {
        ULONGLONG data = 0;
        LONG group = 0, enabled = 1, allowEdit = 1, flags = 0, lines = 1;
    };
    static void ReadArchiveFields(CArchive& archive, ArchiveFields& fields);
    void AssignArchiveFields(const ArchiveFields& fields);

public:

    // ---- identity and owner ----
    CKTGridCtrl* GetOwnerList() const { return m_pWndList; }
    // Sets the grid on the row and its child rows (extra lines follow).
    void SetOwnerList(CKTGridCtrl* grid);
    int GetRowId() const { return m_nIdRow; }
    DWORD_PTR GetData() const { return m_dwData; }
    void SetData(DWORD_PTR data) { m_dwData = data; }
    BOOL IsGroup() const { return m_bGroup; }
    // A row without cells of its own is skipped by the search.
    virtual BOOL HasItems() const { return TRUE; }
    BOOL IsGeneratedGroup() const { return (m_dwFlags & kFlagGeneratedGroup) != 0; }
    DWORD GetFlags() const { return m_dwFlags; }
    void SetFlags(DWORD flags) { m_dwFlags = flags; }
    void ResetFlags() { m_dwFlags = 0; }
    BOOL IsExpanded() const { return m_bExpanded; }
    BOOL IsEnabled() const { return m_bEnabled; }
    void Enable(BOOL on) { m_bEnabled = on; }
    int GetLinesNumber() const { return m_nLines; }
    // Keeps the parent's multi-line count and the grid's extra-line total.
    void SetLinesNumber(int lines);
    const CRect& GetRect() const { return m_Rect; }
    // Gives the row the next id, lays it and its items out at y and
    // advances y by the row's height (0 when the row is hidden).
    virtual void Reposition(int& y);
    // Hooks of the layout: a new row or item rectangle may be changed
    // before it is stored; told the old rectangle after a move.
    virtual void AdjustRowRect(CRect& /*rect*/) {}
    virtual void AdjustItemRect(CKTGridItem* /*item*/, CRect& /*rect*/) {}
    virtual void OnPosSizeChanged(const CRect& /*oldRect*/) {}
    // The row takes part in the layout: not collapsed away, not filtered out.
    virtual BOOL IsItemVisible() const { return IsShown(); }
    // Items with an in-cell button place it again and are repainted.
    void AdjustItemButtons();
    // Puts a new item into the column's slot; the old item is destroyed.
    virtual BOOL ReplaceItem(int column, CKTGridItem* newItem, BOOL redraw = TRUE, BOOL reposition = TRUE);
    // Moves the row and its items; items of frozen columns stay on a
    // horizontal move and are repainted.
    void OffsetRow(int dx, int dy);

    // ---- parts of the row (indent: the row's tree indent) ----
    virtual void GetIndentRect(CRect& rect, int indent) const;
    virtual void GetExpandBoxRect(CRect& rect, int indent) const;
    virtual void GetCheckBoxRect(CRect& rect, int indent) const;
    virtual void GetContentRect(CRect& rect, int indent) const;
    virtual void GetTextRect(CRect& rect, int indent) const;
    // The row under a point: area 0 expand box, 1 the row, 2 an item, 4
    // the check box; column -1 and no item outside the items.
    CKTGridRow* HitTest(CPoint point, int& column, CKTGridItem*& item, int* area = nullptr);
    // The item of this row under the point answers its own hit test; null
    // when none holds the point.
    virtual CKTGridItem* HitTestItem(int* area, CPoint point);
    // Invalidates the row, merged blocks anchored in other rows and its
    // direct child rows.
    void RedrawRow();
    // A right click on the item under the point.
    virtual void OnRClickValue(CPoint point, BOOL itemChanged);
    virtual void OnClickName(CPoint /*point*/) {}
    virtual void OnRClickName(CPoint /*point*/) {}
    // A click on the value under the point (the item decides).
    virtual BOOL OnClickValue(UINT message, CPoint point);
    // A double click: VIVI_GRID_ITEM_DBLCLICK to the owner.
    virtual BOOL OnDblClk(CPoint point);
    // The colours of the row's editors: the grid's text colour; the group
    // brush for a group row, else the background brush; without either the
    // first item answers.
    virtual HBRUSH OnCtlColor(CDC* dc);
    // The row may be marked selected.
    virtual BOOL CanBeMarked() const { return TRUE; }
    // Items of the row follow the mouse (hover and leave): a shown row that
    // has them turns the grid's item hot tracking on.
    virtual BOOL HasHotTrackedItems() const { return FALSE; }
    virtual void OnBecomeCurrent(CKTGridRow* /*oldRow*/) {}
    virtual void OnLoseCurrent(CKTGridRow* /*newRow*/) {}

    // ---- in-place editing ----
    // Starts the editor of the enabled item under the point (without a
    // point: of the current item); TRUE when editing runs (a boolean item
    // needs no editor).
    virtual BOOL BeginEdit(const CPoint* point);
    // Ends the editor of every item that has one; TRUE.
    virtual BOOL EndEdit();
    virtual BOOL CanEndEdit();
    // Commits the edited item (announces the current item outside editing);
    // FALSE when its text was refused.
    virtual BOOL OnUpdateValue();
    virtual CKTGridItem* OnSelectCombo();
    // The starting key for the grid's current item when it is the row's.
    virtual BOOL OnEditStartChar(UINT ch);
    BOOL PushChar(UINT ch) { return OnEditStartChar(ch); }
    // A group row may edit its items.
    virtual BOOL CanEditGroupItems() const { return TRUE; }
    // The focus left for `newFocus`: FALSE keeps the edit open.
    virtual BOOL OnKillFocus(CWnd* newFocus);
    // The edited text differs from the item's text.
    virtual BOOL HasEditChanges();
    CWnd* GetInPlaceEdit() const;
    CWnd* GetInPlaceCombo() const;
    CWnd* GetInPlaceSpin() const;
    CWnd* GetInPlaceEditWnd() const { return GetInPlaceEdit(); }
    BOOL IsInPlaceEditing() const { return m_bInPlaceEdit; }
    void SetEditFailed() { m_nEditState = 2; }
    BOOL IsModified() const { return m_bModified; }
    BOOL IsEditAllowed() const { return m_bAllowEdit; }
    void AllowEdit(BOOL on) { m_bAllowEdit = on; }
    // Off: keys an open editor does not end editing with go to the current
    // item instead of the grid's standard editing keys.
    void SetStandardEditKeys(BOOL on) { m_bStandardEditKeys = on; }
    // Row header and check box shown before the items.
    virtual BOOL CanBeFocused() const { return TRUE; }

    // ---- accessibility: the row header cell and the items are children ----
    virtual BOOL FillAccessibilityData(CKTGridCtrl* grid, CKTAccessibilityData& data);
    virtual BOOL FillChildAccessibilityData(LONG child);
    HRESULT get_accChildCount(long* count) override;
    HRESULT get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT get_accParent(IDispatch** parent) override;
    HRESULT get_accName(VARIANT child, BSTR* name) override;
    HRESULT get_accValue(VARIANT child, BSTR* value) override;
    HRESULT get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT get_accState(VARIANT child, VARIANT* state) override;
    HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;

    // ---- drawing ----
    // The band of a group row.
    virtual void FillLeftOffset(CDC* dc, const CRect& rect);
    // A caption-style group row's caption; other rows draw nothing here.
    virtual void DrawName(CDC* dc, const CRect& rect);
    virtual void OnDrawAfterName(CDC* /*dc*/, const CRect& /*rect*/) {}
    virtual void DrawExpandBox(CDC* dc, const CRect& rect);
    virtual void DrawCurrentMarker(CDC* dc, const CRect& rect);
    // The row's cells within the bounding rectangle.
    virtual void DrawItems(CDC* dc, const CRect& bounds);
    BOOL IsNameTrimmed() const { return m_bNameIsTrimmed; }
    void SetBoldItems(BOOL on) { m_bBoldItems = on; }

    // ---- check box and mark ----
    int GetCheck() const { return m_nCheck; }
    // Only while the grid shows row check boxes; answers whether it does.
    BOOL SetCheck(int state);
    BOOL ToggleCheck();
    BOOL IsMarked() const { return m_bMarked; }
    void SetMarked(BOOL on) { m_bMarked = on; }

    // ---- tree ----
    CKTGridRow* GetParent() const { return m_pParent; }
    // Moves the row under the parent (or to the top level), keeping the
    // parents' multi-line counts.
    void SetParent(CKTGridRow* parent);
    BOOL AppendSubRow(CKTGridRow* child, BOOL recalc = TRUE);
    BOOL AddSubRow(CKTGridRow* child, CKTGridRow* after, BOOL recalc, BOOL atHead);
    virtual BOOL SetExpanded(BOOL expand = TRUE);
    virtual void OnExpand(BOOL /*expand*/) {}
    virtual int GetDepth() const;
    virtual BOOL HasExpandBox() const;
    virtual BOOL HasCheckBox() const;
    BOOL AreAncestorsExpanded() const;
    virtual BOOL IsFilteredOut() const;
    virtual BOOL IsShown() const;
    // Sub-rows nest at most this many levels below a top-level row; adding
    // one deeper is refused.
    static constexpr int kMaxNesting = 256;
    BOOL IsDescendantOf(const CKTGridRow* row) const;
    BOOL ContainsDescendant(const CKTGridRow* row) const;
    BOOL HasShownChild() const;
    BOOL HasNextSibling(BOOL shownOnly) const;
    CKTGridRow* GetSubRow(int index) const;
    int GetSubRowCount(BOOL recursive) const;
    void GetSubRows(CList<CKTGridRow*, CKTGridRow*>& rows, BOOL recursive) const;
    const CList<CKTGridRow*, CKTGridRow*>& SubRows() const { return m_lstSubRows; }
    CKTGridRow* FindSubRowByData(DWORD_PTR data) const;
    CKTGridRow* FindSubRowById(int id) const;
    BOOL IsCurrentOrMarked() const;

    // ---- texts ----
    virtual void GetName(CString& name) const;
    // Printing: the row's own text, its items on the page, and the spill of
    // texts into empty neighbours (reset: every extent back to none).
    virtual void PrintName(CDC* dc, CRect rect);
    virtual void PrintItems(CDC* dc, CRect rect);
    void CalcPrintOverflow(CDC* dc, BOOL reset);
    void PrintNameText(CDC* dc, CRect rect, const CString& text);
    virtual void GetValueText(CString& text) const;
    virtual void GetToolTipText(CString& text) const;

protected:
    void ResetState();
    // The item an accessibility child id names (after the row header cell).
    CKTGridItem* AccessibleItem(LONG child) const;
    HRESULT AnswerChildText(const VARIANT& child, BSTR* out, CString CKTAccessibilityData::*field);

    CArray<CKTGridItem*, CKTGridItem*> m_arrRowItems;
    CKTGridCtrl* m_pWndList = nullptr;
    DWORD_PTR m_dwData = 0;
    CRect m_Rect;
    int m_nEditState = 0;
    BOOL m_bInPlaceEdit = FALSE;
    BOOL m_bGroup = FALSE;
    BOOL m_bExpanded = TRUE;
    BOOL m_bMarked = FALSE;
    int m_nCheck = 0;
    BOOL m_bEnabled = TRUE;
    BOOL m_bStandardEditKeys = TRUE;
    BOOL m_bAllowEdit = TRUE;
    BOOL m_bModified = FALSE;
    BOOL m_bBoldItems = FALSE;
    DWORD m_dwFlags = 0;
    BOOL m_bNameIsTrimmed = FALSE;
    CKTGridRow* m_pParent = nullptr;
    CList<CKTGridRow*, CKTGridRow*> m_lstSubRows;
    BOOL m_bOwnsSubRows = FALSE;
    int m_nMultiLineSubRows = 0;
    int m_nIdRow = -1;
    int m_nLines = 1;
};
