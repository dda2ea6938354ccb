// The grid control: a spreadsheet-like list window of rows of cells under
// a header of columns, with sorting on several columns, grouping with
// generated group rows, a tree of rows, a virtual mode whose rows the
// owner supplies page by page, and the column layout kept in the registry.
// The grid owns its rows (every row, child rows included, is in m_lstRows
// in tree order), the rows own their items. Row ids are display positions
// renumbered by every placement; column ids are indexes in the column
// model. Most of the data model works without a window; notifications and
// the layout message need one. The colour bar a colour item opens calls
// back through UpdateColor, OnDrawColorBox and OnColorBarClosed.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/afxgdi/GdiObject.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/List.h"
#include "platform/mfc/Map.h"
#include "toolkit/controls/KTInplaceToolTipCtrl.h"
#include "toolkit/controls/KTScrollBar.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/graphics/KTAnimationManager.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/grid/KTGridCache.h"
#include "toolkit/grid/KTGridPage.h"
#include "toolkit/grid/KTGridColumnsInfo.h"
#include "toolkit/grid/KTGridDefs.h"
#include "toolkit/grid/KTFilterClearButton.h"
#include "toolkit/grid/KTGridColumnChooser.h"
#include "toolkit/grid/KTHeaderItemDragWnd.h"
#include "toolkit/grid/KTHeaderItemDropWnd.h"
#include "toolkit/grid/KTGridRow.h"
#include "toolkit/visual/KTGridColorData.h"

class CArchive;
class CImageList;
class CToolTipCtrl;
class CKTRegistry;
class CKTGridItem;
struct CPrintInfo;
class CKTGridRow;
class CKTGridDataStateIconSet;
class CKTGridColumnChooser;
class CKTHeaderItemDragWnd;
class CKTHeaderItemDropWnd;
class CKTGridSerializeManager;
class CKTGridFilter;
class CKTBaseFindDlg;
class CKTGridFilterEdit;
class CKTGridFilterPopupMenu;
struct DAVI_FILTER_COLUMN_INFO;
class CMenu;
class CKTGridCtrlDropTarget;
class COleDataObject;

// Rows sorted by the grid's comparison.
class CKTSortableArray : public CArray<CKTGridRow*, CKTGridRow*> {};

typedef BOOL(CALLBACK* KT_GRID_FILTER_CALLBACK)(WPARAM row, LPARAM param);

// What a header part is painted with: kind 1 column header cell, 2 row
// header cell, 3 select-all corner; state 1 normal, 2 hot, 3 pressed.
struct CKTGridHeaderParams {
    int nKind = 0;
    int nState = 1;
    BOOL bSelected = FALSE;
    int nColumn = -1;
    CKTGridRow* pRow = nullptr;
    CRect rect;
    CRect rectInsets;       // left, top, right, bottom widths
    CRect rectOuterInsets;  // the widening the clip gets
};

// A header cell drawn or printed from a record rather than from a column:
// the column it stands for (its sort arrow and button; -1 none), its
// caption, alignment (bit 0 right, bit 1 centre), whether it shows an image
// (printing: the caption then starts at the left) and whether the caption
// wraps. Drawing on screen also reads the image index, the text margin,
// the arrow inset, the left offset and the switches below, and answers
// whether the caption was cut.
struct CKTGridHeaderItem {
    int nColumn = -1;
    CString strText;
    int nAlign = 0;
    BOOL bHasImage = FALSE;
    BOOL bMultiLine = FALSE;
    int nImage = -1;
    int nTextMargin = 0;
    int nArrowInset = 0;
    int nLeftOffset = 0;
    BOOL bGroupByLook = FALSE;
    BOOL bImageOnRight = FALSE;
    BOOL bNoImageIfFixed = FALSE;
    BOOL bNoImage = FALSE;
    BOOL bNoSortArrow = FALSE;
    BOOL bNoButton = FALSE;
    BOOL bNotColumn = FALSE;
    BOOL bTruncated = FALSE;  // out: the caption did not fit
};

class CKTGridCtrl : public CKTWnd, public CKTControlCreator, public CKTAnimationManager {
    DECLARE_DYNAMIC(CKTGridCtrl)
    friend class CKTGridColumnsInfo;
    friend class CKTGridRow;
    friend class CKTGridItem;

public:
    using RowList = CList<CKTGridRow*, CKTGridRow*>;

    CKTGridCtrl();
    ~CKTGridCtrl() override;

    // Sets every switch, counter and rectangle to its default; construction
    // calls it, a subclass changes defaults by overriding it.
    virtual void SetDefaults();

    // The window of the class "DAVIGridCtrl", with an empty title.
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // Made in place of a dialog's placeholder control: the grid, or null.
    CWnd* Create(CWnd* parent, UINT id, DWORD style, const CRect& rect, LPVOID param) override;
    // Runs once the window exists (from the create handler).
    virtual void InitWindow();
    // The grid's own 14 x 14 glyphs, scaled to the window's DPI.
    virtual void LoadGlyphs();
    // The cursors of a header drag, shared by all grids and loaded when the
    // first grid window is made: a column about to be removed, and no drop.
    static HCURSOR GetRemoveColumnCursor();
    static HCURSOR GetNoDropCursor();
    virtual void UpdateColors();
    virtual void DeleteColorObjects();
    virtual void DeleteFonts();
    virtual void AdjustLayout();

    // ---- colour bar of a colour item ----
    // The colour chosen in the colour bar the grid owns (-1: automatic).
    virtual void UpdateColor(COLORREF color) { SetCurrentItemColor(color); }
    // May draw a box of the bar itself: FALSE leaves it to the bar.
    virtual BOOL OnDrawColorBox(CDC* /*dc*/, const CRect& /*rect*/, COLORREF /*color*/, BOOL /*automatic*/,
                                BOOL /*checked*/, BOOL /*disabled*/)
    {
        return FALSE;
    }
    // The colour bar the grid owns is closing: the colour item forgets its popup.
    virtual void OnColorBarClosed();
    // The colour of the current item when it is a colour item.
    virtual void SetCurrentItemColor(COLORREF color);

    // ---- factories ----
    virtual CKTGridRow* CreateRow();
    virtual CKTGridRow* CreateRow(int columns);
    virtual CKTGridRow* CreateMultiLineRow(int lines);
    virtual CKTGridRow* CreateGroupRow(LPCSTR caption);
    virtual CKTGridRow* CreateCaptionRow(LPCSTR caption);
    // An item of the column's registered class (else the default class,
    // else CKTGridItem); null when its initialisation fails.
    virtual CKTGridItem* CreateItem(int row, int column);
    // Initialises a new item for its cell; FALSE deletes it.
    virtual BOOL InitItem(CKTGridItem* item, int row, int column);
    void SetItemRTC(int column, CRuntimeClass* itemClass);
    void SetDefaultItemRTC(CRuntimeClass* itemClass) { m_pDefaultItemClass = itemClass; }
    // Reads an item from the archive and appends it when its column is the
    // row's next one.
    virtual BOOL ReadRowItem(CArchive& archive, CKTGridRow* row, int column);

    // ---- rows ----
    int AppendRow(CKTGridRow* row, BOOL recalc = TRUE);
    int AppendNamedRow(LPCSTR caption, BOOL recalc = TRUE);
    int InsertRowAfter(int position, CKTGridRow* row, BOOL recalc = TRUE);
    int InsertRowBefore(int position, CKTGridRow* row, BOOL recalc = TRUE);
    void SetupRowItems(CKTGridRow* row, int columns, int rowId);
    BOOL RemoveRowAtPosition(POSITION position, BOOL recalc = TRUE);
    BOOL RemoveRow(CKTGridRow* row, BOOL recalc = TRUE);
    int RemoveRows(const CList<POSITION, POSITION>& positions, const RowList& rows);
    virtual void RemoveAll();
    virtual BOOL CanReplaceItem(int row, int column, CRuntimeClass* newClass);
    virtual void RebuildSortedRows();
    virtual int CompareItems(const CKTGridItem* a, const CKTGridItem* b) const;
    virtual int CompareRows(const CKTGridRow* a, const CKTGridRow* b, int column) const;
    virtual int CompareGroups(const CKTGridRow* a, const CKTGridRow* b, int column) const;
    virtual int CompareBySortKeys(const CKTGridRow* a, const CKTGridRow* b) const;
    virtual BOOL IsSortableRow(const CKTGridRow* /*row*/) const { return TRUE; }
    virtual int GetGroupNumber(const CKTGridRow* /*row*/, int /*column*/) const { return -1; }
    virtual BOOL GetGroupCaptionByNumber(int /*column*/, int /*number*/, CString& /*caption*/) const { return FALSE; }
    virtual CKTGridRow* CopyRow(CKTGridRow* source);
    virtual int CopySubRows(CKTGridRow* source, CKTGridRow* target);
    virtual void CleanUp();
    virtual void FreeRow(CKTGridRow* row);
    int GetExtraRowsHeight() const;
    void SetQuickSort(BOOL on) { m_bQuickSort = on; }
    // The rows in display order (the sorted list while sorting or grouping).
    const RowList& GetDisplayRows() const;
    const RowList& GetRows() const { return m_lstRows; }
    const RowList& GetGroupRows() const { return m_lstGroupRows; }

    // ---- row tree, lookups, texts ----
    virtual BOOL ExpandRow(CKTGridRow* row, BOOL expand = TRUE);
    CKTGridRow* GetRowById(int id);
    BOOL IsEmpty() const;
    int GetRowCount(BOOL withGroupRows = FALSE) const;
    CKTGridRow* FindRowByData(DWORD_PTR data, BOOL recursive = TRUE) const;
    BOOL IsRowShown(const CKTGridRow* row) const;
    // The bar's filter with ancestors and groups, then the owner's callback.
    virtual BOOL IsRowFilteredOut(const CKTGridRow* row) const;
    virtual BOOL GetGroupRowCaption(const CKTGridRow* row, CString& text) const;
    virtual void GetRowHeaderText(CString& text, const CKTGridRow* row) const;
    virtual CString GetGroupCaptionText(int column, CKTGridItem* item) const;
    // An item's value changed: VIVI_GRID_ITEM_CHANGED to the owner.
    virtual void OnItemChanged(CKTGridItem* item, int row, int column);

    // ---- placement and the layout pass ----
    // Lays out every row from the top of the rows area (frozenOnly: only
    // the frozen rows), tracking the rows shown and the merged blocks.
    virtual void RepositionRows(BOOL frozenOnly = FALSE);
    // Notes a placed row (its display index) among the rows shown.
    void TrackShownRow(CKTGridRow* row, int index, POSITION at = nullptr);
    // The position of the first shown row in the list (null when none).
    POSITION FirstShownRowPosition(const RowList& rows) const;
    // Forgets what the last placement found in the display list: call it
    // before the list loses a row.
    void ForgetPlacedRows();
    // The row with the id by the last placement; null when it is not known there.
    CKTGridRow* PlacedRow(int id) const;
    // Some row of the range can be on screen.
    BOOL IsRangeInShownRows(const CKTGridRange& range) const;
    // Gives each merged block its rectangle once its anchor is placed.
    void UpdateMergedItems();
    // A placed item of a merged block: the block unites its rectangle.
    void OnMergedItemPlaced(CKTGridItem* item, const CRect& rect);
    // The rectangle of a merged range from its anchor cell.
    virtual CRect GetMergedItemRect(const CKTGridRange& range, CKTGridItemID anchor);
    // Replaces the row's item at the column by a new one of the kind;
    // testOnly only asks whether it may.
    virtual BOOL ReplaceItem(CRuntimeClass* kind, CKTGridRow* row, int column, BOOL testOnly = FALSE);
    virtual int GetExpandBoxWidth() const { return m_nBoxSize; }
    virtual void InvalidateScrolledStrip(int /*delta*/) {}
    // Moves every laid-out row and item by (dx, dy) without a layout pass;
    // frozen rows keep their place vertically.
    virtual void ScrollRowsBy(int dx, int dy);
    // Totals, pages and positions of both scroll bars from the rows area and
    // the content; each bar is updated on its own.
    void AdjustScrollBars();
    // The height of every laid-out row, frozen ones included.
    virtual int GetTotalRowsHeight() const;
    // AdjustScrollBars had to move the vertical position.
    virtual void OnVScrollPosChanged(int /*newPosition*/, int /*oldPosition*/) {}
    int m_nVertScrollPage;
    int m_nHorzScrollPage;
    // Rows of a group column indent (grouped columns x base height); the
    // left offset where expand boxes and the current-row marker sit.
    virtual int GetGroupIndent() const;
    virtual int GetExtraLeftOffset() const;
    int GetRowIndent(const CKTGridRow* row) const;
    BOOL HasCustomGridLineColor() const { return m_ColorData.horzLineColor != CKTGridColorData::kNoColor; }

