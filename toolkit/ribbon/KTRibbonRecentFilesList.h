// A recent-file button of the application menu, with its pin part.
#pragma once

#include "toolkit/ribbon/KTRibbonButton.h"

class CKTRibbonRecentFilesList : public CKTRibbonButton {
public:
    // The pointer or the keyboard focus is on the button.
    BOOL IsOnButton() const { return m_bOnButton; }
    // Only the pin part is hot.
    BOOL IsPinHot() const { return m_bPinHot; }
    const CRect& GetPinRect() const { return m_rectPin; }

    BOOL m_bOnButton = FALSE;
    BOOL m_bPinHot = FALSE;
    CRect m_rectPin;
};
