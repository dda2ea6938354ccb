// The grid's serialiser of copied and dragged ranges: it turns the grid's
// selection into a self-contained image for the clipboard and for drag and
// drop, reads such an image (or plain text) back, checks that it fits at a
// target and pastes it. Two modes: 1, whole rows ("DAVIGridCtrlFmt1",
// pasting inserts rows); 2, cells (the default, "DAVIGridCtrlFmt2", pasting
// replaces the items of existing cells).
//
// Inside the manager a range's columns are display positions and its rows
// row ids; the grid's own ranges use column indexes and are converted.
//
// The image: mode, the source (process id, grid serial, cut serial: what
// decides whether a paste may honour a cut and keep rows' and items' user
// data), row offset, column offset, range count, and per range its top,
// left, row count, column count, length and that many bytes of archive
// stream. Every count read is checked against the bytes left and the
// target grid before anything is allocated or looped over.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <vector>

#include "platform/mfc/List.h"
#include "toolkit/grid/KTGridDefs.h"

class CArchive;
class CFile;
class CKTGridCtrl;
class CKTGridRow;

class CKTGridSerializeManager : public CObject {
    DECLARE_DYNAMIC(CKTGridSerializeManager)
public:
    // One copied range: its rectangle relative to the copy origin and its
    // archive image (none for text).
    struct SerializedRange {
        CKTGridRange range;
        std::vector<BYTE> data;
    };
    // A row range recorded while rows are pasted; shift: rows inserted or
    // removed since; tracksTop: it moves with removals above its top (else
    // above its bottom).
    struct CMarkedGridRange {
        CKTGridRange range;
        int shift = 0;
        BOOL tracksTop = FALSE;
    };

    explicit CKTGridSerializeManager(CKTGridCtrl* grid);
    ~CKTGridSerializeManager() override;
    CKTGridSerializeManager(const CKTGridSerializeManager&) = delete;
    CKTGridSerializeManager& operator=(const CKTGridSerializeManager&) = delete;

    // ---- formats ----
    // Bit 0: rows (mode 1); else bit 1: cells (mode 2); neither: FALSE.
    virtual BOOL SetFormatMode(DWORD flags);
    int GetFormatMode() const { return m_nMode; }
    virtual CLIPFORMAT GetClipboardFormat() const;
    virtual LPCSTR GetFormatName() const;
    static CLIPFORMAT GetRowsFormat();
    static CLIPFORMAT GetCellsFormat();

    // ---- ranges ----
    virtual BOOL GetRange(int index, CKTGridRange& range) const;
    int GetRangeCount() const { return static_cast<int>(m_ranges.size()); }
    void AddRange(const CKTGridRange& range, std::vector<BYTE> data);
    const BYTE* GetRangeData(int index, int& length) const;
    int GetRowOffset() const { return m_nRowOffset; }
    int GetColumnOffset() const { return m_nColumnOffset; }
    const CString& GetText() const { return m_strText; }
    // The bounding range of the copied ranges, moved by the offset when both
    // parts are set, in column indexes; FALSE when it leaves the grid.
    virtual BOOL GetTargetRange(CKTGridRange& range, CKTGridItemID offset);
    // The range (column indexes) the data read would cover when dropped at
    // the target with the drag's origin; FALSE when it would leave the grid.
    BOOL GetDropRange(CKTGridItemID target, CKTGridItemID origin, CKTGridRange& range);

    // ---- copying ----
    // Collects the grid's selection (one-row pieces under a filter).
    BOOL PrepareCopy();
    // Writes the image; cutSerial marks the data as this grid's cut (0: a copy).
    BOOL SerializeToFile(CFile& file, int cutSerial = 0);
    void CleanUp();
    // A new serial for a cut of this grid's (never 0).
    static int NewCutSerial();

    // ---- reading ----
    // CF_TEXT: the separator is kept and the text read; any other format:
    // the image of the manager's mode.
    virtual BOOL ReadFromFile(CFile& file, CLIPFORMAT format, char separator);
    // The data read came from this grid in this process.
    BOOL IsOwnData() const { return m_bOwnData; }
    // The data read is this grid's cut with the serial given.
    BOOL IsOwnCut(int cutSerial) const { return m_bOwnData && cutSerial != 0 && m_nReadCutSerial == cutSerial; }

