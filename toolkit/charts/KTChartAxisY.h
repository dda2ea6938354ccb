// The value axis: vertical on the left (primary) or right (secondary).
#pragma once

#include "toolkit/charts/KTChartAxis.h"

class CKTChartAxisY : public CKTChartAxis {
    DECLARE_DYNCREATE(CKTChartAxisY)

public:
    CKTChartAxisY();
    CKTChartAxisY(int axisID, int defaultPosition, CKTChartVisualObject* chart);

    void CommonInit() override;
    int GetNumberOfUnitsToDisplay(int unitsToDisplay) override;
    int GetMaxIntervalCount() const override;
    CKTChartAxis* GetPerpendicularAxis() const override;
    CKTChartAxis* GetOppositeAxis() const override;
    void GetPerpendicularAxes(CKTChartAxis*& first, CKTChartAxis*& second) const override;
};
