// The scroll-bar engine: draws one bar through overridable drawing hooks
// and tracks the mouse over it (hot part, arrow and page repeats, thumb
// drags with snap-back, compact bars that collapse to a thin line while
// the mouse is away). It works in control mode, inside the themed
// scroll-bar control, and in non-client mode, as the vertical or
// horizontal bar of a window with toolkit-drawn non-client bars.
// Coordinates: in control mode the mouse operations take client points
// and HitTest takes screen points; in non-client mode both take points
// relative to the window's top-left corner, and the bar rectangle is in
// the same coordinates.
// Thread contract: user-interface thread only; the collapse timers' map
// is shared under its lock (KTScrollBarTimers.h).
#pragma once

#include <afx.h>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"

class CKTScrollBar;

class CKTScrollBarImpl {
public:
    // Part codes of hit tests, the hot part and the pressed part.
    enum Part {
        kPartNone = 0,
        kPartFirstArrow = 1,
        kPartSecondArrow = 2,
        kPartThumb = 3,
        kPartPageBefore = 4,
        kPartPageAfter = 5,
        kPartTrack = 6,  // the track of a bar without a thumb
    };
    static constexpr UINT_PTR kFirstRepeatTimer = 1111;
    static constexpr UINT_PTR kRepeatTimer = 2222;
    static constexpr UINT kCollapseDelay = 500;
    // A thumb dragged this far across the bar from where the drag began
    // goes back to its start.
    static constexpr int kSnapBackDistance = 150;

    CKTScrollBarImpl();
    virtual ~CKTScrollBarImpl();
    CKTScrollBarImpl(const CKTScrollBarImpl&) = delete;
    CKTScrollBarImpl& operator=(const CKTScrollBarImpl&) = delete;

    // ---- drawing hooks, in slot order; the plain engine draws through the look ----
    virtual void DrawThumb(CDC* dc, CRect rect, BOOL horizontal, BOOL hot, BOOL pressed, BOOL disabled);
    virtual void DrawCompactThumb(CDC* dc, CRect rect, BOOL horizontal);
    virtual void DrawArrowButton(CDC* dc, CRect rect, BOOL horizontal, BOOL hot, BOOL pressed, BOOL first,
                                 BOOL disabled);
    // first: the page area before the thumb (or the whole track).
    virtual void DrawTrack(CDC* dc, CRect rect, BOOL horizontal, BOOL hot, BOOL pressed, BOOL first, BOOL disabled);
    virtual CKTScrollBar* GetOwnerScrollBar() { return nullptr; }

    // ---- geometry ----
    int HitTest(CWnd* window, CPoint point);
    // Empty when the bar shows no thumb.
    CRect GetThumbRect(BOOL enabled, const SCROLLINFO& info) const;
    // The rectangle of a part from the given information (empty when the
    // bar has no such part); page areas lie between the arrows and the thumb.
    CRect GetPartRect(int part, BOOL enabled, const SCROLLINFO& info) const;
    // The position a thumb starting at thumbStart stands for.
    int PositionFromThumb(int thumbStart, int thumbLength, const SCROLLINFO& info) const;
    // Whether the bar offers nothing to scroll (its arrows show disabled).
    BOOL IsBarDisabled(BOOL enabled, const SCROLLINFO& info) const;

    // ---- painting: the bar moved by offset; the track only with erase ----
    void Draw(CDC* dc, BOOL enabled, const SCROLLINFO& info, CPoint offset, BOOL erase);

    // ---- mouse and timers; TRUE when handled ----
    BOOL OnLButtonDown(CWnd* window, CPoint point);
    BOOL OnLButtonDblClk(CWnd* window, CPoint point) { return OnLButtonDown(window, point); }
    BOOL OnMouseMove(CWnd* window, BOOL buttonDown, CPoint point);
    BOOL OnLButtonUp(CWnd* window, CPoint point);
    void OnMouseLeave(CWnd* window);
    BOOL OnCancelMode(CWnd* window, CPoint point);
    BOOL OnTimer(CWnd* window, UINT_PTR id);

