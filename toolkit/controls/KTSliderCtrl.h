// The themed slider: the system trackbar (it keeps range, position, page,
// ticks and selection) painted by the toolkit in the current look, with
// four additions: minus and plus zoom buttons at the two ends in the
// non-client area (auto-repeating while held), a fill mode that paints the
// channel from the start to the position, a reversed direction (the
// maximum at the left or top, with the toolkit's own mouse, keys and
// wheel) and a selection snapped to the ticks. Every position change the
// slider makes reaches OnPosChanged.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxwin/CSliderCtrl.h"

class CKTSliderCtrl : public CSliderCtrl {
    DECLARE_DYNAMIC(CKTSliderCtrl)

public:
    enum ReverseFlags { kReverseVertical = 1, kReverseHorizontal = 2 };
    static constexpr UINT_PTR kZoomRepeatTimer = 1;
    static constexpr UINT_PTR kPageRepeatTimer = 2;
    static constexpr UINT kPageRepeatInterval = 500;
    // Posted to itself to recalculate the frame once the window exists.
    static constexpr UINT kRecalcFrameMessage = 0x7E9;

    CKTSliderCtrl();
    ~CKTSliderCtrl() override;

    // ---- overridable behaviour, in slot order ----
    virtual CRect GetSelectionRect();
    virtual void DoPaint(CDC* dc);
    virtual void DrawZoomButtons(CDC* windowDC);
    virtual void OnPosChanged(int position, int previous) {}
    virtual void DrawChannel(CDC* dc, BOOL vertical, CRect rect, BOOL onGlass);
    virtual void DrawThumb(CDC* dc, CRect rect, BOOL hot, BOOL pressed, BOOL disabled, BOOL vertical, BOOL leftOrTop,
                           BOOL rightOrBottom, BOOL onGlass);
    virtual void DrawZoomButton(CDC* dc, CRect rect, BOOL minus, BOOL pressedOn, BOOL hovered);
    virtual void OnZoomStep(BOOL minus);

    BOOL PreTranslateMessage(MSG* msg) override;

    void EnableZoomButtons(BOOL enable = TRUE, int repeatInterval = 200, int step = 0);
    BOOL HasZoomButtons() const { return m_bZoomButtons; }
    int GetZoomRepeatInterval() const { return m_nZoomRepeatInterval; }
    int GetZoomStep() const { return m_nZoomStep; }
    int GetZoomButtonSize() const { return m_nZoomButtonSize; }
    // In window coordinates; index 0 the minus button, 1 the plus button.
    CRect GetZoomButtonRect(int index) const { return index == 0 ? m_rectZoomFirst : m_rectZoomSecond; }
    void SetFillMode(BOOL enable, COLORREF color = COLORREF(-1));
    BOOL IsFillMode() const { return m_bFillMode; }
    COLORREF GetFillColor() const { return m_clrFill; }
    void SetReverseDirection(int flags);
    int GetReverseFlags() const { return m_nReverseFlags; }
    BOOL HasSelectionRange() const;
    BOOL IsReversed() const;
    // Whether the toolkit paints the client area (else the trackbar does).
    BOOL IsOwnerDraw() const;
    // The channel in client coordinates, as drawn (a vertical one swapped back).
    CRect GetChannel() const;

    // ---- settings (public) ----
    BOOL m_bOnGlass = FALSE;
    BOOL m_bVisualManagerStyle;
    BOOL m_bDrawFocusRect = FALSE;
    BOOL m_bSnapSelectionToTicks = FALSE;
    BOOL m_bClickPositionsThumb = FALSE;
    // The older style of the flat looks: the look's base thumb, and the range filled over the channel's outline.
    BOOL m_bAlternateStyle = FALSE;
    // The base look draws the thumb as a circle.
    BOOL m_bRoundThumb = FALSE;
    // Selection marks in the look's mark colour (else the button text colour).
    BOOL m_bLookMarkColor = FALSE;
    // Set by a look whose channel drawing filled the selection range itself
    // (cleared before each channel is drawn): the slider then leaves it.
    BOOL m_bSelectionDrawnByLook = FALSE;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PreSubclassWindow() override;

    void OnCreated();
    void RecalcFrame();
    void RedrawWithFrame();
    LRESULT OnNcCalcSize(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcHitTest(WPARAM wParam, LPARAM lParam);
    void OnNcPaint();
    LRESULT OnPrint(WPARAM wParam, LPARAM lParam);
    void PaintClient(CDC* dc);
    void DrawTicks(CDC* dc, const CRect& channel, const CRect& thumb, BOOL vertical, BOOL leftOrTop,
                   BOOL rightOrBottom, int tickLength);
    void DrawSelectionMarks(CDC* dc, const CRect& selection, BOOL vertical, BOOL leftOrTop, BOOL rightOrBottom,
                            const CRect& thumb, int tickLength);
    // The tick's pixel along the axis, as the trackbar reports it (-1 past the interior ones).
    int TickPixel(int index, int count, const CRect& channel, int thumbLength) const;

    // ---- zoom buttons ----
    void CalcZoomButtonRects();
    // The zoom button under a point in window coordinates, -1 none.
    int ZoomButtonAt(CPoint windowPoint) const;
    CPoint ClientToWindowPoint(CPoint client) const;
    void OnZoomPress(int index);
    void OnZoomRelease(CPoint windowPoint);
    void OnZoomMouseMove(CPoint windowPoint);
    void ClearZoomState();

    // ---- the toolkit's own mouse, keys and wheel ----
    BOOL OnLButtonDown(CPoint point);
    BOOL OnMouseMove(CPoint point);
    BOOL OnLButtonUp(CPoint point);
    void OnCancelMode();
    void OnPageTimer();
    void StopPageRepeat();
    BOOL PageStep();
    void SetPosFromPoint(CPoint point, BOOL tracking);
    BOOL OnNavigationKey(UINT key);
    // The zoom keys and a reversed slider's navigation keys; FALSE leaves the key to the trackbar.
    BOOL HandleToolkitKey(UINT key);
    BOOL OnReversedWheel(int delta);
    void PostScroll(int code, int position);
    void RefreshFill(int position);
    // Calls OnPosChanged when the position moved since `before`.
    void WatchPosition(int before);
    int CurrentPos() const;
    CRect ThumbRect() const;
    // Mirrors a rectangle's extent along the axis within the channel.
    CRect Mirror(CRect rect, const CRect& channel, BOOL vertical) const;
    BOOL IsRightToLeftHorizontal() const;

    BOOL m_bThumbHot = FALSE;
    BOOL m_bThumbPressed = FALSE;
    BOOL m_bDragging = FALSE;
    BOOL m_bLeaveTracked = FALSE;
    int m_nTicFreq = 1;
    COLORREF m_clrFill = COLORREF(-1);
    BOOL m_bZoomButtons = FALSE;
    CRect m_rectZoomSecond;
    CRect m_rectZoomFirst;
    int m_nZoomStep = 0;
    int m_nZoomButtonSize = 20;
    int m_nZoomRepeatInterval = 200;
    BOOL m_bZoomRepeated = FALSE;
    int m_nZoomUnderMouse = -1;
    int m_nZoomHovered = -1;
    int m_nZoomPressed = -1;
    BOOL m_bFrameChangePending = FALSE;
    BOOL m_bFillMode = FALSE;
    int m_nLastFilledPos = -1;
    BOOL m_bPainting = FALSE;
    int m_nReverseFlags = 0;
    int m_nPageDirection = 0;
};
