// One icon of a ribbon gallery, and the gallery's scroll and menu buttons.
// In a gallery's drop-down the layout records which of its sides touch no
// other icon: the icon draws its frame there.
#pragma once

#include "toolkit/ribbon/KTRibbonButton.h"

class CKTRibbonPaletteIcon : public CKTRibbonButton {
    DECLARE_DYNCREATE(CKTRibbonPaletteIcon)
public:
    enum Kind { kScrollUp = 0, kScrollDown = 1, kMenu = 2 };
    int GetPaletteIconKind() const { return m_nKind; }
    BOOL IsBorderLeft() const { return m_bBorderLeft; }
    BOOL IsBorderRight() const { return m_bBorderRight; }
    BOOL IsBorderTop() const { return m_bBorderTop; }
    BOOL IsBorderBottom() const { return m_bBorderBottom; }

    int m_nKind = kScrollUp;
    BOOL m_bBorderLeft = FALSE, m_bBorderRight = FALSE, m_bBorderTop = FALSE, m_bBorderBottom = FALSE;
};
