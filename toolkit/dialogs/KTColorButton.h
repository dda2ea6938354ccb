// The themed colour button: a button that shows a colour and opens a colour
// palette (a `CColorPopup` holding a `CKTColorBar`) when clicked. The
// palette calls UpdateColor when the user picks a colour. This holds what
// the palette relies on: the colour, its update and the box-drawing hook,
// the dialog choice and the open popup; the face and the palette's opening
// belong to the button's own painting and input.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/dialogs/KTButton.h"

class CColorPopup;

class CKTColorButton : public CKTButton {
    DECLARE_DYNCREATE(CKTColorButton)

public:
    CKTColorButton();

    // Stores the colour (-1: automatic) and repaints at once with a window.
    virtual void SetColor(COLORREF color);
    // SetColor, then WM_COMMAND (code 0) with the button's id and window to
    // the parent.
    virtual void UpdateColor(COLORREF color);
    // May draw the colour box itself; FALSE leaves it to the caller.
    virtual BOOL OnDrawColorBox(CDC* /*dc*/, const CRect& /*rect*/, COLORREF /*color*/, BOOL /*automatic*/,
                                BOOL /*enabled*/)
    {
        return FALSE;
    }
    COLORREF GetColor() const { return m_Color; }
    // The palette's bar holds the mouse: the button no longer tracks it.
    void ForgetMouseCapture() { m_bCaptured = FALSE; }

    // The other-colours item opens the toolkit's colour dialog (else the system's).
    BOOL m_bAltColorDlg = TRUE;
    // The open palette (owned by the popup menu system), or null.
    CColorPopup* m_pPopup = nullptr;

protected:
    COLORREF m_Color = COLORREF(-1);
};
