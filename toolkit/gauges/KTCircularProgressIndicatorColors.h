// Colours of the circular progress indicator: its face and frame, the value,
// trailing sign and label texts, and the progress ring (done and not yet
// done parts, with gradient variants). The defaults come from the circular
// gauge colours of the current look.
#pragma once

#include "toolkit/core/KTBrush.h"

class CKTCircularProgressIndicatorColors {
public:
    CKTCircularProgressIndicatorColors();

    CKTBrush m_brFill;
    CKTBrush m_brFrameOutline;
    CKTBrush m_brValue;
    CKTBrush m_brTrailingSign;
    CKTBrush m_brLabel;
    CKTBrush m_brProgressFill;
    CKTBrush m_brProgressOutline;
    CKTBrush m_brProgressFillGradient;
    CKTBrush m_brProgressOutlineGradient;
    CKTBrush m_brProgressFillNonComplete;
    CKTBrush m_brProgressOutlineNonComplete;
};
