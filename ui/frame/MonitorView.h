// The view behind the docking panes in the main window's client area: an even
// dark blue, painted off screen in one piece so resizing never flickers. It
// handles no command of its own.
//
// Thread contract: user-interface thread only.
#pragma once

#include "platform/afxwin/CWnd.h"

class CMonitorView : public CWnd {
public:
    static constexpr COLORREF kBackground = RGB(20, 40, 80);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

protected:
    int OnCreate(LPCREATESTRUCT create);
    void OnDestroy();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};
