/*
 * Creates and copies the records of scale breaks and scale parts, and limits the first part's
 * share of the axis. Both constructors of a break that take no other break start with an outline
 * width of -1, so the width is left to the axis until one is set. Copies carry the format along
 * with the plain values, and assignment copies it with CopyFrom after a check for self-assignment.
 */
#include "toolkit/charts/KTChartAxisScaleBreak.h"

#include <algorithm>
#include <cmath>

CKTChartAxisScaleBreak::CKTChartAxisScaleBreak()
{
    m_format.m_outlineFormat.m_dblWidth = -1.0;
}

CKTChartAxisScaleBreak::CKTChartAxisScaleBreak(double startValue, double endValue, double positionPercent)
    : m_dblStartValue(startValue), m_dblEndValue(endValue), m_dblPositionPercent(positionPercent)
{
    m_format.m_outlineFormat.m_dblWidth = -1.0;
}

// Lists the fields separately from the assignment operator, so a new field has to be added to
// both.
CKTChartAxisScaleBreak::CKTChartAxisScaleBreak(const CKTChartAxisScaleBreak& other)
    : m_dblStartValue(other.m_dblStartValue), m_dblEndValue(other.m_dblEndValue),
      m_dblPositionPercent(other.m_dblPositionPercent), m_nGap(other.m_nGap), m_nStyle(other.m_nStyle),
      m_format(other.m_format)
{
}

CKTChartAxisScaleBreak& CKTChartAxisScaleBreak::operator=(const CKTChartAxisScaleBreak& other)
{
    if (this == &other) return *this;
    m_dblStartValue = other.m_dblStartValue;
    m_dblEndValue = other.m_dblEndValue;
    m_dblPositionPercent = other.m_dblPositionPercent;
    m_nGap = other.m_nGap;
    m_nStyle = other.m_nStyle;
    m_format.CopyFrom(other.m_format);
    return *this;
}

CKTChartAxisScalePart::CKTChartAxisScalePart(double minimum, double maximum)
    : m_dblMinValue(minimum), m_dblMaxValue(maximum)
{
}

CKTChartAxisScalePart::CKTChartAxisScalePart(const CKTChartAxisScalePart& other) : m_format(other.m_format)
{
    *this = other;
}

CKTChartAxisScalePart& CKTChartAxisScalePart::operator=(const CKTChartAxisScalePart& other)
{
    if (this == &other) return *this;
    m_bActive = other.m_bActive;
    m_dblMinValue = other.m_dblMinValue;
    m_dblMaxValue = other.m_dblMaxValue;
    m_dblStartPercent = other.m_dblStartPercent;
    m_dblEndPercent = other.m_dblEndPercent;
    m_nGap = other.m_nGap;
    m_nStyle = other.m_nStyle;
    m_format.CopyFrom(other.m_format);
    m_dblMinDisplayedValue = other.m_dblMinDisplayedValue;
    m_dblMaxDisplayedValue = other.m_dblMaxDisplayedValue;
    m_dblMajorUnit = other.m_dblMajorUnit;
    m_dblMinorUnit = other.m_dblMinorUnit;
    m_dblScreenStart = other.m_dblScreenStart;
    m_dblScreenEnd = other.m_dblScreenEnd;
    m_nValueCount = other.m_nValueCount;
    m_szLabelSize = other.m_szLabelSize;
    return *this;
}

BOOL CKTChartAxisScaleBreakOptions::SetFirstPartPercent(double percent)
{
    // Tested first because clamping lets a value that is not a number through. Other values are
    // pulled into the limits, so 2 becomes 5 and 98 becomes 95.
    if (std::isnan(percent)) return FALSE;
    m_dblFirstPartPercent = std::clamp(percent, kMinFirstPartPercent, kMaxFirstPartPercent);
    return TRUE;
}
