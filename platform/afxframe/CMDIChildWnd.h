// CMDIChildWnd: a document frame inside an MDI frame's client. It is
// created through the client (WM_MDICREATE), shares its template's menu
// and accelerators (put on the MDI frame while it is active), translates
// its keys in the MDI frame's context, and closes through the client.
#pragma once

#include "platform/afxframe/CFrameWnd.h"

class CMDIFrameWnd;

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    CMDIChildWnd();
    ~CMDIChildWnd() override;

    HMENU m_hMenuShared = nullptr;  // the template's menu, shown on the MDI frame while active

    BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CMDIFrameWnd* parent = nullptr, CCreateContext* context = nullptr);
    BOOL LoadFrame(UINT resourceId, DWORD defaultStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* parent = nullptr, CCreateContext* context = nullptr) override;
    BOOL DestroyWindow() override;

    CMDIFrameWnd* GetMDIFrame() const;
    void MDIDestroy();
    void MDIActivate();
    void MDIMaximize();
    void MDIRestore();

    void ActivateFrame(int showCommand = -1) override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    using CFrameWnd::OnUpdateFrameMenu;
    virtual void OnUpdateFrameMenu(BOOL activate, CWnd* activateWindow, HMENU menuAlt);
    HACCEL GetDefaultAccelerator() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    int OnCreate(LPCREATESTRUCT cs);
    void OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated);
    LRESULT OnMDIActivateMessage(WPARAM wParam, LPARAM lParam);
    void OnChildActivate();
    void OnSize(UINT type, int cx, int cy);

protected:
    DECLARE_MESSAGE_MAP()
};
