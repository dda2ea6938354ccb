// The button that minimises the ribbon and brings it back.
#pragma once

#include "toolkit/ribbon/KTRibbonButton.h"

class CKTRibbonBar;

class CKTRibbonMinimizeButton : public CKTRibbonButton {
    DECLARE_DYNCREATE(CKTRibbonMinimizeButton)
public:
    CKTRibbonMinimizeButton() = default;
    explicit CKTRibbonMinimizeButton(CKTRibbonBar* bar);

    // The second mode shows a chevron instead of the pin while minimised.
    BOOL IsSecondMode() const { return m_bSecondMode; }

    BOOL m_bSecondMode = FALSE;
};
