// A strip bar: the small bar on a frame edge's strip that holds the button
// of one auto-hidden pane (several when it was given more), paints them,
// watches the mouse and has a pane slide out after the cursor rested on
// its button. It deletes itself with its window.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <vector>

#include "toolkit/docking/KTControlBar.h"

class CKTAutoHideButton;
class CKTAutoHideDockBar;
class CKTDockingControlBar;

class CKTAutoHideToolBar : public CKTControlBar {
    DECLARE_DYNCREATE(CKTAutoHideToolBar)
public:
    static constexpr UINT_PTR kShowTimer = 1;
    static UINT ShowDelay;            // ms the cursor rests on a button before its pane slides out
    static CRuntimeClass* ButtonClass;  // the class of new buttons

    CKTAutoHideToolBar();
    ~CKTAutoHideToolBar() override;

    // A button for the pane (null, nothing changed, when the pane is no
    // docking pane or the button class makes no auto-hide button).
    CKTAutoHideButton* AddAutoHideWindow(CKTDockingControlBar* pane, DWORD alignment);
    // Removes the pane's button; the strip bar leaves its strip and its
    // window goes. FALSE when the pane has no button here.
    BOOL RemoveAutoHideWindow(CKTDockingControlBar* pane);
    BOOL ShowAutoHideWindow(CKTDockingControlBar* pane, BOOL show, BOOL delay);
    void UpdateVisibility();
    int CountVisibleButtons() const;
    CKTAutoHideButton* ButtonFromPoint(CPoint clientPoint) const;
    CKTAutoHideButton* ButtonByPane(const CKTDockingControlBar* pane) const;
    CKTDockingControlBar* GetFirstPane() const;
    void UnSetAutoHideMode(CKTDockingControlBar* target);
    // The bar whose pane is shown is the active one of its group.
    virtual void SetActiveInGroup(BOOL active);
    BOOL IsActiveInGroup() const { return m_bActiveInGroup; }
    BOOL IsFirstInGroup() const { return m_bFirstInGroup; }
    BOOL IsLastInGroup() const { return m_bLastInGroup; }
    void SetGroupFlags(BOOL first, BOOL last) { m_bFirstInGroup = first; m_bLastInGroup = last; }
    using CKTControlBar::RecalcSize;
    // Fits the window to its buttons; answers the size.
    CSize RecalcSize();
    // The thickest strip bar of the row across it (0 outside a strip).
    int RowThickness() const;
    const std::vector<CKTAutoHideButton*>& Buttons() const { return m_buttons; }
    CKTAutoHideDockBar* GetAutoHideDockBar() const;
    void SetAutoHideDockBar(CKTAutoHideDockBar* dockBar);
    BOOL IsShowPending() const { return m_bShowPending; }

    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void DoPaint(CDC* dc) override;
    BOOL AllowsListingInBarsMenu() const override { return FALSE; }
    BOOL ShowPositionMenu(CPoint) override { return FALSE; }
    BOOL IsResizable() const override { return FALSE; }
    BOOL CanFocus() const override { return FALSE; }

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnMouseMove(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnMouseLeave();
    void OnDestroy();
    LRESULT OnChangeVisualManager(WPARAM, LPARAM);
    void OnPaint();
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()

    void KillShowTimer();
    void Highlight(CKTAutoHideButton* button);

    std::vector<CKTAutoHideButton*> m_buttons;  // owned
    CKTAutoHideButton* m_pCurrentButton = nullptr;
    CKTAutoHideButton* m_pHotButton = nullptr;
    BOOL m_bShowPending = FALSE;
    UINT_PTR m_nTimerId = 0;
    BOOL m_bIgnoreRowThickness = FALSE;
    BOOL m_bLeaveTracking = FALSE;
    HWND m_hAutoHideDockBar = nullptr;
};
