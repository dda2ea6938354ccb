// A line series: a series drawn by the line renderer, which can close its
// line into a figure and fill it.
#pragma once

#include "toolkit/charts/KTChartSeries.h"

class CKTChartLineSeries : public CKTChartSeries {
    DECLARE_DYNCREATE(CKTChartLineSeries)

public:
    CKTChartLineSeries();
    CKTChartLineSeries(CKTChartVisualObject* chart, int category, int type);

    BOOL IsClosedFigure() const { return m_bClosedFigure; }
    BOOL IsFilledFigure() const { return m_bFilledFigure; }
    void SetClosedFigure(BOOL closed) { m_bClosedFigure = closed; }
    // A filled figure is always closed.
    void SetFilledFigure(BOOL filled);
    // Each segment in the colours of its data point.
    BOOL IsLegendKeyColoredByPoint() const override { return m_bColorByPoint; }
    void SetColorByPoint(BOOL byPoint) { m_bColorByPoint = byPoint; }
    // Plain lines have no gradient; other line types fill diagonally.
    int GetDefaultFillGradientType() const override { return m_nCategory == 1 ? 0 : 3; }
    int GetDefaultAnimationStyle() const override { return m_nCategory == 23 ? 2 : 4; }

private:
    void ResetLineOptions();

    BOOL m_bColorByPoint = 0;
    BOOL m_bClosedFigure = 0;
    BOOL m_bFilledFigure = 0;
};
