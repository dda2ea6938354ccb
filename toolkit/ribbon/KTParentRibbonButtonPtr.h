// The link from a dialog shown in a ribbon button's popup back to the
// button: the closing goes through the button, the button forgets its
// dialog when it goes, the button's menu part (or the button) is the area
// the popup opens under, and values pass through the button's edit text.
// A link without a button does nothing.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/dialogs/dialog/KTClosePopupDialogImpl.h"

class CKTRibbonButton;

class CKTParentRibbonButtonPtr : public CKTClosePopupDialogImpl {
public:
    explicit CKTParentRibbonButtonPtr(CKTRibbonButton* button) : m_pButton(button) {}

    // The button closes its dialog; with a command the text is applied.
    void ClosePopup(LPCSTR text, UINT command, DWORD_PTR extra) override;
    // The button forgets its dialog and redraws.
    void OnPopupClosed() override;
    // The button's host window; the menu part, or the whole button without one.
    void* GetParentRect(CRect& rect) override;
    void GetText(CString& text) override;
    void SetText(LPCSTR text) override;

private:
    CKTRibbonButton* m_pButton;
};
