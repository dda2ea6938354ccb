// The ribbon edit element: a label and an edit box.
#pragma once

#include "toolkit/ribbon/KTRibbonButton.h"

class CKTRibbonEdit : public CKTRibbonButton {
public:
    // The edit part; the box runs from its left to the element's right.
    const CRect& GetEditRect() const { return m_rectEdit; }
    // Drawn like a read-only box: the highlight does not whiten it.
    BOOL IsReadOnlyLook() const { return m_bReadOnlyLook; }
    BOOL HasFocus() const { return m_bHasFocus; }

    CRect m_rectEdit;
    BOOL m_bReadOnlyLook = FALSE;
    BOOL m_bHasFocus = FALSE;
};
