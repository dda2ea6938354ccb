// The value axis: vertical on the left (primary) or right (secondary).
#pragma once

#include "toolkit/charts/KTChartAxis.h"

class CKTChartAxisY : public CKTChartAxis {
    DECLARE_DYNCREATE(CKTChartAxisY)

public:
    CKTChartAxisY();
    CKTChartAxisY(int axisID, int defaultPosition, CKTChartVisualObject* chart);

    void CommonInit() override;
    // Series stacked to 100 percent end the scale at exactly 100 (or -100, or 0).
    BOOL CalcMinMaxValues() override;
    int GetNumberOfUnitsToDisplay(int unitsToDisplay) override;
    int GetMaxIntervalCount() const override;
    CKTChartAxis* GetPerpendicularAxis() const override;
    CKTChartAxis* GetOppositeAxis() const override;
    void GetPerpendicularAxes(CKTChartAxis*& first, CKTChartAxis*& second) const override;

private:
    BOOL HasPercentStackedSeries() const;
};
