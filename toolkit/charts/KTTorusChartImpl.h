// The torus renderer: each slice a piece of a ring tube, always in 3-D.
#pragma once

#include "toolkit/charts/KTPieChartImpl.h"

class CKTTorusChartImpl : public CKTPieChartImpl {
    DECLARE_DYNCREATE(CKTTorusChartImpl)

public:
    CKTTorusChartImpl() = default;
    explicit CKTTorusChartImpl(BOOL is3D) : CKTPieChartImpl(is3D) {}

    BOOL IsTorus() const override { return TRUE; }
};
