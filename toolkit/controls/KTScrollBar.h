// The themed scroll-bar control: a scroll-bar window whose bar the
// scroll-bar engine draws and tracks, in the look (when the look draws
// scroll bars), through its owner, or in colours of its own. While it is
// not themed it is a plain system scroll bar. The system never paints
// between the toolkit's paints: range and position messages pass with
// their redraw off, and the bar repaints once when something visible
// changed.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxwin/CScrollBar.h"
#include "toolkit/controls/KTScrollBarImpl.h"

class CKTScrollBar;

// The part record sent with VIVI_ON_DRAW_SCROLLBAR and
// VIVI_ON_ERASE_COMPACT_SCROLLBAR (lParam; wParam the control's id).
struct DAVI_SCROLLBAR_DRAW_INFO {
    enum Part { kTrack = 0, kArrow = 1, kThumb = 2 };
    CDC* pDC = nullptr;
    CKTScrollBar* pScrollBar = nullptr;
    int nPart = kTrack;
    RECT rect{};
    int bFirst = 0;  // arrow: the first arrow; track: the page area before the thumb
    int bHorizontal = 0;
    int bHot = 0;
    int bPressed = 0;
    int bDisabled = 0;
    int bCompact = 0;  // the thin thumb and the compact background
    COLORREF clrColor = COLORREF(-1);  // the erase message's receiver may set the thin thumb's colour
};

class CKTScrollBar : public CScrollBar, public CKTScrollBarImpl {
    DECLARE_DYNAMIC(CKTScrollBar)

public:
    enum Style {
        kStyleSystem = 0,      // a plain system scroll bar
        kStyleLook = 1,        // drawn by the look when the look draws scroll bars
        kStyleOwnerDraw = 3,   // drawn by the owner when the look draws scroll bars
        kStyleCustomColors = 4,  // drawn in the custom colours in every look
    };

    CKTScrollBar();
    ~CKTScrollBar() override;

    // ---- overridable behaviour, in slot order ----
    virtual void DoPaint(CDC* dc);
    // The part under a screen point.
    using CKTScrollBarImpl::HitTest;
    virtual int HitTest(CPoint screen);

    // Both the window's and the engine's forms.
    using CScrollBar::GetScrollInfo;
    using CKTScrollBarImpl::GetScrollInfo;
    using CScrollBar::GetScrollPos;
    using CKTScrollBarImpl::GetScrollPos;
    using CScrollBar::SetScrollPos;
    using CKTScrollBarImpl::SetScrollPos;
    // The engine's window, rectangle and direction from the control.
    void SyncEngine();

    // Whether the toolkit draws the bar (otherwise the system does).
    BOOL IsThemed() const;
    // Derives the custom colours left unset from the track and thumb colours.
    void UpdateCustomColors();
    // Drives the bar as the mouse would from start to end (screen points):
    // 0 when the start lies outside the client area, else 1.
    int PanScroll(CPoint start, CPoint end);

    // ---- drawing hooks of the engine ----
    void DrawThumb(CDC* dc, CRect rect, BOOL horizontal, BOOL hot, BOOL pressed, BOOL disabled) override;
    void DrawCompactThumb(CDC* dc, CRect rect, BOOL horizontal) override;
    void DrawArrowButton(CDC* dc, CRect rect, BOOL horizontal, BOOL hot, BOOL pressed, BOOL first,
                         BOOL disabled) override;
    void DrawTrack(CDC* dc, CRect rect, BOOL horizontal, BOOL hot, BOOL pressed, BOOL first, BOOL disabled) override;
    CKTScrollBar* GetOwnerScrollBar() override { return this; }

    BOOL PreTranslateMessage(MSG* msg) override;

    // ---- accessibility: children 1 first arrow, 2 page before the thumb,
    // 3 thumb, 4 page after it, 5 second arrow ----
    HRESULT get_accName(VARIANT child, BSTR* name) override;
    HRESULT get_accState(VARIANT child, VARIANT* state) override;
    HRESULT accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    HRESULT accHitTest(long left, long top, VARIANT* child) override;

    // ---- settings (public) ----
    BOOL m_bAutoDelete = FALSE;  // delete the object once its window is gone
    BOOL m_bOnGlass = FALSE;
    int m_nStyle = kStyleLook;
    COLORREF m_clrTrack = COLORREF(-1);
    COLORREF m_clrTrackPressed = COLORREF(-1);
    COLORREF m_clrTrackCompact = COLORREF(-1);
    COLORREF m_clrTrackBorder = COLORREF(-1);
    COLORREF m_clrThumb = COLORREF(-1);
    COLORREF m_clrThumbPressed = COLORREF(-1);
    COLORREF m_clrThumbBorder = COLORREF(-1);
    COLORREF m_clrThumbBorderPressed = COLORREF(-1);
    COLORREF m_clrThumbCompact = COLORREF(-1);
    BOOL m_bHotTracking = FALSE;
    BOOL m_bGradient = FALSE;
    COLORREF m_clrThumbHot = COLORREF(-1);
    COLORREF m_clrThumbGradient = COLORREF(-1);
    COLORREF m_clrThumbHotGradient = COLORREF(-1);
    COLORREF m_clrThumbPressedGradient = COLORREF(-1);

protected:
    void PreSubclassWindow() override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    BOOL HandleThemedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    LRESULT HandleScrollMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnPaint();
    CPoint CursorInClient() const;

    // Sends a part's record to the owner; the answer of the owner.
    LRESULT SendDrawInfo(UINT message, DAVI_SCROLLBAR_DRAW_INFO& info);
    void DrawCustomTrack(CDC* dc, CRect rect, BOOL pressed, BOOL disabled);
    // Fills the thumb, thin thumb or arrow background; the fill colour.
    COLORREF FillCustomPart(CDC* dc, CRect rect, BOOL horizontal, BOOL hot, BOOL pressed, BOOL disabled);
    void DrawCustomArrow(CDC* dc, CRect rect, BOOL horizontal, BOOL hot, BOOL pressed, BOOL first, BOOL disabled);
    // Draws the collapsed bar's background through the owner: TRUE when the owner did.
    BOOL EraseCompactThroughOwner(CDC* dc, CRect rect, BOOL horizontal, BOOL disabled);
    BOOL SwapsArrows(BOOL horizontal) const;
};
