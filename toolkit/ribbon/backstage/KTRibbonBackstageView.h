// The backstage view: a ribbon panel menu bar without a popup frame, a
// child of the ribbon's top-level window that covers its client area below
// the ribbon's caption and shows a copy of the backstage panel. While it is
// open it hides the frame's other child windows and floating panes and
// shows them again when it closes. Esc, a command that ran or WM_CLOSE
// close it; the window deletes itself when it goes.
// Thread contract: user-interface thread only.
#pragma once

#include <vector>

#include "platform/afxwin/CScrollBar.h"
#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"

class CKTRibbonBackstageViewPanel;

class CKTRibbonBackstageView : public CKTRibbonPanelMenuBar {
    DECLARE_DYNAMIC(CKTRibbonBackstageView)
public:
    CKTRibbonBackstageView(CKTRibbonBar* ribbon, CKTRibbonBackstageViewPanel* panel);
    ~CKTRibbonBackstageView() override;

    // Makes the window over the host at the placement rectangle; TRUE when
    // made, after which the view has the keyboard focus.
    virtual BOOL Create();
    // The client area of the ribbon's top-level window below the ribbon's caption.
    BOOL GetPlacementRect(CRect& rect) const;
    // Hides the host's other visible children (and its floating panes) and
    // records itself with the frame, or shows them again; FALSE without a host.
    virtual BOOL HideFrameChildren(BOOL hide);
    // The view open in the process (null when none).
    static CKTRibbonBackstageView* GetOpenView() { return s_pOpen; }
    CKTRibbonBackstageViewPanel* GetBackstagePanel() const;
    const std::vector<HWND>& GetHiddenWindows() const { return m_hiddenWindows; }

    BOOL IsBackstageView() const override { return TRUE; }
    // Keeps the highlight; the ribbon shows no key tips at its next focus.
    void Deactivate() override;
    // Esc closes the view; other keys go to the panel.
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL ProcessKey(UINT key) override;
    void LayoutButtons() override;
    // Only measures: the pages are laid out by the view's own size, never by
    // the unbounded rectangle a popup measures in.
    CSize CalcSize() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

private:
    CWnd* GetHost() const;
    LRESULT OnWheel(WPARAM wParam);
    void OnScroll(int bar, UINT code);

    std::vector<HWND> m_hiddenWindows;
    CScrollBar m_wndScrollV, m_wndScrollHorz;
    static CKTRibbonBackstageView* s_pOpen;
};
