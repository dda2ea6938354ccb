// Seven segments a-g: polygons, lines in the smallest variants.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/gauges/KTDigit.h"

class CKTDigitSegments7 : public CKTDigit {
public:
    explicit CKTDigitSegments7(double slant = 0.0);

    void Build(double slant) override;
    void GetSegmentMask(CString& mask, char c, double unlitOpacity) const override;

protected:
    // Builds nothing: the dotted kind builds its own variants.
    struct InitTag {};
    explicit CKTDigitSegments7(InitTag) {}
};
