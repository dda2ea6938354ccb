// The link from a dialog shown in a themed edit's popup back to the edit.
// Everything is a no-op once the edit or its window is gone.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/dialogs/dialog/KTClosePopupDialogImpl.h"

class CKTEdit;

class CKTParentEditPtr : public CKTClosePopupDialogImpl {
public:
    explicit CKTParentEditPtr(CKTEdit* edit) : m_pEdit(edit) {}

    // With a text and a command the edit takes the text (the edit has no
    // operation of its own for the closing).
    void ClosePopup(LPCSTR text, UINT command, DWORD_PTR extra) override;
    // The edit forgets its popup and redraws with its frame.
    void OnPopupClosed() override;
    // The edit's window rectangle in its own client coordinates.
    void* GetParentRect(CRect& rect) override;
    void GetText(CString& text) override;
    void SetText(LPCSTR text) override;

private:
    CKTEdit* Alive() const;
    CKTEdit* m_pEdit;
};
