// A surface series: heights over a grid of X and Z positions, added row
// by row (the first point whose X falls back starts the second row and
// fixes the row length; removing every point forgets it). The range of
// heights is cut into levels, each with a fill, line and back brush from
// shades of one colour, a palette or a hue spectrum, and a label.
#pragma once

#include <vector>

#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTColor.h"

class CKTChartSurfaceSeries : public CKTChartSeries {
    DECLARE_DYNCREATE(CKTChartSurfaceSeries)

public:
    static constexpr int kSurfaceType = 25;
    static constexpr int kMaxLevels = 256;
    // Colour modes: 0 shades of the theme's first colour, 1 the theme's
    // palette, 2 a hue spectrum, 3 custom colours (else the palette),
    // 4 shades of the series' own colour.
    enum ColorMode { kShades = 0, kPalette = 1, kSpectrum = 2, kCustom = 3, kOwnShades = 4 };

    CKTChartSurfaceSeries();
    explicit CKTChartSurfaceSeries(CKTChartVisualObject* chart);

    using CKTChartSeries::AddDataPoint;
    int AddDataPoint(CKTChartDataPoint* point) override;
    void RemoveAllDataPoints() override;
    void RemoveDataPoints(int first, int count, BOOL freeExtra = FALSE) override;
    void AddDataPointsOptimized(const std::vector<double>& y, const std::vector<double>* x = nullptr,
                                const std::vector<double>* size = nullptr, BOOL recalc = TRUE) override;

    int GetRowLength() const { return m_nRowLength; }
    // 1..256; the same count keeps the brushes.
    void SetLevelCount(int count);
    int GetLevelCount() const { return m_nLevelCount; }
    // Where the levels run: the data, the Y axis' displayed range or the custom range.
    void GetLevelRange(double& minimum, double& maximum) const;
    // The level of a point's height, 0..level count; 0 for an empty range
    // or a height that is no finite number.
    int GetDataPointLevel(int index) const;
    // The label of a level; an unusable format falls back to "%.2G".
    void GetLevelLabel(int level, CString& text) const;
    // Accepts only formats of one floating conversion.
    BOOL SetLevelLabelFormat(const CString& format);
    const CString& GetLevelLabelFormat() const { return m_strLevelLabelFormat; }
    // The level brushes anew from the colour mode.
    void RebuildLevelBrushes();
    const CKTBrush* GetFillBrush(int level) const;
    const CKTBrush* GetLineBrush(int level) const;
    const CKTBrush* GetBackFillBrush(int level) const;
    const CKTBrush* GetBackLineBrush(int level) const;

    int m_nColorMode = kPalette;
    BOOL m_bRangeLabels = 0;
    int m_nLevelRangeMode = 1;  // 0 data, 1 the Y axis' displayed range, 2 custom
    double m_dblCustomMinimum = 0.0;
    double m_dblCustomMaximum = 0.0;
    double m_dblTransparency = 1.0;
    BOOL m_bTransparentLines = 0;
    std::vector<CKTColor> m_arCustomColors;

private:
    void ResetSurfaceOptions();
    void CollectColors(std::vector<CKTColor>& fills, std::vector<CKTColor>& lines) const;
    void BuildLevelBrushes(const std::vector<CKTColor>& colors, double opacity, BOOL fill);

    CString m_strLevelLabelFormat = "%.2G";
    int m_nRowLength = -1;
    int m_nLevelCount = -1;
    std::vector<CKTBrush> m_arFillBrushes;
    std::vector<CKTBrush> m_arLineBrushes;
    std::vector<CKTBrush> m_arBackFillBrushes;
    std::vector<CKTBrush> m_arBackLineBrushes;
};
