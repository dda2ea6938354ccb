// The menu button: a themed button that drops a menu or a popup dialog.
// Declared here with what the dialogs need today: a dialog shown in the
// button's popup tells it, through its parent link, that the popup closed
// (with the command that closed it) and that the popup is gone. The button's
// own behaviour (its menu, arrow, painting and sizing) grows on this
// declaration.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/dialogs/KTButton.h"

class CKTMenuButton : public CKTButton {
public:
    // The popup dropped by this button closed with this command (0: none).
    virtual void OnDropDownClosed(UINT command, DWORD_PTR extra)
    {
        m_nMenuResult = command;
        m_dwDropDownExtra = extra;
    }
    // The popup is gone: the button no longer points at it.
    void ForgetPopupMenu() { m_pPopupMenu = nullptr; }
    CWnd* GetPopupMenu() const { return m_pPopupMenu; }
    UINT GetMenuResult() const { return m_nMenuResult; }

protected:
    CWnd* m_pPopupMenu = nullptr;  // the open popup, not owned
    UINT m_nMenuResult = 0;
    DWORD_PTR m_dwDropDownExtra = 0;
};
