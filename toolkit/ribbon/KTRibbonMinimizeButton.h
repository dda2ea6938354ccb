// The button that minimises the ribbon and brings it back.
#pragma once

#include "toolkit/ribbon/KTRibbonButton.h"

class CKTRibbonMinimizeButton : public CKTRibbonButton {
public:
    // The second mode shows a chevron instead of the pin while minimised.
    BOOL IsSecondMode() const { return m_bSecondMode; }

    BOOL m_bSecondMode = FALSE;
};