    // ---- areas (client coordinates; printDC null on screen) ----
    virtual CRect GetGroupByBoxRect(CDC* printDC, const CRect& client);
    virtual CRect GetHeaderRect(CDC* printDC, const CRect& client);
    virtual CRect GetFilterBarRect(CDC* printDC, const CRect& client);
    virtual CRect GetRowHeaderRect(CDC* printDC, const CRect& client);
    virtual CRect GetSelectAllRect(CDC* printDC, const CRect& client);
    virtual CRect GetFrozenRowsRect(CDC* printDC, const CRect& client);
    virtual CRect GetListRect(CDC* printDC, const CRect& client);
    // The row header width with the zoom (rounded up).
    int GetZoomedRowHeaderWidth() const;
    // One column in stretch mode without header or group-by box: the bars
    // start below the header area.
    BOOL IsListLike() const;
    // The in-place edit's margins and the offset that centres it in a row.
    virtual void CalcEditMargins();
    // The frame round a single selected range, and its clip.
    virtual CRect GetSelectionFrameRect();
    // A 96-DPI value at the window's DPI.
    int ScaleForWindow(int value) const;

    // ---- painting (OnDraw into a memory DC; every area virtual) ----
    virtual void OnDraw(CDC* dc);
    virtual void FillBackground(CDC* dc, const CRect& rect);
    virtual void FillRowHeaderColumn(CDC* dc, const CRect& rect) { FillBackground(dc, rect); }
    // The square between the two scroll bars, after the vertical bar's style.
    void FillScrollBarCorner(CDC* dc, const CRect& rect);
    virtual void DrawRows(CDC* dc);
    // The merged blocks met while the rows were drawn, each once over its
    // whole rectangle.
    virtual void DrawMergedItems(CDC* dc);
    // One merged block on screen, split round the frozen columns and rows.
    void DrawMergedBlock(CDC* dc, CKTGridItem* anchor, const CKTGridRange& range, const CRect& rect,
                         const CRect& paintClip);
    virtual void DrawRowHeaderCell(CDC* dc, CKTGridRow* row);

    // ---- printing (all values in printer units) ----
    // Printer fonts scaled from the grid's font; none for the stock system
    // font (the screen font prints). Answers OnPrintFontsCreated.
    virtual int CreatePrintFonts(CDC* printDC);
    virtual int OnPrintFontsCreated() { return 1; }
    virtual void DeletePrintFonts();
    // Half an inch on each side.
    virtual CRect GetPrintMargins(CDC* printDC);
    // The page areas within the print info's drawing rectangle, then the
    // pages; answers the page count.
    virtual int PreparePrintLayout(CDC* printDC, CPrintInfo* info);
    // Pages down by rows, each cut across by columns; answers the count
    // (0 when a virtual grid has no row height).
    virtual int CalcPrintPages(CDC* printDC);
    virtual int AddPrintPagesAcross(const CKTGridPage& rows, const CRect& area);
    virtual BOOL PreparePrintRange(CPrintInfo* info, int first, int last);
    // The job's start on a printer (flag, DC, fonts) and its end (the
    // screen layout back).
    virtual void OnBeginPrinting(CDC* printDC, CPrintInfo* info);
    virtual void OnEndPrinting(CDC* printDC, CPrintInfo* info);
    virtual void PreparePage(CDC* printDC, CPrintInfo* info);
    virtual void PrintPage(CDC* printDC, CPrintInfo* info);
    virtual void OnPrintPageHeader(CDC* printDC, CPrintInfo* info);
    virtual void OnPrintPageFooter(CDC* printDC, CPrintInfo* info);
    virtual CRect GetPageHeaderRect(CDC* /*printDC*/, CPrintInfo* /*info*/) { return CRect(); }
    virtual CRect GetPageFooterRect(CDC* /*printDC*/, CPrintInfo* /*info*/) { return CRect(); }
    virtual void PrintHeader(CDC* printDC, CPrintInfo* info);
    virtual void PrintColumnHeader(CDC* printDC, int column, const CRect& cell, const CRect& clip);
    // A header cell from a record: its text, the sort arrow of its column
    // and its four edges within the clip.
    virtual void PrintHeaderItem(CDC* printDC, const CRect& cell, const CRect& clip, const CKTGridHeaderItem& item);
    virtual void PrintHeaderItemText(CDC* printDC, const CRect& cell, const CRect& clip, const CKTGridHeaderItem& item);
    // Text drawn within the clip; answers the height drawn.
    virtual int DrawItemText(CDC* dc, const CString& text, const CRect& rect, UINT format, const CRect& clip);
    virtual void PrintSelectAllArea(CDC* printDC);
    virtual void PrintRows(CDC* printDC, CPrintInfo* info);
    // FALSE: the row starts below the page.
    virtual BOOL PrintRow(CDC* printDC, CPrintInfo* info, CKTGridRow* row);
    virtual void PrintRowHeader(CDC* printDC, CPrintInfo* info, CKTGridRow* row);
    virtual void PrintRowHeaderText(CDC* printDC, CPrintInfo* info, CKTGridRow* row, const CRect& rect);
    CRect GetPrintRowsRect() const;
    // The current page: the rows and group rows printed before it in its
    // column band (and before the printed range), and the height they take.
    int GetPrintPrecedingRows() const { return m_nPrintPrecedingRows; }
    int GetPrintPrecedingGroupRows() const { return m_nPrintPrecedingGroupRows; }
    int GetPrintPageOffset() const { return m_nPrintPageOffset; }
    virtual void PrintExpandBox(CDC* printDC, CKTGridRow* row, const CRect& rect);
    // The merged blocks queued on the page, each printed once.
    void PrintMergedItems(CDC* printDC);
    // Queues a merged item once per block for DrawMergedItems.
    void AddPendingMergedItem(CKTGridItem* item);
    // Printed colours, numbered from 1: 2 grid lines (and the group-by
    // box's), 3 header background (and the group-by box's), 4 group row
    // band, 6 indent area, 7 group row background, 8 row lines, 9 text and
    // expand boxes. A colour left at -1 prints in its default.
    COLORREF GetPrintColor(int index) const;
    void SetPrintColor(int index, COLORREF color) { m_clrPrint[index - 1] = color; }
    // Fills the set with the default colours; answers 0.
    virtual int SetDefaultPrintColors();
    int GetPageCount() const { return static_cast<int>(m_arrPages.GetSize()); }
    const CKTGridPage& GetPage(int index) const { return m_arrPages[index]; }
    int GetPrintScaleX() const { return m_nPrintRatioX; }
    int GetPrintScaleY() const { return m_nPrintRatioY; }
    const CRect& GetPrintClip() const { return m_rectPrintClip; }
    int GetPrintCheckBoxWidth() const { return m_nPrintCheckBoxWidth; }
    // A data state icon and its margin, in printer units.
    int GetPrintStateIconWidth() const;
    // The margin beside a printed image (3 window pixels zoomed, at least
    // 1), in printer units.
    int GetPrintImageMargin() const;
    virtual int GetTextIndent() const { return 3; }
    // The indent of a cell's text while printing, in printer units.
    int GetPrintTextIndent() const;
    void EnableTextOverflow(BOOL on) { m_bTextOverflow = on; }
    BOOL IsTextOverflow() const { return m_bTextOverflow; }
    // Whether an item's custom left and right edges bound its in-place editor.
    void EnableCustomEditBounds(BOOL on) { m_bCustomEditBounds = on; }
    BOOL IsCustomEditBoundsEnabled() const { return m_bCustomEditBounds; }
    BOOL m_bPrintSplitColumns = TRUE;
    virtual void DrawRowHeaderText(CDC* dc, CKTGridRow* row, const CRect& rect, BOOL selected);
    virtual void DrawGroupByBox(CDC* dc, const CRect& rect);
    // The group-by box on a printed page, in the print colours.
    void PrintGroupByBox(CDC* printDC, const CRect& rect);
    // The grouped columns' cells in the box, on screen or on a page.
    void DrawGroupByItems(CDC* dc, const CRect& rect, BOOL printing);
    virtual void DrawHeader(CDC* dc);
    virtual void FillHeader(CDC* dc, const CRect& rect);
    virtual void DrawColumnHeaderCell(CDC* dc, const CRect& rect, int column);
    // A header cell from a record: background, image, button or sort arrow
    // and caption, as a column's header cell is drawn.
    virtual void DrawHeaderItem(CDC* dc, CRect rect, CKTGridHeaderItem& item);
    virtual void DrawHeaderItemText(CDC* dc, CRect rect, CKTGridHeaderItem& item);
    // -1: the DC keeps its colour.
    virtual COLORREF GetHeaderTextColor(BOOL selected, BOOL disabledCheck);
    virtual void DrawColumnImageOrSortArrow(CDC* dc, const CRect& rect, int column, BOOL sortArrow);
    virtual void DrawSortArrow(CDC* dc, const CRect& rect, BOOL ascending);
    // Header cells carry a drop-down button (while column filtering is on).
    virtual BOOL HasHeaderButtons() const { return m_bColumnFilter; }
    virtual void DrawHeaderButton(CDC* dc, const CRect& rect, int column, BOOL pressed, COLORREF color);
    virtual void DrawSelectAll(CDC* dc);
    virtual void DrawFilterBar(CDC* dc);
    // The bar's part over the row header, with the search glyph while no
    // column has a filter text.
    void DrawFilterBarCorner(CDC* dc);
    // Keeps the painting off the filter bar's controls, which draw themselves.
    void ExcludeFilterBarControls(CDC* dc);
    virtual void DrawFrozenLines(CDC* dc);
    virtual void DrawSelectionFrame(CDC* dc);
    virtual void DrawDropMarker(CDC* dc);
    virtual void DrawDropFrame(CDC* dc);
    virtual void FillTopStrip(CDC* dc);
    virtual void FillBottomStrip(CDC* dc);
    virtual void DrawBorder(CDC* dc, const CRect& rect);
    virtual HFONT SelectGridFont(CDC* dc);
    virtual void FillHeaderArea(CDC* dc, const CKTGridHeaderParams& params);
    virtual void DrawHeaderPart(CDC* dc, const CKTGridHeaderParams& params);
    void GetHeaderInsets(CKTGridHeaderParams& params) const;
    // The select-all mark in a coloured corner: 70 % text, 30 % fill.
    static COLORREF SelectAllMarkColor(const CKTGridColorData::ColorData& colors);
    // ---- rows and cells ----
    // FALSE: the row starts below the painted area (the walk ends).
    virtual BOOL DrawRow(CDC* dc, CKTGridRow* row);
    virtual void FillIndent(CDC* dc, const CRect& rect, CKTGridRow* row, BOOL separator);
    // Fills a selected cell and answers its text colour.
    virtual COLORREF FillSelectedCell(CDC* dc, const CRect& rect, CKTGridItem* item);
    virtual void DrawTreeLines(CDC* dc, CKTGridRow* row, const CRect& rect);
    // The rectangle actually used comes back in rect.
    virtual void DrawCheckBox(CDC* dc, CRect& rect, int state, BOOL highlighted, BOOL pressed, BOOL enabled,
                              int horzAlign = 0, int vertAlign = 0);
    virtual void DrawExpandBox(CDC* dc, CKTGridRow* row, const CRect& rect, BOOL expanded, BOOL currentOrMarked);
    virtual BOOL DrawEditMarker(CDC* dc, CKTGridRow* row, const CRect& rect);
    virtual BOOL IsEvenRow(CKTGridItemID id) const { return (id.m_nRow & 1) == 0; }
    // Draws the text; TRUE when it did not fit (truncated or lines cut).
    virtual BOOL DrawTextInRect(CDC* dc, CString text, CRect rect, UINT format, const CRect* clip = nullptr,
                                BOOL noMeasuring = FALSE);
    virtual COLORREF GetDisabledTextColor();
    // The grid paints greyed: its window is disabled and it greys out.
    BOOL IsDrawnDisabled() const;
    // Header images.
    virtual CSize GetHeaderImageSize();
    virtual CSize GetItemImageSize();
    virtual double GetHeaderImageScale();
    virtual double GetItemImageScale();
    int GetHeaderImageGap() const { return ScaleForWindow(2); }
    // Draws image `index` of the strip into rect by the alignments (0 left
    // or top, 1 centre, 2 right or bottom); FALSE when nothing was drawn.
    BOOL DrawImageInRect(CWnd* window, CDC* dc, CRect& rect, CKTToolBarImages& images, int index, int horzAlign,
                         int vertAlign, double scale);
    virtual int GetSortImageIndex(int column, BOOL sorted);
    BOOL LoadSortImages();
    CKTToolBarImages& GetSortImages() { return m_imagesSort; }

