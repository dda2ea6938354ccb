// The colours a toolbar button gives the edit or combo box it hosts: the
// look's edit colours, set into the control's DC.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager.h"

// The brush to paint the control with; its text and background colours go into the DC.
inline HBRUSH KTLookEditColors(CDC* dc, HWND control)
{
    COLORREF text = globalData.clrWindowText, back = globalData.clrWindow;
    HBRUSH brush = CKTVisualManager::Current()->GetEditColors(CWnd::FromHandle(control), text, back);
    if (dc != nullptr) {
        dc->SetTextColor(text);
        dc->SetBkColor(back);
    }
    return brush;
}
