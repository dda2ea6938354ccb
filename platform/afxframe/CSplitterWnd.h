// CSplitterWnd: panes in rows and columns (ids AFX_IDW_PANE_FIRST +
// row * 16 + column), of any window class, separated by bars that the
// person drags: an inverted tracker follows the pointer, the release
// resizes the panes, Esc leaves everything as it was. Derived classes may
// set the protected metrics before RecalcLayout and draw the parts
// themselves (OnDrawSplitter). Commands and notifications the splitter
// does not take go to its owner.
//
// A static splitter (CreateStatic) has a fixed grid. A dynamic one (Create)
// starts with one view and has split boxes at the ends of its scroll-bar
// strips: dragging a box out splits a row or column off, made of new views
// of the first view's class on the same document; dragging a bar until a
// pane is smaller than its minimum removes that pane's row or column. Its
// scroll bars (WS_HSCROLL, WS_VSCROLL) are shared: one per column along
// the bottom (AFX_IDW_HSCROLL_FIRST + column) and one per row along the
// right (AFX_IDW_VSCROLL_FIRST + row), made by CreateScrollBarCtrl.
#pragma once

#include <vector>

#include "platform/afxframe/AfxFrameRes.h"
#include "platform/afxwin/CWnd.h"

struct CCreateContext;

// The splitter's own style bit: panes may be split and joined by the person.
#define SPLS_DYNAMIC_SPLIT 0x0001u

class CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)
public:
    CSplitterWnd();
    ~CSplitterWnd() override;

    enum ESplitType { splitBox, splitBar, splitIntersection, splitBorder };
    static constexpr int kMaxPanes = 16;

    // ---- Creation ----
    BOOL CreateStatic(CWnd* parent, int rows, int cols, DWORD style = WS_CHILD | WS_VISIBLE,
                      UINT id = AFX_IDW_PANE_FIRST);
    BOOL Create(CWnd* parent, int maxRows, int maxCols, SIZE sizeMin, CCreateContext* context,
                DWORD style = WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | SPLS_DYNAMIC_SPLIT,
                UINT id = AFX_IDW_PANE_FIRST);
    virtual BOOL CreateView(int row, int col, CRuntimeClass* viewClass, SIZE initialSize, CCreateContext* context);
    virtual BOOL CreateScrollBarCtrl(DWORD style, UINT id);
    BOOL IsDynamic() const { return (m_dwSplitStyle & SPLS_DYNAMIC_SPLIT) != 0; }

    // ---- Splitting and joining (dynamic splitters) ----
    // A new last row (column) of views; the one before it gets `before` pixels from its top (left).
    virtual BOOL SplitRow(int cyBefore);
    virtual BOOL SplitColumn(int cxBefore);
    virtual void DeleteRow(int row);
    virtual void DeleteColumn(int col);
    virtual void DeleteView(int row, int col);

    // ---- Panes ----
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    CWnd* GetPane(int row, int col) const;
    int IdFromRowCol(int row, int col) const;
    BOOL IsChildPane(CWnd* window, int* row, int* col);
    void GetRowInfo(int row, int& current, int& minimum) const;
    void SetRowInfo(int row, int ideal, int minimum);
    void GetColumnInfo(int col, int& current, int& minimum) const;
    void SetColumnInfo(int col, int ideal, int minimum);
    virtual CWnd* GetActivePane(int* row = nullptr, int* col = nullptr);
    virtual void SetActivePane(int row, int col, CWnd* window = nullptr);
    virtual BOOL CanActivateNext(BOOL previous = FALSE);
    virtual void ActivateNext(BOOL previous = FALSE);

    // ---- Layout and drawing ----
    virtual void RecalcLayout();
    virtual void OnDrawSplitter(CDC* dc, ESplitType type, const CRect& rect);
    virtual void OnInvertTracker(const CRect& rect);
    BOOL IsTracking() const { return m_bTracking; }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnHScroll(UINT code, UINT position, CScrollBar* scrollBar);
    void OnVScroll(UINT code, UINT position, CScrollBar* scrollBar);
    void OnCancelMode();
    void OnCaptureChanged(CWnd* window);
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);

protected:
    struct CRowColInfo {
        int nMinSize = 0;
        int nIdealSize = 0;
        int nCurSize = 0;
    };
    // What a point is on: a bar between panes (index of the pane before it) or an intersection.
    enum HitKind { noHit, vSplitterBar, hSplitterBar, splitterIntersection };
    struct Hit {
        HitKind kind = noHit;
        int row = -1;
        int col = -1;
        bool fromBox = false;  // a split box: the bar does not exist yet
    };

    int m_nRows = 0;
    int m_nCols = 0;
    int m_nMaxRows = 0;
    int m_nMaxCols = 0;
    std::vector<CRowColInfo> m_pRowInfo;
    std::vector<CRowColInfo> m_pColInfo;
    // Metrics derived classes may set before RecalcLayout.
    int m_cxSplitter = 7;
    int m_cySplitter = 7;
    int m_cxBorder = 2;
    int m_cyBorder = 2;
    int m_cxSplitterGap = 7;
    int m_cySplitterGap = 7;
    // Dynamic splitting
    DWORD m_dwSplitStyle = 0;
    CRuntimeClass* m_pDynamicViewClass = nullptr;
    CSize m_sizeMin;
    BOOL m_bHasHScroll = FALSE;
    BOOL m_bHasVScroll = FALSE;
    // Tracking
    BOOL m_bTracking = FALSE;
    Hit m_htTrack;
    CRect m_rectTracker;
    CRect m_rectTracker2;
    CRect m_rectLimit;
    CPoint m_ptTrackOffset;
    HWND m_hWndFocusBefore = nullptr;

    Hit HitTest(CPoint point) const;
    CRect InsideRect() const;  // the client area less the scroll-bar strips
    CRect RowBoxRect() const;  // empty when no row can be split off
    CRect ColumnBoxRect() const;
    CRect BarRect(HitKind kind, int index) const;  // index: pane before the bar
    CRect PaneRect(int row, int col) const;
    int ColumnLeft(int col) const;
    int RowTop(int row) const;
    void StartTracking(const Hit& hit, CPoint point);
    void StopTracking(BOOL accept);
    void MoveTracker(CPoint point);
    static void LayoutLine(std::vector<CRowColInfo>& info, int count, int size, int gap);
    void LayoutScrollBars(HDWP& positions);
    BOOL CreateSharedScrollBar(BOOL horizontal, int index);
    BOOL AddPane(int row, int col, CWnd* like);
    // A row (rows) or column: split off after the last, or removed.
    BOOL SplitLine(BOOL rows, int before);
    void DeleteLine(BOOL rows, int index);
    CWnd* LinePane(BOOL rows, int line, int across) const;
    // A bar dropped with `before` and `after` pixels either side: a pane under its minimum goes, else the sizes are taken.
    BOOL DropBar(BOOL rows, int index, int before, int after);
    void ApplyDrop();
    void ForwardScroll(UINT message, UINT code, UINT position, CScrollBar* scrollBar);
    DECLARE_MESSAGE_MAP()
};
