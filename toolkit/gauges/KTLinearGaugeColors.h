// The brushes a linear gauge draws with where its scales, ranges and
// pointers give none; styles as for the circular gauge.
#pragma once

#include "toolkit/core/KTBrush.h"

class CKTLinearGaugeColors {
public:
    enum Style { Default = 0, Silver = 1, Gold = 2, Black = 3, White = 4, VisualManager = 5 };

    explicit CKTLinearGaugeColors(int style = Default);

    // Clears the follows-the-look flag, then loads the style; an unknown
    // style loads nothing more.
    void LoadStyle(int style);
    BOOL IsVisualManagerTheme() const { return m_bIsVisualManagerTheme; }

    CKTBrush m_brPointerFill;
    CKTBrush m_brPointerOutline;
    CKTBrush m_brScaleFill;
    CKTBrush m_brScaleOutline;
    CKTBrush m_brText;
    CKTBrush m_brFrame;
    CKTBrush m_brFrameOutline;
    CKTBrush m_brFill;
    CKTBrush m_brTickMarkFill;
    CKTBrush m_brTickMarkOutline;
    int m_bIsVisualManagerTheme = 0;
};