    // ---- metrics, fonts and zoom ----
    // The cell text margin and the in-place edit margin, in 96-DPI pixels.
    virtual int GetTextMargin() const { return 2; }
    virtual int GetEditMargin() const { return 3; }
    // The zoom at which row images keep their size.
    virtual double GetRowImageScale() const { return 1.0; }
    // Row header width: 30 at 96 DPI unless set (on the printer while printing).
    virtual void CalcRowHeaderWidth();
    // Base, row and group row heights and the check box column width from the
    // font, on screen or, while printing, on the printer.
    virtual void CalcRowHeights();
    // Custom heights in 96-DPI pixels; 0 or less: the base height.
    void SetCustomRowHeights(int rowHeight, int groupRowHeight);
    // The factor is clamped to the zoom range; the anchor point (client
    // coordinates) stays over the same content. The owner hears
    // VIVI_GRID_SCALE_CHANGED when asked to.
    void SetZoomScale(double factor, BOOL notify = TRUE, CPoint anchor = CPoint(0, 0));
    void SetZoomRange(double minimum, double maximum);
    virtual void OnZoomChanged(double oldScale);
    virtual void CreateFonts();
    virtual void CreateZoomedFonts();
    // Select the font of normal or bold text; the previous font comes back.
    virtual HFONT SelectDefaultFont(CDC* dc);
    HFONT SelectBoldFont(CDC* dc);
    // The zoomed copy when asked for and present, else the unzoomed font.
    CFont* GetBoldFont(BOOL zoomed);
    CFont* GetUnderlineFont(BOOL zoomed);
    CFont* GetBoldUnderlineFont(BOOL zoomed);
    // The toolkit's regular font at the window's DPI, or the custom font.
    HFONT GetBaseFont();
    int GetWindowDpi() const;
    int GetCheckBoxWidth() const { return m_nCheckBoxWidth; }

    // ---- columns ----
    virtual CKTGridColumnsInfo& GetColumnsInfo() { return m_Columns; }
    const CKTGridColumnsInfo& GetColumnsInfo() const { return const_cast<CKTGridCtrl*>(this)->GetColumnsInfo(); }
    int InsertColumn(int position, LPCSTR caption, int width, int image = -1, BOOL imageOnly = FALSE);
    int InsertGroupColumn(int position, int column);
    BOOL RemoveGroupColumn(int column);
    void DeleteAllColumns();
    int GetColumnCount(BOOL shownOnly = FALSE) const { return GetColumnsInfo().GetColumnCount(shownOnly); }
    int GetColumnWidth(int column) const { return GetColumnsInfo().GetColumnWidth(column); }
    void GetColumnRect(int column, CRect& rect) const { GetColumnsInfo().GetColumnRect(column, rect); }
    CString GetColumnName(int column) const;
    virtual BOOL IsSortingActive() const;
    BOOL IsGroupingActive() const;
    BOOL IsMultipleSort() const { return GetColumnsInfo().IsMultipleSort(); }
    void EnableMultipleSort(BOOL on) { GetColumnsInfo().EnableMultipleSort(on); }
    virtual int GetColumnMinWidth(int /*column*/) const { return m_nBaseHeight; }
    // Stores a width without any recalculation: a width below the minimum is
    // raised to it; 0 and negative widths are stored as they are.
    BOOL SetColumnWidthQuiet(int column, int width);
    // The width limited (the minimum; in stretch mode room for the other
    // columns' minimums), stored, and the grid told.
    virtual BOOL SetColumnWidth(int column, int width);
    // One step of resizing m_nResizeColumn with the mouse at x (client);
    // a negative x ends it. Without live resizing inverted lines show the
    // column's start and the new edge.
    virtual void TrackResizeLine(int x);
    int m_nResizeColumn;
    BOOL m_bLiveResize;
    CRect m_rectTrackLine;
    CRect m_rectColumnStartLine;
    // The automatic width of a column without an explicit width; -1: none.
    virtual int GetColumnAutoWidth(int /*column*/) const { return -1; }
    virtual BOOL IsHeaderAreaReserved() const;
    void MarkSortColumn(int column, BOOL ascending = TRUE, BOOL add = FALSE);
    virtual void SetSortColumn(int column, BOOL ascending = TRUE, BOOL add = FALSE);
    virtual void ToggleSortColumn(int column);
    void RemoveSortColumn(int column);
    void SetSortContext(const int* keys, int count, int groupKeys);
    // VIVI_GRID_HEADER_CHANGED: the owner's answer.
    virtual LRESULT OnHeaderChanged();
    double GetScale() const { return m_dblScale; }
    void SetScale(double scale) { m_dblScale = scale; }

    // ---- selection and the current item ----
    // The one entry that changes the selection, the current id and the
    // selection-end id. Flags: 0x1 all, 0x2 whole rows, 0x4 whole columns,
    // 0x8 a call of the program (not of the mouse), 0x10 current item only,
    // 0x20 animation allowed, 0x40 extend, 0x80 new selection, 0x100 extend
    // from the anchor, 0x200 add a range, 0x400 toggle; (-1, -1) or flags 0
    // clears. Without 0x8, 0x20 or 0x400 only an extension (0x40) is done.
    // FALSE when nothing changed.
    virtual BOOL SetCurSel(CKTGridItemID id, DWORD flags = 0x88, BOOL redraw = TRUE);
    BOOL SelectAllCells(BOOL redraw = TRUE);
    virtual BOOL SelectAll() { return SelectAllCells(TRUE); }
    BOOL SelectColumn(int column, BOOL redraw = TRUE);
    BOOL SelectRowById(int rowId, BOOL redraw = TRUE);
    void SelectRow(CKTGridRow* row, BOOL redraw = TRUE);
    CKTGridItemID GetCurSelItemID() const { return m_idActive; }
    CKTGridItemID GetLastSelItemID() const { return m_idLastSel; }
    // The current row and item (found again by id in virtual mode).
    CKTGridRow* GetCurSel();
    CKTGridItem* GetCurSelItem();
    void SetHotItem(CKTGridItemID id) { m_idHot = id; }
    CKTGridItem* GetHotItem();
    int GetSelectionCount() const { return static_cast<int>(m_lstSel.GetCount()); }
    const CKTGridRange* GetSelection(int index) const;
    BOOL GetSelectionRange(int index, CKTGridRange& range) const;
    // Hooks round a change of the selection; the base does nothing more.
    virtual void OnSelChanging() {}
    virtual void OnRowSelChanged(CKTGridRow* /*newRow*/, CKTGridRow* /*oldRow*/) {}
    virtual void OnSelChanged(CKTGridRow* /*row*/, CKTGridItem* /*item*/) {}
    // The selection frame may move animated.
    virtual BOOL CanAnimateSelectionFrame() const { return TRUE; }
    // Milliseconds the selection frame takes to move (0: it jumps).
    int m_nFocusAnimationMs;
    // Set around a selection call of the mouse: the item pressed.
    CKTGridItem* m_pClickedItem;
    // Set while a press selects: no window updates elsewhere.
    BOOL m_bSelectionInProgress;
    BOOL m_bNoUpdateWindow;

    // ---- selection ranges ----
    // Adds a range for the id (newRange) or extends the newest range to it.
    // Flags 0x2 whole row, 0x4 whole column; bounds limit whole rows and
    // columns. 1 when the selection changed, 0 for a duplicate range.
    int AddSelRange(CKTGridItemID id, DWORD flags, BOOL newRange, BOOL redraw, int boundLeft, int boundTop,
                    int boundRight, int boundBottom);
    // Cuts the id's cell (or row) out of every range that holds it.
    int RemoveItemFromSel(CKTGridItemID id, DWORD flags, BOOL redraw, int boundLeft, int boundTop, int boundRight,
                          int boundBottom);
    // Marks the row's items between the range's columns (display order).
    void SelectRowItems(CKTGridRow* row, const CKTGridRange& range, BOOL select, BOOL redraw);
    // Marks the items of every row of the range, between the range
    // notifications.
    void SelectRangeRows(const CKTGridRange& range, BOOL select, BOOL redraw);
    void MarkRangeRows(const CKTGridRange& range, BOOL select, BOOL redraw);
    void GetRowRangeRect(CKTGridRow* row, const CKTGridRange& range, CRect& rect, BOOL cellsOnly);
    // Rebuilds the ranges so that no two share a row; FALSE (nothing
    // changed) when a range has no usable rows.
    BOOL NormalizeSelection();
    BOOL NormalizeSelectedRows() { return NormalizeSelection(); }
    BOOL IsItemSelected(CKTGridItemID id) const;
    BOOL IsItemIdSelected(CKTGridItemID id) const { return IsItemSelected(id); }
    // Some range spans the row (wholeRow: from the first to the last displayed column).
    BOOL IsRowSelected(int rowId, BOOL wholeRow = FALSE) const;
    BOOL IsColumnSelected(int column, BOOL wholeColumn = FALSE) const;
    BOOL IsAllSelected() const;
    BOOL IsWholeRowsSelection() const;
    int GetSelectedItemCount();
    void GetSelectedItems(CList<CKTGridItem*, CKTGridItem*>& items);
    // The merged blocks meeting the range (each once); their count.
    int GetMergedRangesIn(const CKTGridRange& range, CList<CKTGridRange, const CKTGridRange&>& blocks);
    // Grows the range until no merged block sticks out; TRUE when it grew.
    BOOL ExtendRangeToMerged(CKTGridRange& range);
    // The range's columns as display positions, smaller first.
    BOOL RangeToPositions(CKTGridRange& range) const;
    BOOL IsIdInRange(const CKTGridRange& range, CKTGridItemID id) const;
    void InvalidateRange(const CKTGridRange& range);
    CKTGridItem* GetMainItem(CKTGridItem* item) const;
    // The item at the id (or the one given) and its merged range.
    CKTGridItem* GetItemById(CKTGridItemID id, CKTGridItem* item, CKTGridRange& range);
    void GetItemRectWithMerge(CKTGridRow* row, CRect& rect, CKTGridItem* item);
    // Notes a merged item met while painting; the first item of its block
    // met in a pass joins m_lstMergedToDraw.
    void CollectMergedItemToDraw(const CRect& clip, CKTGridItem* item);
    CList<CKTGridItem*, CKTGridItem*> m_lstMergedToDraw;
    static void UnionRange(CKTGridRange* destination, const CKTGridRange* source);

