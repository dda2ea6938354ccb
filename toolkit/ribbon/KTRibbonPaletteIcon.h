// One icon of a ribbon gallery, and the gallery's scroll and menu buttons.
#pragma once

#include "toolkit/ribbon/KTRibbonButton.h"

class CKTRibbonPaletteIcon : public CKTRibbonButton {
public:
    enum Kind { kScrollUp = 0, kScrollDown = 1, kMenu = 2 };
    int GetPaletteIconKind() const { return m_nKind; }

    int m_nKind = kScrollUp;
};