    // ---- pasting and dropping ----
    // The tests change nothing; the actions paste. origin: the drag's start
    // cell in this grid (none: (-1, -1)); move: clear or remove the source
    // after the data is in place; insertBelow: rows go below the target row.
    BOOL CanDrop(CKTGridItemID target, CKTGridItemID origin, BOOL move, BOOL insertBelow);
    BOOL Drop(CKTGridItemID target, CKTGridItemID origin, BOOL move, BOOL insertBelow);
    BOOL CanPaste(CKTGridItemID target, BOOL cut, BOOL redraw = TRUE);
    BOOL Paste(CKTGridItemID target, BOOL cut, BOOL redraw = TRUE);
    // Clears the copied ranges at their source places; FALSE at the first
    // range that cannot be cleared.
    BOOL ClearSourceRanges(BOOL confirm);

    // ---- the row paste's state ----
    const CMarkedGridRange& GetInsertedRows() const { return m_insertedRows; }
    int GetPendingRowCount() const { return static_cast<int>(m_lstPendingRows.GetCount()); }

    // Pasted text as lines of cells: the separator ends a cell, a line feed
    // a line (a final one makes no extra line), carriage returns are left
    // out; a cell that starts with a double quote closed before the next
    // separator or line end is read without its quotes ("" is one quote),
    // so that a cell copied quoted comes back whole.
    static std::vector<std::vector<CString>> SplitText(const CString& text, char separator);

protected:
    // The rows from an id on, one per step (null where the id names none),
    // walking the display list instead of looking each id up.
    struct RowCursor {
        CKTGridCtrl* grid;
        POSITION position;
        int id;
        CKTGridRow* Next();
    };
    RowCursor RowsFrom(int top) const;
    BOOL Dispatch(CKTGridItemID target, CKTGridItemID origin, BOOL move, BOOL insertBelow);
    void RefreshBounds();
    BOOL IsFilterActive() const;
    // A range's columns from indexes to display positions (normalised) and back.
    BOOL ToPositions(CKTGridRange& range) const;
    BOOL ToIndexes(CKTGridRange& range) const;
    BOOL FitsGrid(const CKTGridRange& range) const;
    static CKTGridRange Moved(const CKTGridRange& range, int rows, int columns);
    // ---- copying ----
    BOOL CollectPieces(const CKTGridRange& range, std::vector<CKTGridRange>& pieces) const;
    BOOL WritePiece(const CKTGridRange& piece, std::vector<BYTE>& data) const;
    BOOL WriteCellImage(CArchive& archive, const CKTGridRange& piece) const;
    BOOL WriteRowImage(CArchive& archive, const CKTGridRange& piece) const;
    // ---- reading ----
    BOOL ReadImage(CFile& file);
    BOOL ReadText(CFile& file);
    // ---- pasters ----
    CKTGridItemID PasteOrigin(CKTGridItemID target, CKTGridItemID origin) const;
    BOOL CheckTargets(CKTGridItemID origin, BOOL ask);
    BOOL PasteCells(CKTGridItemID target, CKTGridItemID origin, BOOL move);
    BOOL ReadCellRanges(CKTGridItemID origin, BOOL checkOnly);
    BOOL ReadCellImage(CArchive& archive, const CKTGridRange& range, BOOL checkOnly);
    BOOL CanClearSources(const std::vector<CKTGridRange>& exclude);
    BOOL ClearSourcesOutside(const std::vector<CKTGridRange>& exclude);
    void SelectPasted(const std::vector<CKTGridRange>& ranges);
    BOOL PasteRows(CKTGridItemID target, CKTGridItemID origin, BOOL move, BOOL insertBelow);
    BOOL ReadRowImage(CArchive& archive, const CKTGridRange& range, int destination);
    int InsertPendingRows(int start);
    BOOL RemoveSourceRows();
    void AdjustMarked(int first, int removed);
    void ClearPending();
    BOOL PasteText(CKTGridItemID target);
    BOOL WriteTextCell(int row, int position, const CString& text);
    void InvalidateBlock(CKTGridItemID offset);

    int m_nMode = 2;
    int m_nRowOffset = 0;
    int m_nColumnOffset = 0;
    std::vector<SerializedRange> m_ranges;
    CString m_strText;
    BOOL m_bCheckOnly = FALSE;
    CKTGridCtrl* m_pGrid;
    BOOL m_bWholeRows = FALSE;
    BOOL m_bWholeColumns = FALSE;
    int m_nLastColumn = 0;
    int m_nLastRow = 0;
    CMarkedGridRange m_insertedRows;
    std::vector<CMarkedGridRange> m_markedRanges;
    CList<CKTGridRow*, CKTGridRow*> m_lstPendingRows;
    char m_chSeparator = '\t';
    // This grid's serial (process-wide) and what the last read data said of its source.
    int m_nGridSerial;
    BOOL m_bOwnData = FALSE;
    int m_nReadCutSerial = 0;
};
