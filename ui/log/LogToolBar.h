// The log pane's toolbar: the Errors, Messages and All buttons, whose check
// marks and texts the pane's own update handlers drive.
//
// Thread contract: user-interface thread only.
#pragma once

#include "ui/frame/MyDAVIToolBar.h"

class CLogToolBar : public CMyDAVIToolBar {
public:
    // The buttons ask the bar's owner (the pane), or its parent without one.
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
};
