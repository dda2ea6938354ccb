// The grid's column model: the columns in column-id order (owned), the
// sort state of each sorted column (1 ascending, -1 descending), the
// grouped columns in group-by-box order, the display order and the sort
// priority. A column id is an index in the model; display positions come
// from the order walk. The grid reads sort keys from here: the grouped
// columns first, then the sorted ones by priority.
// Thread contract: user-interface thread only.
#pragma once

#include <vector>

#include <afx.h>

#include "platform/afxgdi/Geometry.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/List.h"
#include "platform/mfc/Map.h"
#include "platform/mfc/Object.h"
#include "toolkit/grid/KTGridColumnsItem.h"

class CDC;
class CKTGridCtrl;
class CWnd;

class CKTGridColumnsInfo : public CObject {
    DECLARE_DYNAMIC(CKTGridColumnsInfo)
    friend class CKTGridCtrl;

public:
    CKTGridColumnsInfo();
    ~CKTGridColumnsInfo() override;
    CKTGridColumnsInfo(const CKTGridColumnsInfo&) = delete;
    CKTGridColumnsInfo& operator=(const CKTGridColumnsInfo&) = delete;

    void SetOwnerList(CKTGridCtrl* grid) { m_pWndList = grid; }
    CKTGridCtrl* GetOwnerList() const { return m_pWndList; }

    // ---- counts and the display-order walk ----
    int GetColumnCount(BOOL shownOnly = FALSE) const;
    int GetColumnOrderEnd() const;
    int GetNextDisplayedColumn(int& position) const;
    int GetFirstDisplayedColumn() const;
    int GetLastDisplayedColumn() const;
    int GetDisplayedColumnAt(int position) const;
    // The column shown at a display position, -1 out of range.
    int OrderToIndex(int position) const;
    // The column under a header point; area 0 caption, 1 resize zone (within
    // the tolerance of the right edge), 2 header button, 3 header check box.
    int HitTestColumn(CPoint point, BOOL resizeOnly, int tolerance, int* area = nullptr) const;
    // The column pressed in the header, -1 none.
    void SetPressedColumn(int column) { m_nPressedColumn = column; }
    int GetPressedColumn() const { return m_nPressedColumn; }
    void SetHotButtonColumn(int column) { m_nHotButtonColumn = column; }
    int GetHotButtonColumn() const { return m_nHotButtonColumn; }
    int GetColumnPosition(int column) const;
    BOOL IsColumnFrozen(int column) const;
    int GetShownColumns(CArray<int, int>& columns) const;
    // capacity -1: the column count.
    int GetShownColumnsArray(int* columns, int capacity) const;

    // ---- per-column attributes (neutral values for an invalid id) ----
    BOOL IsValidColumn(int column) const { return column >= 0 && column < m_arrColumns.GetSize(); }
    CKTGridColumnsItem* GetColumn(int column) const { return IsValidColumn(column) ? m_arrColumns[column] : nullptr; }
    LPCSTR GetColumnName(int column) const;
    virtual BOOL GetColumnHeaderTooltip(int column, CString& text) const;
    // The header tooltip of the column at the point (client coordinates).
    virtual CString GetColumnToolTip(int column, CPoint point) const;
    int GetColumnImage(int column) const;
    BOOL IsColumnImageOnly(int column) const;
    int GetColumnDataAlign(int column) const;
    int GetHeaderAlign(int column) const;
    BOOL GetColumnVisible(int column) const;
    BOOL IsColumnFixedSize(int column) const;
    BOOL IsColumnTextWrap(int column) const;
    BOOL IsColumnTruncated(int column) const;
    CWnd* GetColumnFilterWnd(int column) const;
    BOOL IsColumnResizable(int column) const { return IsValidColumn(column) && !IsColumnFixedSize(column); }
    // Keeps the display order in step; FALSE for an index out of range.
    BOOL SetColumnVisible(int column, BOOL visible);
    void SetColumnDataAlign(int column, int align);
    void SetColumnFixedSize(int column, BOOL fixed);
    void SetColumnExplicitWidth(int column, BOOL explicitWidth);
    BOOL SetColumnWidthRaw(int column, int width);
    // Not stretched: the width stored unzoomed. Stretched: the columns right
    // of this one absorb the change; a hidden column's width is only stored.
    BOOL SetColumnWidth(int column, int width);
    BOOL SetColumnDrawResult(int column, int value);
    int GetColumnDrawResult(int column) const { return IsValidColumn(column) ? m_arrColumns[column]->m_nDrawResult : 0; }
    // The header check box's state; the grid is repainted.
    void SetHeaderCheckState(int state);
    int GetHeaderCheckState() const { return m_nHeaderCheckState; }
    void EnableHeaderCheckBox(BOOL on) { m_bHeaderCheckBox = on; }
    // The column under the mouse in the header, -1 none.
    void SetHotColumn(int column) { m_nHotColumn = column; }
    // Set while the header drag window paints the dragged cell.
    BOOL m_bDrawingDragImage = FALSE;
    int GetHotColumn() const { return m_nHotColumn; }

