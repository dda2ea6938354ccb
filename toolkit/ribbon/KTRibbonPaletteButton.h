// A gallery (palette) of the ribbon. The answers its drop-down's layout
// reads: whether it has a popup size of its own, icons as wide as the
// popup, the spacing between groups, the icon area's size, in-place
// showing, whether its drop-down resizes only vertically, and whether it is
// the undo button's list.
#pragma once

#include "toolkit/ribbon/KTRibbonButton.h"

class CKTRibbonPaletteButton : public CKTRibbonButton {
public:
    virtual BOOL HasOwnPopupSize() const { return m_bOwnPopupSize; }
    virtual BOOL HasFullWidthIcons() const { return m_bFullWidthIcons; }
    virtual int GetGroupSpacing() const { return m_nGroupSpacing; }
    virtual CSize GetIconAreaSize() const { return m_szIconArea; }
    virtual BOOL IsInPlace() const { return m_bInPlace; }
    // The drop-down of its own size is resized by its height only.
    virtual BOOL IsVerticalResizeOnly() const { return m_bVerticalResizeOnly; }
    virtual BOOL IsUndoList() const { return FALSE; }

    BOOL m_bOwnPopupSize = FALSE;
    BOOL m_bFullWidthIcons = FALSE;
    int m_nGroupSpacing = 0;
    CSize m_szIconArea{0, 0};
    BOOL m_bInPlace = FALSE;
    BOOL m_bVerticalResizeOnly = FALSE;
};