    // ---- drag selection and the reasons of editing ----
    virtual BOOL StartSelectTracking();
    virtual void TrackSelection(CPoint point);
    virtual void StopSelectTracking();
    BOOL SetEndEditReason(DWORD code, BOOL shift, BOOL ctrl);
    BOOL SetBeginEditReason(DWORD code, BOOL shift, BOOL ctrl);
    // Scrolls vertically so that the row is in view (its parents expanded
    // when asked), then brings the current column into view.
    virtual void EnsureVisible(CKTGridRow* row, BOOL expandParents = FALSE);
    // Scrolls horizontally so that the extent lies in the rows area; TRUE
    // when it scrolled.
    BOOL EnsureColumnVisible(int column, CRect& extent, CKTGridItem* item);
    // The column (-1: the first displayed one) scrolled into view.
    void EnsureVisibleColumn(int column, CKTGridItem* item);
    // The current column follows the keyboard (not in whole-row mode).
    virtual BOOL DoesColumnFollow() const { return !m_bWholeRowSel; }
    // The rectangle round the selection (the frame), recomputed.
    virtual void CalcSelectionRect() { m_rectSelFrame = GetSelectionFrameRect(); }

    // ---- the current item and in-place editing ----
    // The current row and item; a merged block acts through its main item.
    CKTGridRow* GetCurrentRow();
    CKTGridItem* GetCurrentItem(CKTGridRow* row = nullptr);
    CKTGridRow* GetCurrentItemId(CKTGridItemID& id);
    CKTGridItemID GetActiveId() const { return m_idActive; }
    virtual BOOL IsRowInEditMode(const CKTGridRow* row) const { return row != nullptr && row->m_bInPlaceEdit; }
    // Ends in-place editing of the current row (accept: the editor's value
    // is validated and stored); FALSE keeps the editor open.
    virtual BOOL EndEditItem(BOOL accept);
    // Starts in-place editing of the row's item under the point (the current
    // item without a point) after ending a running edit.
    virtual BOOL EditItem(CKTGridRow* row, const CPoint* point);
    // A click on the current item: editing begins when allowed, then the
    // item or its button takes the click.
    virtual BOOL BeginEditByClick(CKTGridItem* item, UINT message, CPoint point, BOOL itemChanged, BOOL onButton);
    virtual BOOL IsEditable() const { return !m_bReadOnly; }
    // Validates the edited row before its value is taken (accepts).
    virtual BOOL ValidateRowEdit(CKTGridRow* /*row*/) { return TRUE; }
    // The editor of an item now exists.
    virtual void OnInplaceEditorCreated(CKTGridItem* /*item*/) {}
    // 4 (select all) for reasons with 0x10 or 0x80000, else 0.
    virtual DWORD GetEditSelFlags(CKTGridItem* item, DWORD reason) const;
    DWORD GetEditTextSelMode(CKTGridItem* item, DWORD reason) const { return GetEditSelFlags(item, reason); }
    // 4 all, 1 caret at the start, 2 at the end: the current editor back.
    virtual CWnd* SetEditSel(DWORD flags);
    CWnd* SetEditTextSel(DWORD flags) { return SetEditSel(flags); }
    // The list of the current row's combo chose an entry.
    void OnComboSelEndOk();
    // The option setters end the current edit first.
    void SetHeaderFlags(BOOL header, DWORD flags = static_cast<DWORD>(-1));
    void SetLayoutFlag(BOOL value);
    void SetColumnModelFlag(BOOL value);
    void SetScrollBarsThemed(BOOL themed);
    BOOL m_bLayoutFlag;
    // The in-place editors are made hidden.
    BOOL m_bHiddenEditors;
    // A typed Enter replaces the text of a starting edit.
    BOOL m_bEnterReplaces;

    // ---- notifications ----
    // Each sender tells the owner (else the parent); without either it does
    // nothing and answers 0. wParam is the control id unless said otherwise.
    // WM_NOTIFY with the record's header filled (the grid, its id, code).
    LRESULT SendNotify(NMHDR* record, int code);
    // Around every range the selection applies: WM_NOTIFY -100 before the
    // rows are marked, -101 after (which also repaints both headers).
    virtual void OnSelectRangeStart(const CKTGridRange& range, BOOL select);
    virtual void OnSelectRangeEnd(const CKTGridRange& range, BOOL select);
    // VIVI_GRID_BEGINDRAG, x and y in lParam: TRUE when the owner took it.
    virtual BOOL OnBeginDrag(CPoint point);
    // VIVI_GRID_HEADERCHECKBOX_CLICK; answered 0, the grid flips the box.
    virtual void OnHeaderCheckBoxClick(int column);
    // VIVI_GRID_COLUMN_BTN_CLICK, then the column's filter menu when the
    // column filter and its menu are on.
    virtual void OnColumnButtonClick(int column, const CRect& rect);
    // Fills the column's filter menu from the values and tracks it; the
    // grid destroys the menu afterwards. The base tracks what the menu holds.
    virtual void TrackColumnFilterMenu(CMenu& menu, UINT firstCommand, int column, CStringList& values,
                                       const CRect& button);
    // VIVI_GRID_ON_HIDE_COLUMNCHOOSER (wParam 0): the owner's answer.
    virtual LRESULT OnHideColumnChooser();
    // Empties the item's value (an empty text, in the item's type).
    virtual BOOL ClearItemValue(CKTGridItem* item);
    // Every item of every row hears that the layout changed; the row count.
    virtual int NotifyItemsLayoutChanged();
    // Overridable hooks the grid itself never calls: the current item's
    // button action (when its row allows editing), an empty footer and
    // extra text, and the mouse released.
    virtual void OnItemButtonHook(CKTGridRow* row);
    virtual CRect GetFooterRect() const { return CRect(); }
    virtual CString GetExtraText() const { return CString(); }
    virtual void ReleaseMouse();
    // The current item's colour-box drawing, when it is a colour item;
    // FALSE when it is not or the item left the box to itself.
    virtual BOOL OnColorItemHook(CDC* dc, const CRect& box, COLORREF color, BOOL automatic, BOOL selected,
                                 BOOL enabled);
    BOOL m_bColumnFilterMenu;
    UINT m_nColumnFilterMenuId;
    UINT m_nColumnFilterFirstCmd;
    virtual LRESULT OnBeginInplaceEdit(CKTGridItem* item);
    // Posts the end of an edit with a record of its own, delivered when the
    // grid handles its posted copy (a grid gone by then tells nothing).
    virtual void OnEndInplaceEdit(CKTGridItem* item);
    LRESULT OnDeliverEndEdit(WPARAM wParam, LPARAM lParam);
    // The grid's own message that hands the owner a posted end-edit record.
    static constexpr UINT kDeliverEndEditMessage = WM_APP + 0x3A1;

    // ---- paste ----
    // Clipboard data pasted at the current cell (row 0 and the first
    // visible column where there is none; whole-row mode: the first
    // visible column); FALSE while read-only or editing.
    virtual BOOL Paste();
    // The data placed at the target by the serialise manager; FALSE without
    // one, while read-only, or without a format the grid takes.
    virtual BOOL PasteFromDataObject(COleDataObject& data, CKTGridItemID target, BOOL redraw);
    // CF_TEXT when plain text may be pasted (format bit 0x1) and is offered.
    virtual CLIPFORMAT GetPlainTextFormat(COleDataObject& data);

    // ---- the serialise manager, copy, cut and clearing ----
    // Makes the grid's serialise manager when it has none; TRUE when one exists.
    virtual BOOL CreateSerializeManager();
    CKTGridSerializeManager* GetSerializeManager() const { return m_pSerializeManager; }
    // Copies the newest selection range as "HTML Format", CF_TEXT and the
    // manager's format; format -1: m_dwHtmlExportFlags | 0x12.
    virtual BOOL Copy(DWORD format = static_cast<DWORD>(-1));
    // Copy's work; cut marks the private data as this grid's cut.
    BOOL CopyToClipboard(DWORD format, BOOL cut);
    // A copy that the next paste of this grid's own data completes: cells
    // are cleared now, rows removed now; the paste honours it once.
    virtual BOOL Cut(DWORD format = static_cast<DWORD>(-1));
    // The newest range (or, without a selection, the whole grid) as HTML
    // ("HTML Format" and CF_TEXT) or as text (CF_TEXT).
    virtual BOOL CopyHtml();
    virtual BOOL CopyText();
    virtual BOOL CanCopy();
    virtual BOOL CanCut();
    virtual BOOL CanClear();
    virtual BOOL CanPaste();
    // Clears every selected range (one question across them); FALSE while
    // read-only, editing, or at the first range that clears nothing.
    virtual BOOL ClearSelection(BOOL confirm);
    // Clears the range's items in range order up to the first read-only,
    // disabled or refusing one; refused for a range holding a merged block.
    BOOL ClearRange(const CKTGridRange& range, BOOL updateWindow, BOOL ask, BOOL& confirmed);
    // The clearing walk without clearing: every item may be replaced.
    BOOL CanReplaceRange(const CKTGridRange& range, BOOL ask, BOOL& confirmed, int question);
    virtual BOOL DeleteSelectedRows();
    // Global blocks handed to the open clipboard; null on failure.
    HGLOBAL SetClipboardHtml(LPCSTR text, int length);
    HGLOBAL SetClipboardText(LPCSTR text, int length);
    HGLOBAL SetClipboardPrivate(BOOL cut);
    // The CF_HTML block for a fragment: the header's offsets exact to the byte.
    static CString BuildClipboardHtml(const CString& fragment);
    // Reads a row object from the archive with the id given; null on failure.
    virtual CKTGridRow* ReadRow(CArchive& archive, int rowId);
    // Reads an item object and replaces the row's item at the column with
    // it (testOnly: only whether the row takes it); keepData FALSE: the
    // item's user data becomes 0.
    virtual BOOL ReplaceItem(CArchive& archive, CKTGridRow* row, int column, BOOL testOnly, BOOL keepData);
    // The serial of this grid's cut still waiting for its paste (0: none).
    int m_nPendingCut;

    // ---- export ----
    // A range as an HTML table or separated text (flags of the export).
    virtual void ExportToHTML(CString& text, const CKTGridRange& range, DWORD flags);
    virtual void ExportToText(CString& text, const CKTGridRange& range, DWORD flags);
    virtual void ExportAllToHTML(CString& text, DWORD flags);
    virtual void ExportAllToText(CString& text, DWORD flags);
    virtual void ExportRowToHTML(CKTGridRow* row, CString& text, DWORD flags);
    virtual CString GetExportSeparator(DWORD flags) const;
    // One export walk's state: the output, the row being built (and the
    // HTML header cells), the flags, the separator and whether the next
    // text cell is the first of its line.
    struct ExportContext {
        CString* pOutput = nullptr;
        CString strHeader;
        CString strRow;
        DWORD dwFlags = 0;
        CString strSeparator;
        BOOL bFirstCell = TRUE;
    };
    // The steps of the two walks: a header cell per column, then per row
    // its start, a cell per item and its end.
    virtual void HtmlHeaderCell(ExportContext& context, int column);
    virtual void HtmlRowStart(ExportContext& context, CKTGridRow* row);
    virtual void HtmlCell(ExportContext& context, CKTGridItem* item);
    virtual void HtmlRowEnd(ExportContext& context);
    virtual void TextHeaderCell(ExportContext& context, int column);
    virtual void TextRowStart(ExportContext& context, CKTGridRow* row);
    virtual void TextCell(ExportContext& context, CKTGridItem* item);
    virtual void TextRowEnd(ExportContext& context);
    // "&", "<", ">" and the double quote as entities.
    virtual void EscapeHtmlText(CString& text) const;
    // With flag 0x1 or 0x2: quoted when it holds the separator in use, a
    // double quote, a carriage return or a line feed (inner quotes doubled).
    virtual void QuoteText(CString& text, DWORD flags) const;
    // The whole grid as a range (first to last displayed column, all rows).
    BOOL GetWholeRange(CKTGridRange& range) const;
    // Calls `visit` for each row of the range that is shown, with the
    // columns of the range in display order.
    void WalkRange(const CKTGridRange& range, const std::function<void(CKTGridRow*, const std::vector<int>&)>& visit);
    // The range's columns in display order (from the first boundary column
    // met to the second).
    std::vector<int> GetRangeColumns(const CKTGridRange& range) const;
    BOOL IsExportedColumn(int column) const { return m_lstNoExportColumns.Find(column) == nullptr; }
    CList<int, int> m_lstNoExportColumns;

