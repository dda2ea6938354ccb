// The themed tab control: the system tab control (items, selection,
// layout, hit tests and notifications stay its own) painted by the
// toolkit in the current look: background, strip, tabs, body frame and
// focus, a hot tab under the mouse, themed scroll arrows and a themed
// border. With styling off it is the plain system control.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxwin/CTabCtrl.h"
#include "toolkit/controls/KTTabSpinButtonCtrl.h"

class CKTTabCtrl : public CTabCtrl {
    DECLARE_DYNAMIC(CKTTabCtrl)

public:
    // Posted to itself after the arrows scrolled the tabs: the strip repaints.
    static constexpr UINT kRedrawStripMessage = WM_USER + 101;
    // The scroll arrows' child id.
    static constexpr UINT kSpinId = 1;

    CKTTabCtrl();
    ~CKTTabCtrl() override;

    // ---- overridable behaviour, in slot order ----
    // The control frames the tab (index, hot, pressed) itself: looks that
    // leave resting tabs unframed then draw the plain frame. No by default.
    virtual BOOL HasOwnTabFrame(int, BOOL, BOOL) const { return FALSE; }
    virtual void DrawTabs(CDC* dc, CRect rect, BOOL printing);
    virtual void DrawTab(CDC* dc, int index, CRect rect, const CString& text, int image, BOOL ownerDraw,
                         BOOL selected, BOOL hot, BOOL pressed, BOOL highlighted, BOOL separator);
    // An owner-drawn tab; by default the parent gets it as WM_DRAWITEM.
    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

    int GetHotTab() const { return m_nHotTab; }
    const CRect& GetStripRect() const { return m_rectStrip; }
    const CRect& GetSpinRect() const { return m_rectSpin; }
    CKTTabSpinButtonCtrl& GetSpin() { return m_wndSpin; }

    BOOL m_bVisualManagerStyle;
    BOOL m_bShowFocus = FALSE;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint();
    void OnHotMouseMove(CPoint point);
    void ClearHotTab();
    void RedrawAll();
    int Scaled(int value) const;

    CKTTabSpinButtonCtrl m_wndSpin;
    CRect m_rectSpin;
    CRect m_rectStrip;
    int m_nHotTab = -1;
    BOOL m_bTrackingMouse = FALSE;
};
