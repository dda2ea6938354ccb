// The link from a dialog shown in a menu button's popup to that button.
// Everything is a no-op once the button or its window is gone.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/dialogs/dialog/KTClosePopupDialogImpl.h"

class CKTMenuButton;

class CKTParentMenuButtonPtr : public CKTClosePopupDialogImpl {
public:
    explicit CKTParentMenuButtonPtr(CKTMenuButton* button) : m_pButton(button) {}

    // With a text and a command the button takes the text; then it hears
    // that its popup closed.
    void ClosePopup(LPCSTR text, UINT command, DWORD_PTR extra) override;
    // The button forgets its popup and redraws with its frame.
    void OnPopupClosed() override;
    // The button's window rectangle in its own client coordinates.
    void* GetParentRect(CRect& rect) override;
    void GetText(CString& text) override;
    void SetText(LPCSTR text) override;

private:
    CKTMenuButton* Alive() const;
    CKTMenuButton* m_pButton;
};
