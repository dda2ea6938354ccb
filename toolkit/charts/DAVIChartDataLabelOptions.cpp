/*
 * Resets and copies the options that place and word a data label. Neither method is a plain copy.
 * Reset goes back to the declared defaults but carries three fields across, and CopyFrom treats
 * two source values as "not set".
 */
#include "toolkit/charts/DAVIChartDataLabelOptions.h"

void DAVIChartDataLabelOptions::Reset()
{
    // The three kept fields must be read before the whole-object assignment below, which
    // overwrites them with defaults.
    const DAVIChartDataLabelOptions defaults;
    const CString format = m_strFormat;
    const BOOL noClipping = m_bNoClipping;
    const CKTSize ratio = m_szScaleRatio;
    *this = defaults;
    m_strFormat = format;
    m_bNoClipping = noClipping;
    m_szScaleRatio = ratio;
}

void DAVIChartDataLabelOptions::CopyFrom(const DAVIChartDataLabelOptions& source)
{
    if (&source == this) return;
    m_bShowDataLabel = source.m_bShowDataLabel;
    // Zero content means "not set": a source with 0 leaves a target of 3 at 3, so this method
    // cannot clear the flags.
    if (source.m_dwLabelContent != 0) m_dwLabelContent = source.m_dwLabelContent;
    if (source.m_dblAngle != kAngleNotSet) m_dblAngle = source.m_dblAngle;
    m_labelPosition = source.m_labelPosition;
    m_dblDistance = source.m_dblDistance;
    m_bShowLegendKey = source.m_bShowLegendKey;
    m_nLegendKeySpacing = source.m_nLegendKeySpacing;
    m_bDrawLeaderLine = source.m_bDrawLeaderLine;
    m_bLeaderLineToCenter = source.m_bLeaderLineToCenter;
    m_bDrawLabelArea = source.m_bDrawLabelArea;
    m_bAutoWrap = source.m_bAutoWrap;
    m_dblMaxAspectRatio = source.m_dblMaxAspectRatio;
    m_dblWrapFactor = source.m_dblWrapFactor;
    m_strSeparator = source.m_strSeparator;
    m_strFormat = source.m_strFormat;
    m_bNoClipping = source.m_bNoClipping;
    m_szScaleRatio = source.m_szScaleRatio;
}