    // ---- widths ----
    // Pixels on screen: the stored width scaled once by the grid's zoom
    // (rounded up), or the stretched width in stretch mode.
    int GetColumnWidth(int column) const;
    // The stored or automatic width, unscaled.
    BOOL QueryColumnWidth(int column, int& width, BOOL& automatic) const;
    BOOL GetStretchedWidth(int column, int& minWidth, int& width) const;
    BOOL ClampColumnWidth(int column, int& width) const;
    void GetColumnRect(int column, CRect& rect) const;
    BOOL IsStretchMode() const { return m_bStretchMode; }
    void SetStretchMode(BOOL on) { m_bStretchMode = on; }
    void SetAvailableWidth(int width) { m_nAvailableWidth = width; }
    void SetFrozenColumns(int count) { m_nFrozenColumns = count; }
    int GetFrozenColumnCount() const { return m_nFrozenColumns; }
    void SetScaleWidths(BOOL on) { m_bScaleWidths = on; }
    // Recomputes every column's stretched width for the available width;
    // the columns up to the fixed one (-1: none) keep their widths.
    void RecalcStretchedWidths(int availableWidth, int fixedColumn = -1);
    // The total width and, in stretch mode, the visible columns fitted into
    // the available width: stretchable columns share the room in proportion
    // to their widths, never below their minimum and never past the width.
    void RecalcWidths(int availableWidth, int fixedColumn);
    void RecalcFrozenWidth();

    // Header alignment bit: the image stands right of the caption.
    static constexpr int kHeaderImageRight = 0x1000;
    // Paints a header cell (or a group-by item, or a printed cell); on
    // return the rectangle's right edge is where the caption area ended.
    virtual void DrawColumn(CDC* dc, int column, CRect& rect, int margin, int inset, BOOL printLook, BOOL noArrow,
                            BOOL groupByLook);
    // The header button at the right of a header cell while the grid shows
    // header buttons; empty otherwise.
    CRect GetColumnButtonRect(const CRect& cell) const;
    // The caption's extent (leading blanks trimmed as the grid asks, line
    // feeds as blanks) plus a margin on each side.
    int GetHeaderCaptionWidth(CDC* dc, int column, int margin) const;
    int MeasureHeaderCaption(CDC* dc, CString caption, int margin) const;
    // Places and draws header image `image` in `area` for a caption
    // `captionWidth` wide (-1: all the room left), keeping room at the right
    // for a header button or a sort arrow; `area` becomes the caption's
    // room. Answers the width kept free right of the caption (an image on
    // the right).
    int DrawHeaderImage(CDC* dc, CRect& area, int image, int captionWidth, int align, BOOL reserveButton,
                        BOOL wantArrow);
    // The header button (when `button` is not empty), else the sort arrow
    // (when wanted and there is room), at the right of `cell`; the
    // caption's room ends left of it.
    void DrawHeaderButtonOrArrow(CDC* dc, const CRect& cell, CRect& area, int column, const CRect& button,
                                 BOOL noArrow, BOOL roomForArrow, int inset, int imageAtRight, COLORREF color);
    // Whether a header cell's room, before its image (-1: none) is placed,
    // leaves room for a sort arrow.
    BOOL HasRoomForArrow(int image, const CRect& area) const;

