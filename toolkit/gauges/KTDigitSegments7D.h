// The seven segments drawn as rows of three round dots; the decimal point
// is round too.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/gauges/KTDigitSegments7.h"

class CKTDigitSegments7D : public CKTDigitSegments7 {
public:
    explicit CKTDigitSegments7D(double slant = 0.0);

    void Build(double slant) override;
};
