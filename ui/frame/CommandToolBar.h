// The main window's command bar until the ribbon takes over: a toolbar docked
// at the top with the text buttons "Start Processor" and "Stop Processor" and
// a "Style" menu button holding the looks' menu.
//
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/toolbars/KTToolBar.h"

class CCommandToolBar : public CKTToolBar {
public:
    static constexpr UINT kBarId = 0xE800;
    static constexpr UINT kCommandStartProcessor = 32856;
    static constexpr UINT kCommandStopProcessor = 32857;
    static constexpr UINT kStyleMenu = 136;
    static constexpr UINT kStyleButtonCommand = 32831;  // the menu's first look

    // Made on the frame, docked at its top; FALSE when the bar or the style
    // menu cannot be made.
    BOOL CreateOn(CFrameWnd* frame);
    BOOL IsLocked() const override { return TRUE; }

private:
    void AddTextButton(UINT command, const char* text);
};
