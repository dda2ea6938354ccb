// The grid's small shared records: item ids, cell ranges, the in-place edit
// notification record and the record of a virtual-mode query.
// Thread contract: user-interface thread only.
#pragma once

#include <windows.h>

#include "platform/com/Variant.h"
#include "platform/mfc/CString.h"

class CKTGridItem;

// The control ids of the in-place editors: an edit or a date-time control,
// and a combo box.
constexpr UINT kKTGridInplaceEditId = 1;
// The filter bar's clear button.
constexpr UINT kFilterClearId = 101;
constexpr UINT kKTGridInplaceComboId = 32766;

// A cell: row id (a display position) and column id (an index in the
// column model); -1 in a part means none.
struct CKTGridItemID {
    int m_nRow = -1;
    int m_nColumn = -1;

    CKTGridItemID() = default;
    CKTGridItemID(int row, int column) : m_nRow(row), m_nColumn(column) {}
    BOOL IsNull() const { return m_nRow == -1 && m_nColumn == -1; }
    void SetNull() { m_nRow = m_nColumn = -1; }
    bool operator==(const CKTGridItemID& other) const = default;
};

// A rectangle of cells, corners inclusive.
struct CKTGridRange {
    int m_nLeft = -1;
    int m_nTop = -1;
    int m_nRight = -1;
    int m_nBottom = -1;

    CKTGridRange() = default;
    CKTGridRange(int left, int top, int right, int bottom) : m_nLeft(left), m_nTop(top), m_nRight(right), m_nBottom(bottom)
    {
    }
    BOOL IsValid() const { return m_nLeft >= 0 && m_nTop >= 0 && m_nRight >= 0 && m_nBottom >= 0; }
    BOOL ContainsRow(int row) const { return m_nTop <= row && row <= m_nBottom; }
    BOOL ContainsColumn(int column) const { return m_nLeft <= column && column <= m_nRight; }
    bool operator==(const CKTGridRange& other) const = default;
};

// Sent with the in-place edit notifications; valid until the next one.
struct DAVI_GRID_ITEM_INFO {
    CKTGridItem* pItem = nullptr;
    int nRow = -1;
    int nCol = -1;
    LONGLONG dwResultCode = 0;  // the begin or end reason
};

// One question to the owner in virtual mode: the cell (column -1 asks for
// the row itself) and what the owner answers.
struct DAVI_GRID_DISPINFO {
    static constexpr int kQueryCode = -150;

    NMHDR hdr{};
    CKTGridItemID item;
    VARIANT value{};
    int iImage = -1;
    DWORD_PTR dwData = 0;
    COLORREF clrBackground = static_cast<COLORREF>(-1);
    COLORREF clrText = static_cast<COLORREF>(-1);
    BYTE reserved[60] = {};
};

// The owner's provider of virtual rows: non-zero when it answered.
typedef BOOL(CALLBACK* KT_GRID_VIRTUAL_CALLBACK)(DAVI_GRID_DISPINFO* info, LPARAM param);

// A search the grid runs for its find dialog.
struct DAVI_GRID_FINDREPLACE_PARAM {
    LPCSTR lpszFind = nullptr;
    void* pReserved = nullptr;
    int bNext = 1;        // towards the end
    int bCase = 1;        // case-sensitive
    int bWholeWord = 0;
    int bStart = 0;       // the text must begin with it
    int bWholeCell = 1;   // the text must equal it
    int nOrder = 0;       // 0 row by row, 1 column by column
    int nScope = 0x10;    // 0x10 cell texts, 0x20 row texts
    LONGLONG lReserved = 0;
    int bStartHere = 0;   // 0: begin after the start cell
    int nColumn = -1;     // -1: every column
};

// One column's filter-bar text; column -1 when the entry is not in use.
struct DAVI_GRID_FILTER_PARAM {
    int nColumn = -1;
    CString strFilter;
};

// What the owner hears with VIVI_GRID_FIND_RESULT; row and column -1 when
// nothing was found.
struct DAVI_GRID_FIND_RESULT {
    BYTE reserved[8] = {};
    int nRow = -1;
    int nColumn = -1;
    LPCSTR lpszFind = nullptr;
};

// WM_NOTIFY around a range being (de)selected: code -100 before, -101 after.
struct DAVI_GRID_RANGE_NOTIFY {
    static constexpr int kStartCode = -100;
    static constexpr int kEndCode = -101;

    NMHDR hdr{};
    int nTop = -1;
    int nLeft = -1;
    int nBottom = -1;
    int nRight = -1;
    LONGLONG bSelect = 0;
};
