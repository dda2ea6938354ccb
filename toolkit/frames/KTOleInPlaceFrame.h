// What the toolkit's two in-place frames of a server (an item's and a
// document object's) share over their class-library frame: a frame
// implementation and a dock manager of their own, the SDI frame's routing
// of bars, input and commands, and the remembered last activated in-place
// frame, which stands for the toolkit's top-level frame while it is set.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxframe/CFrameWnd.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/frames/KTFrameImpl.h"

class CKTBaseControlBar;
class CKTControlBar;
class CKTMiniFrameWnd;
class CKTOleCntrFrameWnd;
class CKTPopupMenu;
class CKTToolbarMenuButton;

// The last activated in-place frame (null when none).
CFrameWnd* KTGetLastInPlaceFrame();
void KTSetLastInPlaceFrame(CFrameWnd* frame);

template <class TBase>
class TKTOleInPlaceFrame : public TBase {
public:
    // bindsDockManager: the dock manager knows the frame from the start.
    explicit TKTOleInPlaceFrame(BOOL bindsDockManager);
    ~TKTOleInPlaceFrame() override;

    CKTFrameImpl& Impl() { return m_Impl; }
    CKTDockManager& DockManager() { return m_dockManager; }

    // ---- the dock manager's family ----
    BOOL RegisterBar(CKTBaseControlBar* bar, BOOL tail = TRUE);
    void DockBarAt(CKTControlBar* bar, UINT dockBarId, LPCRECT rect = nullptr);
    CKTBaseControlBar* FindBarById(UINT id) const;
    BOOL InsertBarRelative(CKTBaseControlBar* bar, CKTBaseControlBar* anchor, BOOL after);
    BOOL DockSideAtPoint(CPoint point, DWORD& alignment, BOOL& outerEdge) const;
    void RemoveBar(CKTBaseControlBar* bar, BOOL destroy = FALSE, BOOL adjustLayout = FALSE, BOOL autoHide = FALSE,
                   CKTBaseControlBar* replacement = nullptr);

    // ---- frame hooks ----
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL LoadFrame(UINT resourceId, DWORD defaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* parent = nullptr, CCreateContext* context = nullptr) override;
    void RecalcLayout(BOOL notify = TRUE) override;
    void OnSetPreviewMode(BOOL preview, CPrintPreviewState* state) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    virtual BOOL OnMoveMiniFrame(CKTMiniFrameWnd* frame);
    virtual void ShowClosableBars(BOOL show);
    virtual void AdjustDockingLayout(HDWP batch = nullptr);
    virtual BOOL OnShowCustomizePopup(CKTPopupMenu* popup);
    // A menu item without an image of its own asks its frame to draw one:
    // an in-place frame draws none (FALSE); a derived frame may.
    virtual BOOL OnDrawMenuImage(CDC*, const CKTToolbarMenuButton&, const CRect&) { return FALSE; }
    // The container's frame becomes a toolkit container frame (made here
    // unless it already is one); TRUE.
    virtual BOOL OnCreateControlBars(CFrameWnd* container);
    CKTOleCntrFrameWnd* GetContainerFrame() const { return m_pContainerFrame; }

    // The help calls: a call with data 0 belongs to the context-help mode
    // while it is being entered, every other call goes to the application.
    void WinHelp(DWORD_PTR data, UINT command = 0x0001);
    void HtmlHelp(DWORD_PTR data, UINT command = 0x000F);
    // ID_CONTEXT_HELP: the frame's context-help mode with the toolbars' mouse
    // hook, which goes again when the mode is left.
    void OnContextHelp();
    void ExitHelpMode() override;

    int m_bContextHelp = 0;
    // The window that was active before this frame became the last in-place frame.
    HWND m_hwndLastTopLevelFrame = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The in-place frame of an item runs the full docking pass in its layout
    // and deactivates its implementation only outside toolbar customisation.
    virtual BOOL IsItemFrame() const = 0;

    CKTFrameImpl m_Impl{this};
    CKTDockManager m_dockManager;

private:
    void OnActivateInPlace(UINT state);
    // The remembered frame goes back to the frame of the window active before.
    void HandRememberedFrameBack();
    void OnDestroyInPlace();
    void OnIdleUpdate(WPARAM wParam, LPARAM lParam);
    BOOL PreTranslateInput(const MSG& msg);
    // The preview view in the dock manager's client rectangle while in a preview.
    void PlacePreviewView();

    BOOL m_bInLayout = FALSE;
    CKTOleCntrFrameWnd* m_pContainerFrame = nullptr;
};
