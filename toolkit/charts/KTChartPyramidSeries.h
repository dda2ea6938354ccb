// A pyramid series: its points stacked as horizontal segments of one
// pyramid, each as high as its share, the smallest at the top (sorted by
// default). Each segment is stored as screen points:
//   0 the segment's height in x and y; 1 (start, end) of its range down
//   from the pyramid's top; 2 and 3 the pyramid rectangle's corners.
#pragma once

#include "toolkit/charts/KTChartPercentSeries.h"

class CKTChartPyramidSeries : public CKTChartPercentSeries {
    DECLARE_DYNCREATE(CKTChartPyramidSeries)

public:
    enum ScreenPoint { kHeight = 0, kRange = 1, kTopLeft = 2, kBottomRight = 3 };

    CKTChartPyramidSeries();
    CKTChartPyramidSeries(CKTChartVisualObject* chart, int category, int type);

    void AddDataPointsOptimized(const std::vector<double>& y, const std::vector<double>* x = nullptr,
                                const std::vector<double>* size = nullptr, BOOL recalc = TRUE) override;
    void RecalcScreenPositions(const CKTRect& rectPlot) override;
    // A cone shades around its axis, a square pyramid across its faces.
    int GetDefaultFillGradientType() const override { return m_bCircularBase ? 17 : 3; }
    // Pyramids and funnels fade in.
    int GetDefaultAnimationStyle() const override { return CanAnimateValues() ? 3 : 1; }
    // The segment heights and the gap within the inner rectangle; FALSE
    // when nothing can be laid out.
    BOOL CalcPyramidLayout(const CKTRect& rectPlot, CKTRect& outer, CKTRect& inner);
    int GetEffectiveGap() const { return m_nEffectiveGap; }
    // The side a point's outside label and anchor take: the right one for
    // a label angle in [0, 180) degrees.
    BOOL IsLabelOnRight(int index) const;
    BOOL Is3DRenderer() const;
    // The 3-D depth in pixels for a rectangle (0 in 2-D).
    double GetDepth(const CKTRect& rect) const;

    BOOL m_bLabelsAtPlotEdges = 1;
    int m_nGap = 0;           // logical pixels between segments, >= 0
    int m_nDepth3D = 10;      // percent of the height
    double m_dblRotation = 0.0;
    BOOL m_bCircularBase = 0;

protected:
    void ResetPyramidOptions();
    // Stores the ranges in the visiting order; the running sum starts at 0.
    void PlaceSegments(const std::vector<int>& order, const CKTRect& inner);

private:
    int m_nEffectiveGap = 0;
};
