// CSplitterWnd: panes in rows and columns (ids AFX_IDW_PANE_FIRST +
// row * 16 + column), of any window class, separated by bars that the
// person drags: an inverted tracker follows the pointer, the release
// resizes the panes, Esc leaves everything as it was. Derived classes may
// set the protected metrics before RecalcLayout and draw the parts
// themselves (OnDrawSplitter). Commands and notifications the splitter
// does not take go to its owner.
#pragma once

#include <vector>

#include "platform/afxframe/AfxFrameRes.h"
#include "platform/afxwin/CWnd.h"

struct CCreateContext;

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
    virtual BOOL CreateView(int row, int col, CRuntimeClass* viewClass, SIZE initialSize, CCreateContext* context);
    virtual BOOL CreateScrollBarCtrl(DWORD style, UINT id);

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
    // Tracking
    BOOL m_bTracking = FALSE;
    Hit m_htTrack;
    CRect m_rectTracker;
    CRect m_rectTracker2;
    CRect m_rectLimit;
    CPoint m_ptTrackOffset;
    HWND m_hWndFocusBefore = nullptr;

    Hit HitTest(CPoint point) const;
    CRect BarRect(HitKind kind, int index) const;  // index: pane before the bar
    CRect PaneRect(int row, int col) const;
    int ColumnLeft(int col) const;
    int RowTop(int row) const;
    void StartTracking(const Hit& hit, CPoint point);
    void StopTracking(BOOL accept);
    void MoveTracker(CPoint point);
    static void LayoutLine(std::vector<CRowColInfo>& info, int count, int size, int gap);
    DECLARE_MESSAGE_MAP()
};
