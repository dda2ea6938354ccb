// The toolbar's font-size combo: a plain combo-box button kept for saved
// toolbars that hold one; it lists nothing of its own.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/toolbars/KTToolbarComboBoxButton.h"

class CKTToolbarFontSizeCombo : public CKTToolbarComboBoxButton {
    DECLARE_SERIAL(CKTToolbarFontSizeCombo)
public:
    CKTToolbarFontSizeCombo() = default;
    CKTToolbarFontSizeCombo(UINT command, int image, DWORD style = CBS_DROPDOWN, int width = 0)
        : CKTToolbarComboBoxButton(command, image, style, width)
    {
    }

    int m_nLogVert = 0;
};
