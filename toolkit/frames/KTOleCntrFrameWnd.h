// The container-side frame that holds a server's toolbars while one of its
// items is edited in place: the class library's container frame with a
// dock manager of its own. Docking or removing a bar, and sizing the frame,
// re-negotiate the border space of the in-place user interface.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxframe/COleCntrFrameWnd.h"
#include "toolkit/docking/KTDockManager.h"

class CKTBaseControlBar;
class CKTControlBar;
class CKTMiniFrameWnd;

class CKTOleCntrFrameWnd : public COleCntrFrameWnd {
    DECLARE_DYNAMIC(CKTOleCntrFrameWnd)
public:
    explicit CKTOleCntrFrameWnd(CFrameWnd* inPlaceFrame);
    ~CKTOleCntrFrameWnd() override;

    CKTDockManager& DockManager() { return m_dockManager; }
    CFrameWnd* GetInPlaceFrame() const { return m_pInPlaceFrame; }

    // ---- the dock manager's family ----
    BOOL RegisterBar(CKTBaseControlBar* bar, BOOL tail = TRUE);
    void DockBarAt(CKTControlBar* bar, UINT dockBarId, LPCRECT rect = nullptr);
    BOOL InsertBarRelative(CKTBaseControlBar* bar, CKTBaseControlBar* anchor, BOOL after);
    BOOL DockSideAtPoint(CPoint point, DWORD& alignment, BOOL& outerEdge) const;
    void RemoveBar(CKTBaseControlBar* bar, BOOL destroy = FALSE, BOOL adjustLayout = FALSE, BOOL autoHide = FALSE,
                   CKTBaseControlBar* replacement = nullptr);

    // The in-place user interface takes its border space again: the
    // in-place frame lays its bars out anew.
    using COleCntrFrameWnd::NegotiateBorderSpace;
    void NegotiateBorderSpace();
    void RecalcLayout(BOOL notify = TRUE) override;
    virtual void ShowClosableBars(BOOL show);
    virtual BOOL OnMoveMiniFrame(CKTMiniFrameWnd* frame);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The idle update: the bars, then every window of the floating frames.
    void OnIdleUpdate();

    CFrameWnd* m_pInPlaceFrame;
    CKTDockManager m_dockManager;
    BOOL m_bInLayout = FALSE;
};