    // ---- keyboard ----
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnCharInput(UINT ch, UINT repeat, UINT flags);
    LRESULT OnCharMessage(WPARAM wParam, LPARAM lParam);
    virtual BOOL CanBeginInplaceEditOnChar(UINT ch, UINT repeat, UINT flags) const;
    virtual BOOL IsSelectionKey(UINT ch) const;
    virtual BOOL IsEndEditKey(UINT key) const;
    // Moves the current cell by the navigation code; TRUE when it moved.
    BOOL MoveCurrentCell(DWORD code);
    int GetShownRowIndexFrom(int index, int count, BOOL down) const;
    // A key in the current row's editor: TRUE when the grid handled it.
    virtual BOOL OnEditKeyDown(CKTGridRow* row, MSG* msg);
    virtual DWORD GetNavigationAfterEdit(DWORD reason) const;
    // A clipboard or selection key given to the current editor.
    virtual BOOL IsEditorClipboardKey(UINT key);
    BOOL m_bKeyboardSelect;
    CKTGridItem* m_pSelectItemHint;
    int m_nInputSource;
    int m_nInteraction;

    // Where a key's move starts: the cell, its row and item.
    struct KeyStart {
        CKTGridItemID id;
        CKTGridRow* row = nullptr;
        CKTGridItem* item = nullptr;
    };

    // ---- tooltips ----
    // The texts of the grid's own tooltip: tool 1 the header (a header
    // button's text, or the column's), tool 2 the cells; TRUE with a text.
    BOOL OnToolTipNeedText(UINT id, NMHDR* header, LRESULT* result);
    // Texts of a cell and of a header button (both empty in the base).
    virtual void GetCellToolTip(CKTGridItemID id, CString& text, CString& description);
    virtual CString GetHeaderButtonToolTip(int column);
    // A toolkit popup menu is open and holds the grid.
    BOOL IsInActivePopupMenu() const;
    // The cell whose tooltip shows, and whether it must be fetched anew.
    CKTGridItemID m_idToolTip;
    BOOL m_bToolTipRefresh;

    // ---- find glue and confirmations ----
    // Opens (or brings forward) the grid's find or find-and-replace dialog
    // with the last find text; TRUE when the dialog exists afterwards.
    virtual BOOL ShowFindDialog(BOOL findOnly, WPARAM activate1 = 0, LPARAM activate2 = 0);
    virtual CKTBaseFindDlg* CreateFindDialog();
    virtual void OnBeforeFindDialog(CString& /*findText*/) {}
    // The request from the dialog's flags and the extra flags; extra bit 0x1.
    virtual int SetFindRequest(DAVI_GRID_FINDREPLACE_PARAM& request, DWORD dialogFlags, DWORD extraFlags);
    // The cell found: selected, scrolled into view, the owner told.
    virtual void OnFindResult(LPCSTR text, CKTGridItemID id);
    virtual void OnFindNotFound(LPCSTR text);
    CKTBaseFindDlg* GetFindDialog() const { return m_pFindDialog; }
    // The dialog is gone: the grid forgets it and enables the window it
    // disabled for it again.
    LRESULT OnCloseFindReplaceDlg(WPARAM wParam, LPARAM lParam);
    // Closes the dialog without hearing from it again; the window disabled
    // for it is enabled at once.
    void CloseFindDialog();
    // The frame disabled while the find dialog is open (m_bModalFindDialog).
    HWND m_hwndFindDisabled;
    void DisableFrameForFind();
    // TRUE when a disabled frame was enabled again.
    BOOL EnableFrameAfterFind();
    // The find text and flags all grids share (FR_DOWN at start).
    static CString& LastFindText();
    static DWORD& LastFindFlags();
    // The find dialog's request: the last search repeated without a dialog,
    // nothing while it ends, else its text and flags searched for.
    LRESULT OnFindReplace(WPARAM wParam, LPARAM lParam);
    // Searches the cells from the current one on; the hit is selected and
    // the owner told. FALSE in virtual mode and for replace requests.
    BOOL FindItem(LPCSTR text, DWORD findFlags, DWORD scopeFlags);
    // The scan: the cell (or row text) after `start` in the request's
    // direction and order up to the grid's end, without wrapping.
    virtual BOOL Find(CKTGridItemID& found, CKTGridItemID start, const DAVI_GRID_FINDREPLACE_PARAM& request);
    virtual CKTGridItem* FindInRow(CKTGridRow* row, int& column, int start, const DAVI_GRID_FINDREPLACE_PARAM& request);
    virtual CKTGridItem* FindInColumn(int column, int& row, int start, const DAVI_GRID_FINDREPLACE_PARAM& request);
    virtual BOOL FindInRowText(CKTGridRow* row, int& position, int start, const DAVI_GRID_FINDREPLACE_PARAM& request);
    // One cell's display text against the request (case, whole cell, start, whole word).
    virtual BOOL IsItemMatch(CKTGridItem* item, const DAVI_GRID_FINDREPLACE_PARAM& request);
    static BOOL IsTextMatch(const CString& text, const DAVI_GRID_FINDREPLACE_PARAM& request);
    // The cell after (or before) `id`, row by row or column by column; only
    // the walk from the very last (or first) cell wraps.
    CKTGridItemID GetNextItemId(CKTGridItemID id, BOOL forward, BOOL byColumns);
    BOOL IsValidItemId(CKTGridItemID id) const;
    // Also search caption rows' texts (scope 0x20); the plain grid does not.
    virtual BOOL CanFindInRowTexts() const { return FALSE; }
    static DWORD& LastFindScope();

    // ---- filter matching ----
    // One cell against one filter text: 0 matched (the match marked when
    // highlighting), 1 not.
    int MatchFilterText(CKTGridItem* item, int column, const CString& filter) const;
    virtual BOOL IsRowFilteredOutByBar(const CKTGridRow* row) const;
    // The distinct display texts of a column (sorted on request); their count.
    int GetColumnValues(int column, CStringList& values, BOOL sorted, BOOL shownOnly);
    // The value filter by column (made on first use by CreateFilter; owned).
    CKTGridFilter* GetFilter();
    virtual CKTGridFilter* CreateFilter();
    // The filter-bar texts by column (lower-cased while matching ignores case).
    CList<DAVI_GRID_FILTER_PARAM, const DAVI_GRID_FILTER_PARAM&> m_lstFilterParams;

    // ---- filter bar ----
    // A column's edit in the bar (a child of the grid, placed by the layout).
    virtual CKTGridFilterEdit* CreateFilterEdit(int column, LPCSTR prompt);
    // Stores a column's text (lower-cased while matching ignores case); a
    // change applies the filter and tells the owner.
    virtual void SetFilterText(int column, LPCSTR text);
    // Empties every edit and applies the filter once.
    virtual void ClearFilterBar();
    virtual void SetFilterBarFocusColumn(int column);
    virtual void MoveFilterBarFocus(BOOL backwards);
    // Rows filtered and placed again (column -1: every column's marks reset).
    virtual void ApplyFilter(int column);
    // The clear button and the edits placed inside the bar.
    virtual void LayoutFilterBar();
    void FocusFilterEdit(int column);
    void UpdateFilterEditFonts();
    int GetFilterBarFocusColumn() const { return m_nFilterBarFocusColumn; }
    CKTGridFilterEdit* GetFilterEdit(int column) const;
    CKTFilterClearButton& GetFilterClearButton() { return m_btnFilterClear; }
    void OnFilterClearClicked() { ClearFilterBar(); }
    CKTFilterClearButton m_btnFilterClear;
    BOOL m_bFilterApplyLocked;
    BOOL m_bFilterExpandGroups;
    CString m_strFilterPrompt;

    // ---- the column filter popup ----
    // Opens the value filter popup of a column (the filter's record when
    // none is given; the column's values when the list is empty) at the
    // point, or under the header cell for (-1, -1). FALSE when not made.
    BOOL ShowFilterPopupMenu(CWnd* parent, int column, int headerColumn, DAVI_FILTER_COLUMN_INFO* info,
                             CStringList& values, CPoint point, int option = 0);
    // The open filter popup (null when none); closing it first keeps it
    // from editing a record the filter deletes or a grid that is going.
    CKTGridFilterPopupMenu* GetFilterPopup() const;
    void CloseFilterPopup();
    // The filter is about to delete the record: an open popup using it closes.
    void ForgetFilterRecord(const DAVI_FILTER_COLUMN_INFO* info);
    CKTGridFilterPopupMenu* m_pFilterPopup;
    HWND m_hwndFilterPopup;

    // ---- colour themes and clearing item by item ----
    // The grid's colours from a set (merged over the defaults or copied),
    // its scroll bars in the set's colours when it has any.
    virtual void SetColorTheme(const CKTGridColorData& colors, BOOL redraw = TRUE, BOOL merge = FALSE);
    // The look's grid colours (or the defaults without `use`).
    virtual void SetVisualManagerColorTheme(BOOL use, BOOL redraw = TRUE, int value = 0, BOOL scrollBars = FALSE);
    // The style of the grid's two scroll bars (CKTScrollBar's styles); both bars and the grid are redrawn.
    void SetScrollBarsStyle(int style);
    void UpdateFilterEditColors();
    // The window that hosts the grid (a view or a pane; null: none), told
    // of a look change by `NotifyHostLookChanged`: it receives
    // VIVI_CHANGEVISUALMANAGER and is redrawn with its children.
    void SetHostWnd(HWND host) { m_hwndHost = host; }
    HWND GetHostWnd() const { return m_hwndHost; }
    void NotifyHostLookChanged();
    // The style the scroll bars take when a set has no colours for them.
    int m_nScrollBarsStyle;
    int m_nVisualManagerColorValue;
    HWND m_hwndHost;
    // One walk of clearing cells item by item.
    struct DAVI_GRID_CLEAR_CONTEXT {
        BOOL bTestOnly = FALSE;  // decide only: nothing is reset
        int nQuestion = 0;       // 0 the clear question, 1 the replace question
        BOOL bAsk = FALSE;       // ask once before a value goes
        int nAnswer = -1;        // the answer once asked (1 Yes, 0 No)
        int nState = 0;          // 0 undecided, 1 stopped, 2 cleared
        BOOL Cleared() const { return nState == 2; }
    };
    // One item of the walk: cleared unless a No, a read-only or disabled
    // item or a refused reset stopped the walk before or now.
    void ClearItemCallback(CKTGridItem* item, DAVI_GRID_CLEAR_CONTEXT* context);
    // The clearing walk over the range's items; FALSE (nothing visited) for a
    // read-only grid or a range holding a merged block.
    BOOL WalkClearing(const CKTGridRange& range, DAVI_GRID_CLEAR_CONTEXT& context, BOOL& confirmed);

    // Yes or No before cells are cleared or overwritten: TRUE for Yes.
    virtual BOOL ConfirmClearCells(CWnd* parent);
    virtual BOOL ConfirmReplaceCells(CWnd* parent);

    // Every message of the grid holds its rows, and so does a selection
    // change made by a call (the owner hears of it): a row the owner removes
    // meanwhile (a key or a notice that deletes the focused row) is deleted
    // when the outermost hold ends, not under the code holding it
    // (CKTGridRowHold).
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void HoldRows() { ++m_nRowHolds; }
    void ReleaseRows();
    void FreeDeferredRows();

    // ---- focus and pre-translation ----
    BOOL PreTranslateMessage(MSG* msg) override;
    // A grid attached to an existing window sets itself up here.
    void PreSubclassWindow() override;
    // A move without buttons: the cell's tooltip text, else the in-place tip.
    void TrackCellToolTip();
    void OnSetFocus(CWnd* oldFocus);
    void OnKillFocus(CWnd* newFocus);
    BOOL IsColumnChooserWindow(HWND window) const;
    BOOL m_bSelecting;
    BOOL m_bRowHeaderSelecting;
    BOOL m_bHeaderSelecting;
    BOOL m_bAutoScrolling;

