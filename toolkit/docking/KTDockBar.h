// The strip along one edge of a frame's client area into which bars dock,
// in rows: along a top or bottom dock bar the rows are horizontal and stack
// downwards; along a left or right one they are vertical and stack to the
// right. Its thickness is the sum of its visible rows'. The dock bar owns
// its rows; the bars are the frame's.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <vector>

#include "toolkit/docking/KTBaseControlBar.h"

class CKTControlBar;
class CKTDockBarRow;

constexpr UINT kDockBarIdTop = 0xE81B;
constexpr UINT kDockBarIdLeft = 0xE81C;
constexpr UINT kDockBarIdRight = 0xE81D;
constexpr UINT kDockBarIdBottom = 0xE81E;

class CKTDockBar : public CKTBaseControlBar {
    DECLARE_DYNCREATE(CKTDockBar)
public:
    CKTDockBar();
    ~CKTDockBar() override;

    virtual BOOL IsAnyBarInDragMode() const;
    virtual CKTDockBarRow* CreateRow(CKTDockBar* dockBar, int offset, int thickness);
    virtual void DockControlBar(CKTControlBar* bar, int method, LPCRECT rect);
    virtual void RemoveControlBar(CKTBaseControlBar* bar);
    // Docks a bar 10 pixels before another in that bar's row.
    virtual BOOL DockControlBarLeftOf(CKTControlBar* bar, CKTControlBar* rightBar);
    // Immediate-mode drag of a docked bar by an offset; TRUE when the bar
    // left the dock bar.
    virtual BOOL MoveControlBar(CKTControlBar* bar, CPoint offset);
    virtual void OnInsertRow(size_t position);
    virtual void OnRemoveRow(size_t position, BOOL byShow);
    virtual int ResizeRowBy(CKTDockBarRow* row, int delta);
    virtual void OnShowRow(size_t position, BOOL show);
    virtual void RepositionBars(CRect rect);
    virtual void UpdateVirtualRects();
    virtual BOOL ShowControlBar(CKTBaseControlBar* bar, BOOL show, BOOL delay, BOOL activate);
    virtual CKTBaseControlBar* ControlBarFromPoint(CPoint screenPoint) const;
    virtual UINT GetDockBarID() const { return m_nDockBarID; }
    // Moves and sizes the dock bar at once (client coordinates of the parent).
    virtual BOOL MoveWindowToRect(const CWnd* insertAfter, const CRect& rect, UINT flags);
    virtual BOOL Create(DWORD alignment, CFrameWnd* dockSite, DWORD controlBarStyle = 0);
    virtual BOOL CreateDockBarEx(DWORD exStyle, DWORD alignment, CFrameWnd* dockSite, DWORD controlBarStyle);

    BOOL IsResizable() const override { return FALSE; }
    BOOL CanAcceptBar(const CKTBaseControlBar* bar) const override { return bar != nullptr && !IsResizable(); }
    BOOL IsFloatCandidate() const override { return FALSE; }
    void OnBroadcast(UINT message, WPARAM wParam, LPARAM lParam) override;
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    BOOL CanAnswerGetObject(WPARAM, DWORD) override { return FALSE; }

    // Adds a row before the given position (at the end for npos).
    CKTDockBarRow* AddRow(size_t position, int thickness);
    void RemoveRow(CKTDockBarRow* row);
    // Answers the change made; 0 when the bars do not allow the thickness.
    int ResizeRow(CKTDockBarRow* row, int newThickness, BOOL adjustLayout = TRUE);
    void ResizeDockBar(int delta, BOOL adjustLayout);
    void ShowRow(CKTDockBarRow* row, BOOL show, BOOL adjustLayout);
    void SwapRows(CKTDockBarRow* first, CKTDockBarRow* second);
    CKTDockBarRow* RowFromPoint(CPoint screenPoint, BOOL& beforeAll) const;
    CKTDockBarRow* RowFromRect(CRect clientRect) const;
    CKTDockBarRow* FindRowOfBar(const CKTBaseControlBar* bar) const;
    // Steps from the position (npos: from the first or, backwards, the last
    // row) to the next visible row that way; the position is left on it, or
    // becomes npos with a null answer when there is none.
    CKTDockBarRow* GetNextVisibleRow(size_t& position, BOOL forward) const;
    int GetRowIndex(const CKTDockBarRow* row) const;
    CKTControlBar* FindBarByID(UINT id) const;
    BOOL HoldsRow(const CKTDockBarRow* row) const;
    // While the dock bar's window is destroyed its bars only drop out of
    // its lists.
    BOOL IsBeingDestroyed() const { return m_bDestroying; }
    void ForgetBar(CKTBaseControlBar* bar);
    const std::vector<CKTDockBarRow*>& Rows() const { return m_rows; }
    const std::vector<CKTBaseControlBar*>& Bars() const { return m_bars; }

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void OnDestroy();
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    size_t PositionOf(const CKTDockBarRow* row) const;
    CKTDockBarRow* NextVisibleRow(size_t position) const;

    std::vector<CKTBaseControlBar*> m_bars;  // not owned, in docking order
    std::vector<CKTDockBarRow*> m_rows;      // owned, in stacking order
    UINT m_nDockBarID = 0;
    BOOL m_bDestroying = FALSE;
};
