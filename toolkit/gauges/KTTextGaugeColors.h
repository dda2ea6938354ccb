// The text indicator's colours: its text brush, solid black by default.
#pragma once

#include "toolkit/core/KTBrush.h"

struct CKTTextGaugeColors {
    CKTTextGaugeColors() : m_brText(CKTColor(0, 0, 0, 1), 1.0) {}

    CKTBrush m_brText;
};
