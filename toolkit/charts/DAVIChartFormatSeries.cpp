/*
 * Bundles the marker, series area, legend label and data label formats of one series or data
 * point, and forwards resets, copies and scale changes to them. The wording options are a plain
 * struct without methods, so their fields are handled here one by one.
 */
#include "toolkit/charts/DAVIChartFormatSeries.h"

DAVIChartFormatSeries::DAVIChartFormatSeries()
{
    Reset();
}

DAVIChartFormatSeries::DAVIChartFormatSeries(const DAVIChartFormatSeries& other)
{
    CopyFrom(other);
}

void DAVIChartFormatSeries::Reset()
{
    // The marker has no Reset of its own, so this is the area's: shape, shape parameter and size
    // keep their values.
    m_markerFormat.Reset();
    m_markerFormat.m_brFillColor = CKTBrush();
    m_markerFormat.m_outlineFormat.Reset();
    m_seriesArea.Reset();
    m_dataLabelFormat.Reset();
    // Only content and separator go back to defaults; the name's format string and scale are kept.
    m_labelOptions.m_dwContent = 0;
    m_labelOptions.m_strSeparator = ", ";
    m_legendLabelFormat.Reset();
    m_dblLineWidth3D = 1.0;
    m_dblLineParam = -1.0;
    m_nShowLine = -1;
    m_dwLegendContent = 1;
    m_dblOpacity = -1.0;
    m_legendKeyKind = 1;
}

void DAVIChartFormatSeries::CopyFrom(const DAVIChartFormatSeries& source)
{
    if (&source == this) return;
    m_markerFormat.CopyFrom(source.m_markerFormat);
    m_seriesArea.CopyFrom(source.m_seriesArea);
    m_shadow = source.m_shadow;
    m_legendLabelFormat.CopyFrom(source.m_legendLabelFormat);
    m_dataLabelFormat.CopyFrom(source.m_dataLabelFormat);
    // Zero content counts as "not set" and leaves the target's flags, as in the data label
    // options, while the separator and format are copied even when empty.
    if (source.m_labelOptions.m_dwContent != 0) m_labelOptions.m_dwContent = source.m_labelOptions.m_dwContent;
    m_labelOptions.m_strSeparator = source.m_labelOptions.m_strSeparator;
    m_labelOptions.m_strFormat = source.m_labelOptions.m_strFormat;
    m_labelOptions.m_szScaleRatio = source.m_labelOptions.m_szScaleRatio;
    m_nShowLine = source.m_nShowLine;
    m_dwLegendContent = source.m_dwLegendContent;
    m_dblOpacity = source.m_dblOpacity;
    m_legendKeyKind = source.m_legendKeyKind;
    m_dblLineWidth3D = source.m_dblLineWidth3D;
    m_dblLineParam = source.m_dblLineParam;
}

void DAVIChartFormatSeries::SetScaleRatio(const CKTSize& ratio)
{
    m_markerFormat.SetScaleRatio(ratio);
    m_seriesArea.SetScaleRatio(ratio);
    m_legendLabelFormat.SetScaleRatio(ratio);
    m_dataLabelFormat.SetScaleRatio(ratio);
    m_labelOptions.m_szScaleRatio = ratio;
}
