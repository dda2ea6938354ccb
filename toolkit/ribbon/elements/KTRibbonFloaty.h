// The floating mini toolbar: a ribbon popup of copies of elements shown
// near the mouse. It fades as the mouse moves away (checked every 100 ms)
// and closes itself when the mouse goes too far; shown with a context menu
// it stays opaque until a command runs from it. One exists at a time.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/ribbon/KTRibbonPanelMenu.h"

class CKTRibbonFloaty : public CKTRibbonPanelMenu {
    DECLARE_DYNAMIC(CKTRibbonFloaty)
public:
    // The popup's own timers (its opening animation among them) take the low ids.
    static constexpr UINT kFadeTimer = 1001;
    static constexpr UINT kFadePeriod = 100;

    // Closes an open mini toolbar first. contextMenuMode: shown with a
    // context menu (opaque, no fading, until LeaveContextMenuMode).
    CKTRibbonFloaty(CKTRibbonBar* ribbon, const CKTRibbonElementArray& elements, BOOL contextMenuMode = FALSE);
    ~CKTRibbonFloaty() override;

    // The open mini toolbar; null without one.
    static CKTRibbonFloaty* GetCurrent() { return s_pCurrent; }
    BOOL IsContextMenuMode() const { return m_bContextMenuMode; }
    BYTE GetOpacity() const { return m_nOpacity; }
    BOOL HasBeenEntered() const { return m_bEntered; }
    // While set (always, here) the mini toolbar holds the mouse moves made outside it.
    BOOL IsTracking() const { return m_bTracking; }
    // A command of the mini toolbar ran: it starts fading from now on.
    void LeaveContextMenuMode();
    // The opacity for the cursor's place; TRUE when it changed. Posts
    // WM_CLOSE (and answers FALSE) when the cursor went too far.
    BOOL UpdateOpacity();
    // The mini toolbar casts its shadow through a window of its own, and the
    // frame treats it as the popup that follows the mouse.
    BOOL HasLayeredShadow() const override { return TRUE; }

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT create);
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

    // Gives the window and its shadow the opacity.
    void ApplyOpacity();
    // An element is focused or holds an open popup: the toolbar stays opaque.
    BOOL IsInUse();
    BOOL HasFocusedElement();

private:
    static CKTRibbonFloaty* s_pCurrent;
    BOOL m_bContextMenuMode = FALSE;
    BYTE m_nOpacity = 0;
    BOOL m_bEntered = FALSE;
    BOOL m_bHold = FALSE;
    BOOL m_bTracking = TRUE;
};
