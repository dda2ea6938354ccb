// The link between a dialog shown inside a popup menu and the control that
// dropped it (an edit, a menu button or a ribbon button). The dialog owns
// one and tells it, once, when it is closed by OK, Cancel or destruction.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxgdi/Geometry.h"

class CKTClosePopupDialogImpl {
public:
    virtual ~CKTClosePopupDialogImpl() = default;

    // Closes the popup; with a text and a command the parent takes the text.
    virtual void ClosePopup(LPCSTR text, UINT command, DWORD_PTR extra) = 0;
    // The popup is gone: the parent forgets it and redraws.
    virtual void OnPopupClosed() = 0;
    // The parent's rectangle in its own client coordinates; the parent (a
    // window or an element), null when there is none.
    virtual void* GetParentRect(CRect& rect) = 0;
    virtual void GetText(CString& text) = 0;
    virtual void SetText(LPCSTR text) = 0;
};
