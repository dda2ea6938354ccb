// The colour record a look fills for the charts and gauges that follow it:
// seven colours and a closing value (an opacity or a lightening step). The
// caller presets the record; a look leaves every entry it has no colour for
// as it was, so an empty colour tells the reader to derive its own.
#pragma once

#include "toolkit/core/KTColor.h"

struct CKTGaugeColorRecord {
    static constexpr double kPresetValue = 0.04;

    CKTColor m_clrText;
    CKTColor m_clrBackground;
    CKTColor m_clrLine;
    CKTColor m_clrPlot;
    CKTColor m_clrSelection;
    CKTColor m_clrGradient1;
    CKTColor m_clrGradient2;
    double m_dblValue = kPresetValue;
};
