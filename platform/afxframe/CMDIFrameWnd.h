// CMDIFrameWnd: a frame whose client is an "MDIClient" holding document
// frames (CMDIChildWnd). Commands go to the active child first; the
// window menu lists the children; Ctrl+F4 and Ctrl+F6 close and cycle
// them; the caption names the active child's document.
#pragma once

#include "platform/afxframe/CFrameWnd.h"

class CMDIChildWnd;

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)
public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;

    HWND m_hWndMDIClient = nullptr;

    virtual BOOL CreateClient(LPCREATESTRUCT cs, CMenu* windowMenu);
    BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
    HMENU GetWindowMenuPopup(HMENU menuBar) override;

    CMDIChildWnd* MDIGetActive(BOOL* maximized = nullptr) const;
    void MDIActivate(CWnd* child);
    void MDINext();
    void MDIPrev();
    void MDIMaximize(CWnd* child);
    void MDIRestore(CWnd* child);
    void MDICascade();
    void MDITile(int how = MDITILE_VERTICAL);
    CMenu* MDISetMenu(CMenu* frameMenu, CMenu* windowMenu);

    CFrameWnd* GetActiveFrame() override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    void OnUpdateFrameMenu(HMENU menuAlt) override;
    void RecalcLayout(BOOL notify = TRUE) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    BOOL OnMDIWindowCmd(UINT id);
    void OnWindowNew();
    void OnUpdateMDIWindowCmd(CCmdUI* cmdUI);

protected:
    DECLARE_MESSAGE_MAP()
};
