// A surface series: heights over a grid of X and Z positions, added row
// by row (the first point whose X falls back starts the second row and
// fixes the row length; removing every point forgets it). The range of
// heights is cut into levels, each with a fill, line and back brush from
// shades of one colour, a palette or a hue spectrum, and a label.
#pragma once

#include <vector>

#include "toolkit/charts/DAVISeriesColors.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartSurfaceTriangle.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTColor.h"

class CKTChartDiagram3D;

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

    // The colours of a point (index -1: the series' own): a point's own
    // fill and outline where its format sets them, else its level's fill,
    // line and back fill (as the top shade); the rest from the format in
    // use and the chart's theme. FALSE without a chart.
    BOOL GetDataPointColors(const CKTBrush* brushes[DAVISeriesColors::kBrushCount], int index) const;

    // ---- The level legend (laid out by the chart's legend) ----
    void ClearLevelLegend();
    void AddLegendLevel(const CKTRect& key, const CKTRect& label, const CString& text);
    // Nothing for an index outside the entries.
    void SetLevelRects(int index, const CKTRect& key, const CKTRect& label);
    BOOL GetLevelRects(int index, CKTRect& key, CKTRect& label) const;
    BOOL GetLevelLegendText(int index, CString& text) const;
    // In a surface chart the legend lists the level entries; else the series.
    int GetLevelLegendEntryCount() const;
    BOOL m_bLegendKeyWithoutOutline = 1;

    // ---- The mesh ----
    // Model points of the diagram (X, Y and Z through the axes' 3-D
    // coordinates) for points with all three values, the level limits, then
    // the triangles. Needs the three axes and the chart's 3-D diagram.
    void RecalcScreenPositions(const CKTRect& rectPlot) override;
    // Two triangles per grid cell, projected and cut into level polygons;
    // step is the height of one level in model units.
    void BuildTriangles(double step);
    void CalcTriangle(CKTChartSurfaceTriangle& triangle, double step, const CKTChartDiagram3D& diagram,
                      double depthScale, const CKTPoint& centre, double planeHeight) const;
    void RemoveAllTriangles()
    {
        m_arTriangles.clear();
        ++m_nLayoutGeneration;
    }
    // Counts the rebuilds of the triangles: an order kept for them holds
    // only while it is unchanged.
    unsigned GetLayoutGeneration() const { return m_nLayoutGeneration; }
    const std::vector<CKTChartSurfaceTriangle>& GetTriangles() const { return m_arTriangles; }
    std::vector<CKTChartSurfaceTriangle>& GetTriangles() { return m_arTriangles; }
    // levelCount + 1 limits as 3-D coordinates of the Y axis.
    const std::vector<double>& GetLevelLimits() const { return m_arLevelLimits; }
    // Every level polygon takes the brushes of its level.
    void AssignLevelBrushes();
    // The front-most triangle under the point: the cell's first point (or
    // the corner within the corner hit radius) with the triangle's position
    // as the side index.
    BOOL HitTestDataPoint(const CKTPoint& point, DAVIChartHitInfo* hit) const override;

    int m_nColorMode = kPalette;
    // 0: a cell takes the level of its first corner; else triangles are cut
    // into level bands (above 1 the screen points are kept as they are).
    int m_nSplitByLevels = 1;
    int m_nFrameStyle = 1;  // 0 none, 1 grid-cell lines, 2 level lines, 3 both
    CKTBrush m_brFrame;
    BOOL m_bNoFill = 0;
    double m_dblPlaneValue = 0.0;
    BOOL m_bFlatMode = 0;  // the mesh lies on the plane value
    double m_dblCornerHitRadius = 0.0;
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
    std::vector<CKTChartSurfaceTriangle> m_arTriangles;
    unsigned m_nLayoutGeneration = 0;
    std::vector<CKTRect> m_arLegendKeyRects;
    std::vector<CKTRect> m_arLegendLabelRects;
    std::vector<CString> m_arLegendTexts;
    std::vector<double> m_arLevelLimits;
};
