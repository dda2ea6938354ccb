// A minimise, maximise, restore or close button in a ribbon caption.
#pragma once

#include "toolkit/ribbon/KTRibbonButton.h"

class CKTRibbonCaptionButton : public CKTRibbonButton {
public:
    UINT GetID() const { return m_nID; }
    // Drawn with the alternate glyph colours.
    BOOL IsAlternate() const { return m_bAlternate; }

    UINT m_nID = 0;
    BOOL m_bAlternate = FALSE;
};
