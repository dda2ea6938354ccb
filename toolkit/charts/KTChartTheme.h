// A chart's colour theme: the element brushes, five base series colour
// sets and the series sets generated from them, all derived from a theme
// type (0-38) by fixed rules. An unknown type acts as type 0.
#pragma once

#include "toolkit/charts/DAVISeriesColors.h"
#include "toolkit/charts/KTChartSeriesColorsCache.h"
#include "toolkit/charts/KTChartThemeColors.h"

enum DAVIChartThemeType {
    DAVIChartThemeDefault = 0,
    DAVIChartThemeLastType = 38,
};

class CKTChartTheme {
public:
    static constexpr int kThemeTypeCount = 39;
    static constexpr int kFirstFlatType = 22;

    explicit CKTChartTheme(int type = DAVIChartThemeDefault);
    CKTChartTheme(const CKTChartTheme&) = delete;
    CKTChartTheme& operator=(const CKTChartTheme&) = delete;

    void SetTheme(int type);
    // The element brushes from five base colours (empty: derived), a value and
    // the dark flag; a theme that follows the look takes all of them, and two
    // gradient colours, from the look's colour record instead.
    void SetThemeColors(const CKTColor& background, const CKTColor& line, const CKTColor& text,
                        const CKTColor& selection, const CKTColor& plot, double value, BOOL dark);
    // Points the null or empty brushes of a twelve-pointer record at the
    // theme's set for a series colour index.
    void GetSeriesColors(const CKTBrush* brushes[DAVISeriesColors::kBrushCount], int colorIndex, int gradientType);
    void SetOpacity(double opacity);

    int GetThemeType() const { return m_nThemeType; }
    double GetOpacity() const { return m_dblOpacity; }
    BOOL IsFlatColors() const { return m_bFlatColors; }
    const CKTChartSeriesColorsCache& GetSeriesColorsCache() const { return m_seriesColorsCache; }

    CKTChartThemeColors m_colors;
    double m_dblSeriesColorStep = 0.15;
    DAVISeriesColors m_seriesColors[CKTChartSeriesColorsCache::kBaseSetCount];
    BOOL m_bVisualManagerColors = 0;

private:
    void FillBaseSeriesSets(int type);
    void ApplyThemeColors(const CKTColor& background, const CKTColor& line, const CKTColor& text,
                          const CKTColor& selection, const CKTColor& plot, double value, BOOL dark,
                          const CKTColor& gradient1, const CKTColor& gradient2);

    int m_nThemeType = DAVIChartThemeDefault;
    CKTChartSeriesColorsCache m_seriesColorsCache;
    double m_dblOpacity = 1.0;
    BOOL m_bFlatColors = 0;
};
