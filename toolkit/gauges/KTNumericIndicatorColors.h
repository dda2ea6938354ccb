// Colours of a numeric indicator: background, frame, the gaps between cells
// and the digit, decimal, sign and point brushes. The text style (0) and
// the segment style (1) have their own defaults; a set may instead come
// from the current look.
#pragma once

#include "toolkit/core/KTBrush.h"

class CKTNumericIndicatorColors {
public:
    explicit CKTNumericIndicatorColors(int style = 0, BOOL visualManagerColors = FALSE);

    CKTBrush m_brFill;
    CKTBrush m_brOutline;
    CKTBrush m_brSeparator;
    CKTBrush m_brDigit;
    CKTBrush m_brDecimal;
    CKTBrush m_brSign;
    CKTBrush m_brDot;
    BOOL m_bVisualManagerColors = FALSE;
};
