// The depth axis of 3-D charts; its labels are the series names.
#pragma once

#include "toolkit/charts/KTChartAxisX.h"

class CKTChartAxisZ : public CKTChartAxisX {
    DECLARE_DYNCREATE(CKTChartAxisZ)

public:
    CKTChartAxisZ();
    CKTChartAxisZ(int axisID, int defaultPosition, CKTChartVisualObject* chart);

    void CommonInit() override;
    int GetDimension() const override { return 2; }
    // Only in 3-D charts.
    BOOL IsAxisVisible() const override;
    CKTChartAxis* GetPerpendicularAxis() const override;
    CKTChartAxis* GetOppositeAxis() const override { return nullptr; }

    BOOL m_bSeriesNamesAsLabels = 1;
};