    // ---- hit testing ----
    // The row and item under a client point: area 0 expand box, 1 row, 2
    // item, 4 check box. Outside the rows area none unless ignoreRowsArea.
    CKTGridRow* HitTestRowItem(CPoint point, CKTGridItemID& id, CKTGridItem*& item, int* area = nullptr,
                               BOOL ignoreRowsArea = FALSE);
    CKTGridItemID HitTestVirtualRow(CPoint point, int* area = nullptr);
    virtual CKTGridRow* HitTestRowHeader(CPoint point, CRect* rect = nullptr);
    // A grouped column's item in the group-by box; -1 past the list.
    int GetGroupByBoxItemRect(int position, CRect& rect, CDC* dc);
    virtual int HitTestGroupByBox(CPoint point, CRect* rect = nullptr);
    virtual int GetGroupByBoxInsertPos(CPoint point, CPoint* marker = nullptr);
    virtual BOOL IsPointOnSelectionBorder(CPoint point) const;
    BOOL IsOnSelectionFrame(CPoint point) const { return IsPointOnSelectionBorder(point); }
    // 0 upper half, 1 lower half, 2 not applicable.
    int GetDropRowHalf(CPoint point, const CKTGridRow* row) const;
    // Hooks that may veto a hit of an item or a row (none by default).
    virtual BOOL IsItemHitVetoed(const CKTGridItem* /*item*/, CPoint /*point*/) const { return FALSE; }
    virtual BOOL IsRowHitVetoed(const CKTGridRow* /*row*/, CPoint /*point*/) const { return FALSE; }
    virtual int GetBaseRowHeight() const { return m_nBaseHeight; }
    CRect GetTopAreaRect();
    CRect GetBottomAreaRect();
    int GetStoredRowCount() const;
    int GetVisibleRowCount(BOOL shownOnly);
    int CountRowsBetween(int from, int to, BOOL shownOnly) const;
    int GetVisibleRowRange(int& first, int& last, int start);
    int CountGroupRows(BOOL shownOnly) const;
    int CountGroupRowsBetween(int from, int to, BOOL shownOnly) const;
    CRect GetRangeRect(const CKTGridRange& range, BOOL wholeRows);
    CRect GetVirtualRowRect(int index) const;
    int GetFrozenRowsBottom() const;
    static void UnionRectNormalized(CRect& rect, const CRect& other);
    // The groups are drawn fixed while scrolling horizontally.
    BOOL m_bFixedGroupRows;
    BOOL m_bGroupRowFullWidth;
    BOOL m_bRowMarker;
    BOOL m_bRowMarkerInIndentOnly;

    // ---- mouse ----
    virtual void OnRowCheckBoxClick(CKTGridRow* row);
    virtual void OnRowHeaderDblClick(CKTGridRow* row, CPoint point, const CRect& rect);
    virtual void OnColumnBorderDblClick(int /*column*/) {}
    virtual void OnHeaderRClick(int /*column*/) {}
    virtual void OnRowHeaderClicked(CKTGridRow* /*row*/, const CRect& /*rect*/) {}
    virtual void OnColumnWidthChanged(int /*column*/, int /*width*/) {}
    // A header press: a column is selected (its release sends the click).
    virtual void OnHeaderClick(int column, CPoint point, int area);
    virtual void OnRowHeaderClick(CKTGridRow* row, CPoint point, const CRect& rect);
    // VIVI_GRID_COLUMN_CLICK with the column: the owner's answer.
    virtual LRESULT OnColumnClick(int column);
    virtual BOOL CanResizeInRowsArea() const { return TRUE; }
    virtual BOOL DragNeedsSelection() const { return TRUE; }
    virtual BOOL CanResizeColumn(int column) const;
    // Whether the primary mouse button (the right one when the buttons are
    // swapped) is down on the device now.
    static BOOL IsPrimaryButtonDown();
    // Drag and drop of selections and header drags (their windows come later).
    virtual BOOL BeginDragPending(CPoint point);
    // Drags the selected ranges (OLE drag and drop) through the serialise
    // manager; TRUE when a drag ran.
    virtual BOOL DoDragDrop(CPoint point);
    virtual void EndDragDrop();
    // ---- header drag and drop, the column chooser ----
    // Starts dragging a column from the header, the group-by box or the
    // chooser (the primary button must be down); the mouse is captured.
    virtual BOOL BeginHeaderDrag(int column, const CRect& rect, BOOL fromGroupBox, BOOL fromChooser);
    // Ends the drag: with `drop`, the column is moved, shown, hidden,
    // grouped or ungrouped by where `point` (client) lies, or clicked.
    virtual BOOL EndHeaderDrag(CPoint* point, BOOL drop);
    virtual void MoveHeaderDrag(CPoint screen) { DragColumn(screen); }
    // One step of the drag: the drag window, the drop marker, the cursor.
    virtual BOOL DragColumn(CPoint screen);
    // The marker centred on the screen point (made on first use).
    void ShowDropMarker(CPoint screen);
    void HideDropMarker();
    virtual void ShowColumnChooser(BOOL show = TRUE, BOOL themed = FALSE);
    void RefreshColumnChooser();
    void DestroyColumnChooser();
    CKTGridColumnChooser* GetColumnChooser() const { return m_pColumnChooser; }
    // Where a header drag would insert the column (display position), and
    // the marker's x; -1 when over no column.
    int GetHeaderInsertPos(int column, CPoint client, int& markerX) const;
    virtual BOOL CanHideColumnByChooser(int /*column*/) const { return TRUE; }
    virtual BOOL CanHideGroupedColumn(int /*column*/) const { return FALSE; }
    virtual BOOL CanHideColumnByDrag(int /*column*/) const { return (m_dwHeaderFlags & 0x2) != 0; }
    virtual BOOL CanMoveColumn(int /*newPosition*/, int /*oldPosition*/) const { return TRUE; }
    virtual BOOL CanGroupByColumn(int /*column*/) const { return TRUE; }
    virtual BOOL CanShowInChooser(int /*column*/) const { return TRUE; }
    // A press on the row header that a subclass may act on (nothing here).
    virtual void OnRowHeaderPress(CKTGridRow* /*row*/, CPoint /*point*/) {}
    // Selects a row from its header by the Shift and Ctrl keys and starts
    // selecting with the mouse.
    virtual void SelectRowByHeader(CKTGridRow* row, CPoint point, const CRect& rect);
    BOOL m_bHeaderDragFromGroupBox;
    BOOL m_bHeaderDragFromChooser;
    BOOL m_bHeaderDragAtEdge;
    BOOL m_bHeaderDragOverGroupBox;
    BOOL m_bHeaderDragForbidden;
    CRect m_rectHeaderDragStart;
    // The drop's parts: a click on the header cell, a column hidden, the
    // drop decided by place, the drop on the header row.
    void HeaderColumnClicked(int column);
    void HideColumnAfterDrop(int column);
    BOOL DropHeaderColumn(int column, CPoint point, BOOL windowShown);
    BOOL DropOnHeader(int column, int target, CPoint point, BOOL windowShown);
    // During a drag selection, one line or column step when the point is
    // within a row height of an edge of the rows area; the scroll handlers
    // drop the steps that selection tracking did not ask for itself.
    virtual void ScrollNearEdges(CPoint point);
    // The system's wheel lines per notch (-1: a page); FALSE when the query fails.
    virtual BOOL QueryWheelScrollLines(UINT& lines) const;
    // The in-place tip over a cut-off cell text (client point); hidden
    // elsewhere, over the chooser, over an edited cell and during drags.
    virtual void TrackToolTip(CPoint point);
    virtual BOOL UseHyperlinkCursor() const { return TRUE; }
    virtual BOOL BeginsEditOnFirstClick() const { return FALSE; }
    int m_nColumnBorderTolerance;
    BOOL m_bCtrlAddMode;
    BOOL m_bEmptyAreaClears;
    BOOL m_bCheckBoxSelects;
    BOOL m_bIgnoreShift;
    BOOL m_bIgnoreCtrl;
    BOOL m_bDragDropSelection;
    BOOL m_bDragByFrame;
    BOOL m_bResizing;
    BOOL m_bClickDelay;
    CPoint m_ptPress;
    BOOL m_bPressItemChanged;
    BOOL m_bPressOnButton;
    BOOL m_bHeaderPress;
    BOOL m_bRowHeaderPress;
    BOOL m_bDragPending;
    BOOL m_bLeaveTracking;
    BOOL m_bZoomByWheel;
    float m_fWheelRemainder;
    int m_nDirectScrollLines;
    BOOL m_bInPlaceToolTips;
    BOOL m_bDropTargetActive;

    // ---- window messages ----
    // Scrolls by a scroll-bar code (also called directly: the wheel, drags).
    void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    void OnPrintClient(CDC* dc, UINT flags);
    virtual void OnVScrollChanging(int /*newPosition*/, int /*oldPosition*/) {}
    virtual void OnVScrollChanged(int /*newPosition*/, int /*oldPosition*/) {}
    virtual void OnHScrollChanging(int /*newPosition*/, int /*oldPosition*/) {}
    virtual void OnHScrollChanged(int /*newPosition*/, int /*oldPosition*/) {}
    virtual void OnAfterScrollRows() {}
    virtual BOOL IsCustomStyleChange() const { return FALSE; }
    virtual BOOL IsFixedRowHeight() const { return FALSE; }
    virtual void CalcContentHeight(CRect& rect);
    // The spin of the current row's editor (none while no editor is open).
    virtual CWnd* GetInPlaceSpinWnd() const;