    // ---- compact bars ----
    // Sets compact mode (collapsed at once when the look supports it) and
    // stops following the global default.
    void EnableCompact(BOOL compact);
    BOOL IsCompactActive() const;
    BOOL IsCollapsed() const { return m_bCollapsed; }
    BOOL IsCollapseTimerRunning() const { return m_nCollapseTimer != 0; }
    // A bar that follows the global compact default takes over a changed default.
    void FollowGlobalDefault();

    // Repaints the bar: the control at once, or asks the wrapped window to
    // repaint this bar.
    void Redraw(CWnd* window, const CRect* rect = nullptr);

    // The scroll information of the bar's window (SB_CTL, SB_VERT or SB_HORZ), always all of it.
    BOOL GetScrollInfo(CWnd* window, SCROLLINFO& info) const;
    int GetScrollPos(CWnd* window) const;
    void SetScrollPos(CWnd* window, int position, BOOL redraw);

    int GetHotPart() const { return m_nHotPart; }
    int GetPressedPart() const { return m_nPressedPart; }
    int GetTrackPosition() const { return m_nTrackPos; }
    BOOL IsThumbDragged() const { return m_nPressedPart == kPartThumb; }

    // ---- state; the owners set the mode, rectangle and direction ----
    int m_nNonClientMode = 1;
    CRect m_rectBar;
    int m_bHorizontal = 0;
    int m_nHotPart = kPartNone;
    int m_nPressedPart = kPartNone;
    CRect m_rectDragThumb;
    CRect m_rectPressedThumb;
    CPoint m_ptPress;
    int m_nTrackPos = -1;
    int m_nPressPos = 0;  // the position when the thumb drag began
    int m_bMouseTracked = 0;
    int m_bCollapsed;
    int m_nDisabledArrows = 0;  // ESB_DISABLE_LTUP, ESB_DISABLE_RTDN
    int m_bCompact;
    int m_bFollowsGlobal = 1;
    UINT_PTR m_nFirstRepeatTimer = 0;
    UINT_PTR m_nRepeatTimer = 0;
    UINT_PTR m_nCollapseTimer = 0;
    HWND m_hPrevCapture = nullptr;
    int m_bSetPosOnRelease = 1;
    COLORREF m_clrCompactThumb = COLORREF(-1);
    HWND m_hWndBar = nullptr;
    int m_bNonClientLeaveTracking = 1;

protected:
    // Sends the pressed part's command while the mouse is still on it.
    virtual void SendScrollCommand(CWnd* window);
    void SendScrollMessage(CWnd* window, int command, int position) const;

    int ArrowSize(HWND window) const;
    int MinThumbLength(HWND window, int arrow) const;
    // The bar's extent along its direction.
    int BarStart() const { return m_bHorizontal ? m_rectBar.left : m_rectBar.top; }
    int BarEnd() const { return m_bHorizontal ? m_rectBar.right : m_rectBar.bottom; }
    CRect Along(const CRect& bar, int from, int to) const;
    int AlongOf(CPoint point) const { return m_bHorizontal ? point.x : point.y; }
    int AcrossOf(CPoint point) const { return m_bHorizontal ? point.y : point.x; }
    HWND NotifyTarget(CWnd* window) const;
    CPoint ToHitTestPoint(CWnd* window, CPoint point) const;

    void DragThumb(CWnd* window, CPoint point);
    // The first-click flag of a combo box's drop-down list the bar belongs to; none for other windows.
    int* FirstClickFlag(CWnd* window) const;
    void StartCollapseTimer();
    void StopCollapseTimer();
    static void CALLBACK CollapseTimerProc(HWND, UINT, UINT_PTR id, DWORD);
    void OnCollapseTimer();
};
