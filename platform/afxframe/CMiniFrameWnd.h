// CMiniFrameWnd: a small floating frame (floating bars, popup menus). It
// follows its owner frame's activation: with MFS_SYNCACTIVE its caption is
// active while the owner's is (FS_ACTIVATE/FS_DEACTIVATE), and it shows,
// hides, enables and disables with the owner (FS_*). It deletes itself
// when its window is gone.
#pragma once

#include "platform/afxframe/CFrameWnd.h"

class CMiniFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMiniFrameWnd)
public:
    CMiniFrameWnd();
    ~CMiniFrameWnd() override;

    BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent = nullptr,
                UINT id = 0);
    BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                  CWnd* parent = nullptr, UINT id = 0);
    // The window's own form, as the base has it (a using-declaration would also
    // bring the base's rect form, which a call with our arguments cannot tell
    // from ours).
    BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU idOrMenu, LPVOID param = nullptr) override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    BOOL OnNcActivate(BOOL active);
    LRESULT OnFloatStatus(WPARAM wParam, LPARAM lParam);

protected:
    BOOL m_bActive = FALSE;  // the caption's state as last drawn
    DECLARE_MESSAGE_MAP()
};