    // ---- drop target ----
    // Drags over the grid: the decision gives the effect (0 refused, 1 copy,
    // 2 move); the feedback follows it.
    virtual DROPEFFECT OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point);
    virtual DROPEFFECT OnDragOverEx(COleDataObject* data, DWORD keyState, CPoint point);
    virtual BOOL OnDropEx(COleDataObject* data, DROPEFFECT effect, CPoint point);
    virtual void OnDragLeave();
    // Scrolls a line or a column when the point is within a row height of
    // an edge of the rows area; no effect either way.
    virtual DROPEFFECT OnDragScroll(DWORD keyState, CPoint point);
    // Refused while the grid is read-only or has no serialise manager.
    virtual BOOL OnDragOver(COleDataObject* data, DWORD keyState, CPoint point);
    virtual BOOL OnDrop(COleDataObject* data, DROPEFFECT effect);
    BOOL m_bRowsDrag;
    DROPEFFECT m_dropEffect;
    // The drag's start cell in this grid (none for a drag from elsewhere),
    // the cell under the pointer, its row half (0 upper, 1 lower, 2 none)
    // and whether the last drop of this grid's own drag landed in it.
    CKTGridItemID m_idDragSource;
    CKTGridItemID m_idDropTarget;
    int m_nDropKind;
    BOOL m_bDroppedInside;
    // The drop feedback: the block the dragged cells would cover, the line
    // where dragged rows would go.
    virtual void UpdateDropRangeRect();
    virtual void UpdateDropMarkerRect();
    // The marker for dragged rows, else the block's frame.
    void UpdateDropFeedback();
    // The format of the data the grid takes (0: none).
    CLIPFORMAT GetAcceptedFormat(COleDataObject& data);
    CKTGridCtrlDropTarget* m_pDropTarget;
    // The DPI the grid was last laid out for (0 until first set).
    int m_nDpi;

    // ---- row removal ----
    void CollectRowsToRemove(int index, CList<POSITION, POSITION>& positions, RowList& rows);
    // The lists a removal looks rows up in, indexed once, and the rows and
    // positions it has taken, so that collecting many rows stays linear.
    struct RemovalIndex;
    void CollectRowsToRemove(int index, CList<POSITION, POSITION>& positions, RowList& rows, RemovalIndex& lookup);
    int RemoveRowAt(int index, BOOL postLayout = TRUE);
    int RemoveSelectedRows(BOOL adjustLayout = TRUE);
    void UnmarkSortColumn(int column);
    void RedrawRow(CKTGridRow* row);

    // ---- accessibility: the rows are the grid's children ----
    HRESULT get_accChildCount(long* count) override;
    HRESULT get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT get_accName(VARIANT child, BSTR* name) override;
    HRESULT get_accValue(VARIANT child, BSTR* value) override;
    HRESULT get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT get_accState(VARIANT child, VARIANT* state) override;
    HRESULT accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    HRESULT accHitTest(long left, long top, VARIANT* child) override;
    // Raises the focus event for the current row or item.
    virtual void NotifyAccessibleFocus(CKTGridRow* row, CKTGridItem* item);
    // The grid's record filled by the row or item a child id names.
    virtual BOOL FillChildAccessibilityData(LONG child);
    HRESULT AnswerRowText(const VARIANT& child, BSTR* out, CString CKTAccessibilityData::*field);
    // Rows and items are named by their texts.
    BOOL m_bAccessibleNameFromText;
    LONG m_nLastAccFocusId;
    CKTGridItemID m_idLastAccFocus;
    BOOL m_bLastAccFocusRow;
    CKTGridRow* m_pAccHitRow;
    CKTGridItem* m_pAccHitItem;

    // ---- virtual mode ----
    void EnableVirtualMode(KT_GRID_VIRTUAL_CALLBACK callback = nullptr, LPARAM param = 0);
    BOOL IsVirtualMode() const { return m_bVirtualMode; }
    void SetVirtualRows(int count);
    int GetVirtualRowCount() const { return m_nVirtualRows; }
    virtual CKTGridRow* GetVirtualRow(int index);
    virtual CKTGridRow* CreateVirtualRow(int index);
    virtual CKTGridRow* CreateVirtualRowObject(const DAVI_GRID_DISPINFO& info);
    // Where the virtual row at the index lies on screen, or on the page
    // being printed.
    int VirtualRowTop(int index) const;
    virtual CKTGridItem* CreateVirtualItem(const DAVI_GRID_DISPINFO& info);
    virtual BOOL QueryVirtualData(DAVI_GRID_DISPINFO& info);
    void CleanUpVirtualRows() { m_Cache.CleanUp(); }
    const CKTGridCache& GetCache() const { return m_Cache; }

    // ---- column layout in the registry ----
    virtual CString GetRegistrySection(LPCSTR prefix, int number);
    virtual BOOL RestoreLayoutFromRegistry(LPCSTR prefix = nullptr, int number = 0);
    virtual BOOL StoreLayoutToRegistry(LPCSTR prefix = nullptr, int number = 0);

    // ---- what the looks read while they paint the grid ----
    // Either of the two bar-colour flags: the grid is filled like a control bar.
    BOOL IsBarMode() const { return m_bControlBarColors || m_bVisualManagerColors; }
    // The grid asks for colours of its own rather than the bar colours
    // (off at start).
    BOOL UsesOwnColors() const { return m_bOwnColors; }
    // Group rows drawn as flat bands.
    BOOL IsFlatGroupMode() const { return m_bFlatGroups; }
    // Row backgrounds answer the shadow colour as their line colour.
    BOOL HasLineColorOption() const { return m_bLineColorOption; }
    // The grid's own header colour, -1 for none.
    COLORREF GetHeaderColor() const { return m_ColorData.headerColor; }
    // The background of alternate rows, -1 for none.
    COLORREF GetAlternateBackColor() const { return m_clrAlternateBack; }
    // The caption row's own line colours (right edge, horizontal lines), -1 for none.
    COLORREF GetCaptionRightLineColor() const { return m_clrCaptionRightLine; }
    COLORREF GetCaptionLineColor() const { return m_clrCaptionLine; }
    // Derives the grid's colour set from a base colour before the look fills
    // its own entries; the plain grid derives nothing.
    virtual void DeriveColorSet(CKTGridColorSet& /*colors*/, COLORREF /*base*/) const {}
    // A grid that shows a tree takes its first two colours from the look's
    // tree items; the plain grid does not.
    virtual BOOL UsesTreeItemColors() const { return FALSE; }

    // ---- layout switches and areas ----
    BOOL m_bHeader;
    DWORD m_dwHeaderFlags;
    BOOL m_bRowHeader;
    DWORD m_dwRowHeaderFlags;
    BOOL m_bGroupByBox;
    BOOL m_bFilterBar;
    int m_nGroupByBoxHeight;
    CRect m_rectList;
    CRect m_rectClip;
    CRect m_rectHeader;
    CRect m_rectRowHeader;
    CRect m_rectSelectAll;
    CRect m_rectFilterBar;
    CRect m_rectFrozenRows;
    int m_nFrozenRows;
    int m_nBaseHeight;
    int m_nBoxSize;
    BOOL m_bShowExpandBoxes;
    BOOL m_bShowRowCheckBoxes;
    int m_nTreeColumn;
    int m_nRowHeight;
    int m_nGroupRowHeight;
    BOOL m_bVariableRowHeight;
    int m_nCustomRowHeight;
    int m_nCustomGroupRowHeight;
    int m_nRowHeaderWidth;
    int m_nCheckBoxWidth;
    int m_nTopAreaHeight;
    int m_nBottomAreaHeight;
    int m_nTotalExtraLines;
    int m_nVisibleExtraLines;
    BOOL m_bNotOnDialog;
    // Child controls drawn in the look's style (set by VIVI_ONSETCONTROLVMMODE).
    BOOL m_bControlVMMode;

    // ---- scrolling ----
    CKTScrollBar m_wndScrollVert;
    CKTScrollBar m_wndScrollHorz;
    BOOL m_bVertScrollBar;
    BOOL m_bHorzScrollBar;
    BOOL m_bAlwaysHorzScrollBar;
    int m_nVertScrollOffset;
    int m_nHorzScrollOffset;
    int m_nVertScrollTotal;
    int m_nHorzScrollTotal;
    int m_nFirstVisibleRow;
    int m_nLastVisibleRow;
    // Where the first shown row lies in the display list it was found in,
    // so that painting and hit testing start there instead of at the head;
    // good until the row set changes (m_bRebuildSortedRows) or rows are
    // placed or scrolled again.
    POSITION m_posFirstVisibleRow = nullptr;
    const CList<CKTGridRow*, CKTGridRow*>* m_pFirstVisibleRowList = nullptr;
    // The display list as the last full placement numbered it: the row
    // whose id is i at entry i (a row renumbered since is looked up the
    // slow way).
    std::vector<CKTGridRow*> m_rowsByPlace;
    CRect m_rectSelFrame;
    CRect m_rectSelFrameClip;
    // While the frame's move is animated: where it comes from and the area
    // the animation repaints (empty when none).
    CRect m_rectSelFrameOld;
    CRect m_rectSelAnimationClip;
    // While placing: the rows laid out at most (0 all), no row got a
    // rectangle while a filter or grouping is on.
    int m_nMaxRowsToReposition;
    BOOL m_bNoMatch;
    BOOL m_bHotTrack;
    BOOL m_bHotTrackedItems;
    CList<CKTGridItem*, CKTGridItem*> m_lstMergedPending;

    // ---- virtual mode ----
    BOOL m_bVirtualMode;
    int m_nVirtualRows;
    KT_GRID_VIRTUAL_CALLBACK m_pfnVirtualCallback;
    LPARAM m_lVirtualCallbackParam;

    // ---- rows ----
    BOOL m_bRebuildSortedRows;
    BOOL m_bAdjustLayoutPosted;
    BOOL m_bInAdjustLayout;
    int m_nRowBlockSize;
    int m_nNextRowId;

    // ---- selection and current item ----
    BOOL m_bReadOnly;
    DWORD m_dwBeginEditReason;
    DWORD m_dwEndEditReason;
    DAVI_GRID_ITEM_INFO m_ItemInfo;
    BOOL m_bAcceptValue;  // the items' accept switch, cleared while an edit ends without acceptance

    // ---- fonts, zoom and edit metrics ----
    HFONT m_hFont;
    CFont m_fontScaled;
    CFont m_fontBold;
    CFont m_fontBoldScaled;
    CFont m_fontUnderline;
    CFont m_fontUnderlineScaled;
    CFont m_fontBoldUnderline;
    CFont m_fontBoldUnderlineScaled;
    double m_dblScale;
    double m_dblScaleMin;
    double m_dblScaleMax;
    int m_nEditLeftMargin;
    int m_nEditRightMargin;
    int m_nEditTopOffset;
    int m_nColumnsDpi;

    // ---- texts ----
    CString m_strTrue;
    CString m_strFalse;
    char m_chRowTextSeparator;
    CString m_strListSeparator;
    BOOL m_bTrimLeadingSpaces;
    DWORD m_dwHighlightRange;
    int m_nLastTextWidth;
    CString m_strEmptyText;
    CString m_strNoMatchText;

    // ---- painting switches and state ----
    BOOL m_bGridLines;
    BOOL m_bGridItemBorders;
    BOOL m_bTreeLines;
    BOOL m_bFillIndent;
    BOOL m_bShowCurrentRowMarker;
    BOOL m_bMarkerInIndent;
    BOOL m_bRowFocusRect;
    BOOL m_bFocused;
    BOOL m_bSingleSel;
    BOOL m_bWholeRowSel;
    BOOL m_bSelFrame;
    BOOL m_bSelItemColors;
    double m_dblSelColorBlend;
    int m_nEditMarkerGlyph;
    BOOL m_bAlternateRows;
    BOOL m_bGrayDisabled;
    BOOL m_bRowNumbers;
    BOOL m_bSelectAllMark;
    BOOL m_bHighlightSortedColumns;
    int m_nPrevIndentRight;
    COLORREF m_clrGridLine;
    CRect m_rectDropFrame;
    CRect m_rectDropMarker;
    BOOL m_bInternalDrag;
    BOOL m_bDragOver;
    // While a cell draws: a background the colour scale left for the text.
    COLORREF m_clrContrastBack;

    // ---- colours and images ----
    CKTGridColorData m_ColorData;
    BOOL m_bControlBarColors;
    BOOL m_bVisualManagerColors;
    BOOL m_bOwnColors;  // paints with colours of its own, not the look's
    BOOL m_bFlatGroups;
    BOOL m_bLineColorOption;
    COLORREF m_clrAlternateBack;
    COLORREF m_clrCaptionRightLine;
    COLORREF m_clrCaptionLine;
    CBrush m_brBackground;
    // Fills the editors of group rows; made only when the group part has a fill colour.
    CBrush m_brGroup;
    CBrush m_brEven;
    CBrush m_brOdd;
    CPen m_penHLine;
    CPen m_penVLine;
    CPen m_penSelection;
    CPen m_penDrag;
    COLORREF m_clrLeftLine;
    CMap<int, int, CKTGridColorData::ColorData*, CKTGridColorData::ColorData*> m_mapColumnColors;
    // The state icons of a column's cells, by column id; owned.
    CMap<int, int, CKTGridDataStateIconSet*, CKTGridDataStateIconSet*> m_mapDataStateIcons;
    CKTToolBarImages m_imagesHeader;
    CImageList* m_pImagesHeader;
    CKTToolBarImages m_imagesItems;
    CImageList* m_pImagesItems;
    CKTToolBarImages m_imagesRow;
    CImageList* m_pImagesRow;
    CKTToolBarImages m_imagesGlyphs;
    CKTToolBarImages m_imagesSort;
    CKTToolBarImages m_imagesFilterSearch;  // the filter bar's search glyph, at the window's DPI
    CPen m_penTreeLine;
    // Clip regions while painting: rows area, row, cell, header row.
    CRgn m_rgnList;
    CRgn m_rgnRow;
    CRgn m_rgnItem;
    CRgn m_rgnHeader;

    // ---- auxiliary windows and objects ----
    CKTInplaceToolTipCtrl m_ToolTip;
    CToolTipCtrl* m_pToolTip;
    BOOL m_bItemToolTips;
    CKTGridColumnChooser* m_pColumnChooser;
    CRect m_rectColumnChooser;
    BOOL m_bColumnChooserVisible;
    BOOL m_bColumnChooserThemed;
    CString m_strChooserEmptyText;
    BOOL m_bHeaderDragDrop;
    int m_nDraggedColumn;
    CKTHeaderItemDragWnd* m_pHeaderDragWnd;
    CKTHeaderItemDropWnd* m_pHeaderDropWnd;
    CKTGridSerializeManager* m_pSerializeManager;
    CKTGridFilter* m_pFilter;
    int m_nFilterBarFocusColumn;
    BOOL m_bColumnFilter;
    KT_GRID_FILTER_CALLBACK m_pfnFilterCallback;
    LPARAM m_lFilterCallbackParam;
    BOOL m_bFilterCaseInsensitive;
    COLORREF m_clrFilterHighlight;
    COLORREF m_clrFilterHighlightText;
    BOOL m_bFilterByParents;
    BOOL m_bThemedFindDialog;
    CKTBaseFindDlg* m_pFindDialog;
    BOOL m_bModalFindDialog;
    BOOL m_bIsPrinting;
    // While printing: the printer and the heights and widths measured on it.
    CDC* m_pPrintDC;
    HFONT m_hPrintFont;
    HFONT m_hPrintBoldFont;
    int m_nPrintBaseHeight;
    int m_nPrintRowHeight;
    int m_nPrintGroupRowHeight;
    int m_nPrintCheckBoxWidth;
    int m_nPrintRowHeaderWidth;
    // The printed rows area, the page's horizontal offset and the id the
    // next printed row gets.
    CRect m_rectPrintList;
    int m_nPrintHorzOffset;
    int m_nNextPrintRowId;
    // The print job: range, page areas, pages and the current page.
    CPrintInfo* m_pPrintInfo = nullptr;
    int m_nPrintFirstRow = 0;
    int m_nPrintLastRow = 0;
    int m_nPrintFirstColumn = 0;
    int m_nPrintLastColumn = 0;
    int m_nPrintRatioX = 1;
    int m_nPrintRatioY = 1;
    int m_nPrintPageHeaderHeight = 0;
    int m_nPrintPageFooterHeight = 0;
    int m_nPrintGroupByHeight = 0;
    CRect m_rectPrintHeader;
    CRect m_rectPrintRowHeader;
    CRect m_rectPrintSelectAll;
    CRect m_rectPrintClip;
    CKTGridPage m_printPage;
    BOOL m_bHasPrintPage = FALSE;
    int m_nPrintCurPage = 0;
    int m_nPrintPrecedingRows = 0;
    int m_nPrintPrecedingGroupRows = 0;
    int m_nPrintPageOffset = 0;
    BOOL m_bPrintFontsOwned = FALSE;
    BOOL m_bTextOverflow = FALSE;
    BOOL m_bCustomEditBounds = FALSE;  // items' custom edges bound their editors
    static constexpr COLORREF kPrintColorDefault = static_cast<COLORREF>(-1);
    COLORREF m_clrPrint[9] = {kPrintColorDefault, kPrintColorDefault, kPrintColorDefault,
                              kPrintColorDefault, kPrintColorDefault, kPrintColorDefault,
                              kPrintColorDefault, kPrintColorDefault, kPrintColorDefault};
    CArray<CKTGridPage, const CKTGridPage&> m_arrPages;
    CKTGridCache m_PrintCache{this};
    DWORD m_dwHtmlExportFlags;
    DWORD m_dwTextExportFlags;
    DWORD m_dwDropFormats;
    char m_chSerializeSeparator;
    BOOL m_bWaitCursor;

