// The window that covers the desktop while the colour dialog picks a colour
// from the screen: a visible tool window that never erases or paints, so
// the screen stays visible under it, shows the pick cursor of its class and
// hands mouse moves and left presses on to the dialog in the dialog's
// client coordinates.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxwin/CWnd.h"

class CKTColorDialog;

class CKTScreenWnd : public CWnd {
    DECLARE_DYNAMIC(CKTScreenWnd)

public:
    CKTScreenWnd() = default;
    ~CKTScreenWnd() override = default;

    // Over the desktop window's rectangle; FALSE when the window cannot be made.
    BOOL Create(CKTColorDialog* dialog, HCURSOR cursor);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CKTColorDialog* m_pDialog = nullptr;
};
