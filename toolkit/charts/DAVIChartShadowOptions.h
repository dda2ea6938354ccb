// The shadow of an area or a series, copied as one block.
#pragma once

#include "toolkit/core/KTColor.h"

struct DAVIChartShadowOptions {
    int m_shadowType = 0;  // 0: no shadow
    CKTColor m_clrShadow = CKTColor::FromRgbValue(0xA9A9A9);
    CKTColor m_clrShadowDark = CKTColor::FromRgbValue(0x323232);  // on dark chart backgrounds
    int m_nTransparency = 35;                                    // percent
    int m_nAngle = -1;                                           // -1: the series kind's default
    int m_nDistance = 3;
    // Settings only the series drawing reads.
    int m_nBlur = 1;
    int m_nExtra1 = 0;
    double m_dblExtra = 0.0;
    int m_nExtra2 = 0;
    int m_nExtraPercent = 100;
    int m_nExtraTail = 0;

    void Reset() { *this = DAVIChartShadowOptions(); }
};