protected:
    // The animated selection frame: each step repaints the animation's area,
    // the end repaints it once more at the frame's place and forgets it.
    void OnAnimationValueChanged(double previous, double current) override;
    void OnAnimationFinished() override;
    // Posts VIVI_GRID_ADJUST_LAYOUT to the grid once until it is handled.
    void PostAdjustLayout();
    // Scroll ranges, then the bars placed round the rows area.
    void PlaceScrollBars(const CRect& client);
    // The filter bar's edits take the grid's font; its controls are placed.
    virtual void AdjustFilterBarEdits();
    virtual void AdjustFilterBarCtrls() { LayoutFilterBar(); }
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    // Sends a notification to the owner (or the parent); 0 without a window.
    LRESULT NotifyOwner(UINT message, WPARAM wParam, LPARAM lParam) const;
    void BindRow(CKTGridRow* row);
    int AddRowAt(POSITION where, BOOL after, CKTGridRow* row, int id, BOOL recalc);
    // Inserts the row into the flat list after the anchor and the `skip`
    // rows that follow it (found by position, whatever the ids say); at the
    // end when the anchor is not in the list.
    int InsertRowBehind(const CKTGridRow* anchor, int skip, CKTGridRow* row, BOOL recalc);
    // Group-row clean-up: 1 before a rebuild, 2 after it, 0 in full.
    void CleanUpGroupRows(int mode);
    // The display-list rebuild: rows ordered, group rows generated.
    void EmitSortedRows(const std::vector<CKTGridRow*>& topLevel);
    void EmitDescendants(CKTGridRow* row);
    std::vector<CKTGridRow*> SortedChildren(const CKTGridRow* row) const;
    // Sorts the rows by their sort columns' values copied into one array;
    // FALSE (the rows as they were) where those values do not decide the
    // order alone: rows the grid does not sort, group numbers, mixed or
    // unordered value types, or comparisons a derived grid changed.
    BOOL SortByKeyColumns(std::vector<CKTGridRow*>& rows) const;
    BOOL SortKeys(CArray<int, int>& keys, int& groupKeys) const;
    // Generated group rows for the row at the levels from..deepest.
    void GenerateGroupRows(CKTGridRow* row, int from, CArray<CKTGridRow*, CKTGridRow*>& levels);
    CKTGridRow* FindRowById(const RowList& rows, int id) const;
    void ApplySelection(CKTGridRow* row, int index);
    CKTGridRow* MakeVirtualRow(int index);
    // The layout values written and read under the grid's key.
    virtual BOOL WriteLayout(CKTRegistry& registry);
    BOOL ReadLayout(CKTRegistry& registry);
    void ClearSelection();
    // The dispatch of SetCurSel: FALSE when the flags ask for nothing.
    BOOL ApplySelectionChange(CKTGridItemID id, DWORD flags, BOOL redraw);
    // The effects of a change: pointers, frame, rows marked, the owner told.
    void FinishSelectionChange(CKTGridRow* oldRow, BOOL animate, BOOL redraw);
    BOOL CanAnimateFrameMove(const CRect& oldFrame, const CRect& newFrame) const;
    // A cell, row or column of the grid (not none, not the whole grid).
    BOOL IsExistingItemId(CKTGridItemID id) const;
    void RefreshSelectionPointers();
    // One scroll step when a drag selection nears an edge.
    void AutoScrollForSelection(CPoint point);

    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    // Mouse, wheel, cursor and timers.
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseLeave();
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    void OnTimer(UINT_PTR id);
    void OnCancelMode();
    LRESULT OnDpiChangedAfterParent(WPARAM wParam, LPARAM lParam);
    LRESULT OnUpdateToolTips(WPARAM wParam, LPARAM lParam);
    // The standard tooltip with its tools: 1 the header, 2 the rows.
    void CreateStandardToolTip();
    // Touch: panning scrolls (TRUE with over-pan), pinching zooms.
    BOOL OnGesturePan(POINT from, POINT to, SIZE& overPan) override;
    BOOL OnGestureZoom(POINT centre, double factor) override;
    // The left press in the rows area (after the header, corner and row header).
    void OnRowsAreaLButtonDown(CPoint point);
    // A release that ends a column resize.
    void EndColumnResize(CPoint point);
    // Ends a column resize without changing the width.
    void CancelColumnResize();
    void OnClickDelayRelease(CPoint point);
    void OnDragPendingRelease(CPoint point);
    // Hot header cells and the hot item under the mouse.
    void TrackHotHeader(CPoint point);
    void TrackHotItem(CPoint point);
    // The selection flags of a press by the modifiers and the modes.
    DWORD GetPressSelectionFlags(BOOL shift, BOOL ctrl) const;
    // Vertical and horizontal scrolling, content height.
    void ScrollClientBy(int dy);
    LRESULT OnAdjustLayoutMessage(WPARAM wParam, LPARAM lParam);
    // Fonts, settings, style and colours; the one-pixel border the grid draws
    // itself; painting into a given DC with its frame.
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    void OnSettingChange(UINT flags, LPCSTR section);
    void OnStyleChanged(int styleType, LPSTYLESTRUCT style);
    void OnSysColorChange();
    void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    void OnNcPaint();
    LRESULT OnPrint(WPARAM wParam, LPARAM lParam);
    // The window has a border of its own (not the system's client edge).
    BOOL DrawsOwnBorder() const;
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT type);
    // The in-place editors' notifications: focus leaving an editor ends
    // editing with saving; the list closing hands the editor the focus.
    void OnInplaceEditKillFocus();
    void OnInplaceComboKillFocus();
    void OnInplaceButtonKillFocus();
    void OnInplaceComboCloseUp();
    // Ends editing because the focus went to `focus`, outside the grid.
    void EndEditOnFocusLoss(CWnd* focus);
    void OnAdjustLayoutCommand() { AdjustLayout(); }
    LRESULT OnSetControlVMMode(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetGestureConfig(WPARAM wParam, LPARAM lParam);
    LRESULT OnChangeVisualManager(WPARAM wParam, LPARAM lParam);
    LRESULT OnEraseCompactScrollBar(WPARAM wParam, LPARAM lParam);
    // The key table: FALSE passes the key on to default processing.
    BOOL HandleKey(UINT key);
    BOOL OnSpaceKey(CKTGridRow* current, CKTGridItem* currentItem, BOOL shift, BOOL ctrl);
    void KeyUpDown(KeyStart start, BOOL down, BOOL extend);
    // After Up or Down stepped over a row that takes no focus at the edge
    // of the rows area: scrolls one line on; FALSE when it could not.
    BOOL ScrollPastSkippedRow(BOOL down, int y);
    void KeyLeftRight(const KeyStart& start, BOOL right, BOOL extend);
    void KeyHomeEnd(BOOL end, BOOL shift, BOOL extend);
    void KeyPage(const KeyStart& start, BOOL down, BOOL extend);
    void SelectByKey(CKTGridItemID id, BOOL extend, CKTGridItem* hint);
    // The row holding the moving end (extending) or the current row.
    CKTGridRow* MovingEndRow(BOOL extend);
    void SelectFirstRow();
    // Alt+Down and Alt+Right open the current item's list; consumed.
    BOOL OpenListByKey(UINT key);
    // A mouse message while the row is edited: to the spin or the editor,
    // or a press outside that stores the edit first; TRUE when consumed.
    BOOL RouteEditorMouse(CKTGridRow* row, MSG* msg);
    DECLARE_MESSAGE_MAP()

    CKTGridColumnsInfo m_Columns;
    CKTGridCache m_Cache;
    int m_nRowHolds = 0;                      // holds of the rows now (running messages, selection calls)
    std::vector<CKTGridRow*> m_deferredRows;  // rows freed under them: deleted when the outermost returns
    RowList m_lstRows;
    RowList m_lstSortedRows;
    RowList m_lstGroupRows;
    RowList m_lstOldGroupRows;
    CMap<int, int, CRuntimeClass*, CRuntimeClass*> m_mapItemClasses;
    CRuntimeClass* m_pDefaultItemClass;
    CList<CKTGridRange*, CKTGridRange*> m_lstSel;
    CKTGridItemID m_idActive;
    CKTGridItemID m_idLastSel;
    CKTGridItemID m_idHot;
    CKTGridRow* m_pSelRow;    // only outside virtual mode
    CKTGridItem* m_pSelItem;  // only outside virtual mode
    CKTGridRow* m_pLastSelRow;    // only outside virtual mode
    CKTGridItem* m_pLastSelItem;  // only outside virtual mode
    BOOL m_bQuickSort;
    // The sort context, set only while rows are sorted.
    const int* m_pSortKeys;
    int m_nSortKeys;
    int m_nGroupKeys;
    // While the display list is rebuilt: the previous pass's group row of each row.
    std::unordered_map<const CKTGridRow*, CKTGridRow*> m_mapOldGroupOf;
    // Virtual rows being made: an owner asking for one of them again gets none.
    std::vector<int> m_virtualRowsInProgress;
    // End-edit records posted and not yet handed to the owner; freed with the grid.
    std::vector<std::unique_ptr<DAVI_GRID_ITEM_INFO>> m_pendingEndEdits;
};