    // The effective widths plus the first column's extra areas.
    int GetTotalWidth() const { return m_nTotalWidth; }
    int GetFrozenWidth() const { return m_nFrozenWidth; }

    // ---- sorting and grouping ----
    int GetSortState(int column) const;
    int GetSortColumn() const;
    int GetSortColumnCount() const;
    // capacity -1: the sort columns plus the grouped ones.
    int GetSortColumns(int* columns, int capacity) const;
    void SetSortColumn(int column, BOOL ascending, BOOL add);
    void RemoveSortColumn(int column);
    void RemoveAllSortColumns();
    // The sort priority (column ids, highest first) and the display order.
    CArray<int, int>& SortingPriority() { return m_arrSortingPriority; }
    CArray<int, int>& ColumnOrder() { return m_arrColumnOrder; }
    BOOL IsMultipleSort() const { return m_bMultipleSort; }
    void EnableMultipleSort(BOOL on) { m_bMultipleSort = on; }
    int GetGroupColumnCount() const { return static_cast<int>(m_lstGroupingColumns.GetCount()); }
    int GetGroupColumnAt(int position) const;
    int GetGroupPosition(int column) const;
    BOOL IsColumnGrouped(int column) const { return GetGroupPosition(column) >= 0; }

    // ---- changes ----
    int InsertColumnItem(int position, LPCSTR caption, int width, int image, BOOL imageOnly);
    int InsertGroupColumn(int position, int column);
    BOOL RemoveGroupColumn(int column);
    virtual BOOL MoveColumn(int newPosition, int column);
    void DeleteAllColumns();
    // The model's change hook: the grid tells its owner.
    virtual void OnColumnsChanged();

protected:
    // One visible column in display order while widths are fitted.
    struct WidthEntry {
        int column = -1;
        int width = 0;     // stored or automatic, unzoomed
        int minWidth = 0;  // the width itself unless stretchable
        int fitted = 0;
        bool stretchable = false;
    };
    std::vector<WidthEntry> CollectWidths(int fixedColumn) const;
    static void FitStretchedWidths(std::vector<WidthEntry>& entries, int target);
    int ExtraAreasWidth() const;

    CArray<CKTGridColumnsItem*, CKTGridColumnsItem*> m_arrColumns;
    CMap<int, int, int, int> m_mapSortColumn;
    CList<int, int> m_lstGroupingColumns;
    CArray<int, int> m_arrColumnOrder;
    CArray<int, int> m_arrSortingPriority;
    BOOL m_bHeaderCheckBox = FALSE;
    BOOL m_bGroupByImages = FALSE;  // group-by items show their columns' images
    BOOL m_bGroupByAlign = FALSE;   // group-by items align their captions as the header does
    BOOL m_bInvertPressed = FALSE;  // the look asks for a dragged column's cell to be inverted
    int m_nHeaderCheckState = 0;
    int m_nHotColumn = -1;
    int m_nHotButtonColumn = -1;
    int m_nPressedColumn = -1;
    BOOL m_bStretchMode = FALSE;
    BOOL m_bScaleWidths = FALSE;  // QueryColumnWidth callers scale widths by the zoom
    int m_nAvailableWidth = 0;
    BOOL m_bMultipleSort = FALSE;
    int m_nFrozenColumns = -1;
    int m_nFrozenWidth = 0;
    int m_nTotalWidth = 0;
    int m_nReserved1 = 0;
    int m_nReserved2 = -1;
    int m_nReserved3 = -1;
    CKTGridCtrl* m_pWndList = nullptr;
    BOOL m_bEnableChangeHook = TRUE;

private:
    void DrawColumnBackground(CDC* dc, int column, const CRect& rect, BOOL printLook, BOOL groupByLook);
    // The first column's tree offsets and header check box; `area` shrinks past them.
    void DrawHeaderCheckBox(CDC* dc, CRect& area);
    // Places and draws the column's image; `area` becomes the caption's
    // room. Answers the width kept free right of the caption (image on the right).
    int DrawColumnImage(CDC* dc, int column, CRect& area, int margin, BOOL wantArrow, BOOL pressed, BOOL groupByLook);
    static int ZoomedWidth(int width, double scale);
    double GridScale() const;
    int MinWidth(int column) const;
};
