// A ribbon slider (the status bar's zoom slider among others).
#pragma once

#include "toolkit/ribbon/KTBaseRibbonElement.h"

class CKTRibbonSlider : public CKTBaseRibbonElement {
public:
    // The automatic colour.
    static constexpr COLORREF kAutoColor = 0xFF000000;

    // The slider's own colour: -1 none, kAutoColor automatic.
    COLORREF GetColor() const { return m_clrOwn; }
    // The channel from its start to the thumb centre; empty without a value.
    const CRect& GetFilledChannelRect() const { return m_rectFilled; }
    BOOL IsVertical() const { return m_bVertical; }
    // Tick marks on the thumb's side (the thumb points there).
    BOOL HasTicksOnLeftTop() const { return m_bTicksLeftTop; }
    BOOL HasTicksOnRightBottom() const { return m_bTicksRightBottom; }
    // Drawn in the status bar's style.
    BOOL IsStatusBarStyle() const { return m_bStatusBarStyle; }

    COLORREF m_clrOwn = COLORREF(-1);
    CRect m_rectFilled;
    BOOL m_bVertical = FALSE;
    BOOL m_bTicksLeftTop = FALSE, m_bTicksRightBottom = TRUE;
    BOOL m_bStatusBarStyle = FALSE;
};
