// Sixteen segments (halved top, middle and bottom bars, centre verticals
// and diagonals); vector variants only.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/gauges/KTDigit.h"

class CKTDigitSegments16 : public CKTDigit {
public:
    explicit CKTDigitSegments16(double slant = 0.0);

    void Build(double slant) override;
    void GetSegmentMask(CString& mask, char c, double unlitOpacity) const override;
};
