// Colour records of the coloured parts of a gauge: plain sets of brushes,
// copied member by member. The pointer and the static gauges use
// CKTGaugeColors; scales, coloured ranges and level bars their own sets.
#pragma once

#include "toolkit/core/KTBrush.h"

// Fill and outline; a new element starts solid white on solid black.
struct CKTGaugeColors {
    CKTGaugeColors();

    CKTBrush m_brFill;
    CKTBrush m_brOutline;
};

struct CKTGaugeScaleColors {
    CKTBrush m_brFill;
    CKTBrush m_brOutline;
    CKTBrush m_brText;
    CKTBrush m_brTickMarkMajor;
    CKTBrush m_brTickMarkMinor;
    CKTBrush m_brTickMarkMajorOutline;
    CKTBrush m_brTickMarkMinorOutline;
};

struct CKTGaugeRangeColors {
    CKTBrush m_brFill;
    CKTBrush m_brOutline;
    CKTBrush m_brTickMarkFill;
    CKTBrush m_brTickMarkOutline;
    CKTBrush m_brText;
};

struct CKTGaugeLevelBarColors {
    CKTBrush m_brFill;
    CKTBrush m_brValue;
    CKTBrush m_brOutline;
};

// The colour indicator's pair: a lime-green to white gradient fill with a
// lighter solid outline of its first colour.
struct CKTColorIndicatorColors : CKTGaugeColors {
    static constexpr int kFillGradientType = 12;

    CKTColorIndicatorColors();
};
