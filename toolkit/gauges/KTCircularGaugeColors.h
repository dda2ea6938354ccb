// The brushes a circular gauge draws with where its scales, ranges and
// pointers give none. Loaded from a built-in style (0 default, 1 silver,
// 2 gold, 3 black, 4 white) or from the current look (5), which the set then
// follows until another style is loaded.
#pragma once

#include "toolkit/core/KTBrush.h"

class CKTCircularGaugeColors {
public:
    enum Style { Default = 0, Silver = 1, Gold = 2, Black = 3, White = 4, VisualManager = 5 };

    explicit CKTCircularGaugeColors(int style = Default);

    // Clears the follows-the-look flag and the inverse frame brush, then
    // loads the style; an unknown style loads nothing more.
    void LoadStyle(int style);
    BOOL IsVisualManagerTheme() const { return m_bIsVisualManagerTheme; }

    CKTBrush m_brPointerFill;
    CKTBrush m_brPointerOutline;
    CKTBrush m_brScaleFill;
    CKTBrush m_brScaleOutline;
    CKTBrush m_brText;
    CKTBrush m_brFrame;
    CKTBrush m_brFrameInv;
    CKTBrush m_brFrameOutline;
    CKTBrush m_brFill;
    CKTBrush m_brCapFill;
    CKTBrush m_brCapOutline;
    CKTBrush m_brTickMarkFill;
    CKTBrush m_brTickMarkOutline;
    int m_bIsVisualManagerTheme = 0;
};
