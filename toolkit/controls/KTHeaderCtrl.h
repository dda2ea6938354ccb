// The themed header control: the system header whose items the look
// paints (face, sort marks, check boxes, images, bitmaps and texts), with
// per-column text colours and top alignment, several text lines, one or
// more sorted columns and hot and pressed tracking. Everything is painted
// through one memory DC; the system's own painting runs first only for
// what it alone draws (filter fields, native check boxes).
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <map>

#include "platform/afxwin/CHeaderCtrl.h"

class CKTHeaderCtrl : public CHeaderCtrl {
    DECLARE_DYNAMIC(CKTHeaderCtrl)

public:
    CKTHeaderCtrl();
    ~CKTHeaderCtrl() override;

    // A negative column clears every mark; otherwise the marks are cleared
    // first unless add is set and multiple sort is enabled.
    void SetSortColumn(int column, BOOL ascending = TRUE, BOOL add = FALSE);
    // +1 ascending, -1 descending, 0 not sorted.
    int GetSortDirection(int column) const;
    int GetSortColumnCount() const { return static_cast<int>(m_SortColumns.size()); }
    void EnableMultipleSort(BOOL enable = TRUE) { m_bMultipleSort = enable; }
    BOOL IsMultipleSort() const { return m_bMultipleSort; }

    // Lines of text in every item; the header grows by a line height per extra line.
    void SetLineCount(int lines, BOOL wordBreak = TRUE);
    int GetLineCount() const { return m_nLineCount; }
    int GetLineHeight() const { return m_nLineHeight; }

    // 0xFF000000 (or no entry): the look's colour.
    void SetColumnTextColor(int column, COLORREF color);
    COLORREF GetColumnTextColor(int column) const;
    void SetColumnTopAligned(int column, BOOL top);
    BOOL IsColumnTopAligned(int column) const;

    // Selects the header's font into the DC and answers the previous one.
    HFONT SelectFont(CDC* dc);
    int GetHotItem() const { return m_nHotItem; }
    BOOL IsVisualManagerStyle() const { return m_bVisualManagerStyle; }

    // ---- overridable painting, in slot order ----
    // item -1 is the area right of the last column.
    virtual void OnDrawItem(CDC* dc, int item, CRect rect, BOOL pressed, BOOL highlighted);
    virtual void OnFillBackground(CDC* dc);
    virtual void OnDrawSortArrow(CDC* dc, CRect rect);
    virtual void DrawAll(CDC* dc);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PreSubclassWindow() override;

    void SetUp();
    void MeasureLineHeight();
    void Relayout();
    LRESULT OnLayout(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    void OnMouseMove(CPoint point, UINT keys);
    void ClearHotItem();
    void PaintInto(CDC& target);
    void DrawItemsInto(CDC& dc);
    BOOL IsItemPressed(int item) const;

    // OnDrawItem's steps; each narrows the area left for the text.
    void DrawSortMark(CDC* dc, int item, CRect rect, BOOL pressed, CRect& textArea);
    void DrawItemCheckBox(CDC* dc, int item, const HDITEMA& data, CRect& textArea);
    void DrawItemImages(CDC* dc, int item, const HDITEMA& data, int textWidth, CRect& textArea);
    void DrawItemText(CDC* dc, int item, const HDITEMA& data, CRect textArea, BOOL pressed, BOOL highlighted);

    BOOL m_bVisualManagerStyle;
    std::map<int, int> m_SortColumns;         // column -> +1 ascending, -1 descending
    std::map<int, COLORREF> m_TextColors;     // column -> its own text colour
    std::map<int, int> m_TopAligned;          // columns drawn at the top
    BOOL m_bButtonDown = FALSE;               // left button held over the header
    BOOL m_bPrintingClient = FALSE;           // while the system paints for DrawAll
    BOOL m_bMultipleSort = FALSE;
    BOOL m_bDrawAscending = TRUE;             // direction of the mark being drawn
    int m_nHotItem = -1;
    BOOL m_bTracking = FALSE;
    BOOL m_bInDialog = FALSE;
    HFONT m_hFont = nullptr;                  // from WM_SETFONT; null: the default
    int m_nLineCount = 1;
    BOOL m_bWordBreak = TRUE;
    int m_nLineHeight = -1;                   // known only with several lines
};
