// The records of an axis' scale breaks: a manual break (a stretch of values
// cut out of the axis), a scale part (a stretch shown with its own units and
// its own share of the axis length) and the options of automatic breaks.
#pragma once

#include "toolkit/charts/DAVIChartFormatArea.h"

struct CKTChartAxisScaleBreak {
    double m_dblStartValue = 0.0;
    double m_dblEndValue = 0.0;
    double m_dblPositionPercent = 60.0;  // along the axis
    int m_nGap = 8;                      // pixels between the parts on both sides
    int m_nStyle = 2;
    DAVIChartFormatArea m_format;  // outline width -1: the axis' break format gives it

    CKTChartAxisScaleBreak();
    CKTChartAxisScaleBreak(double startValue, double endValue, double positionPercent);
    CKTChartAxisScaleBreak(const CKTChartAxisScaleBreak& other);
    CKTChartAxisScaleBreak& operator=(const CKTChartAxisScaleBreak& other);
};

struct CKTChartAxisScalePart {
    static constexpr double kUnset = 1.7976931348623157e308;

    BOOL m_bActive = 0;  // in the displayed range
    double m_dblMinValue = 0.0;
    double m_dblMaxValue = 0.0;
    double m_dblStartPercent = 0.0;
    double m_dblEndPercent = 100.0;
    int m_nGap = 8;  // of the break that follows
    int m_nStyle = 2;
    DAVIChartFormatArea m_format;
    double m_dblMinDisplayedValue = kUnset;
    double m_dblMaxDisplayedValue = kUnset;
    double m_dblMajorUnit = 0.0;
    double m_dblMinorUnit = 0.0;
    double m_dblScreenStart = 0.0;
    double m_dblScreenEnd = 0.0;
    int m_nValueCount = 1;
    CKTSize m_szLabelSize{16.0, 16.0};

    CKTChartAxisScalePart() = default;
    CKTChartAxisScalePart(double minimum, double maximum);
    CKTChartAxisScalePart(const CKTChartAxisScalePart& other);
    CKTChartAxisScalePart& operator=(const CKTChartAxisScalePart& other);

    // The displayed range, or the part's own where unset.
    double GetLow() const { return m_dblMinDisplayedValue != kUnset ? m_dblMinDisplayedValue : m_dblMinValue; }
    double GetHigh() const { return m_dblMaxDisplayedValue != kUnset ? m_dblMaxDisplayedValue : m_dblMaxValue; }
};

struct CKTChartAxisScaleBreakOptions {
    static constexpr double kMinFirstPartPercent = 5.0;
    static constexpr double kMaxFirstPartPercent = 95.0;

    BOOL m_bIncludeZero = 1;
    BOOL m_bAutomatic = 1;
    int m_nMaxBreaks = 2;
    BOOL m_bMergeFromTail = 1;
    int m_nGap = 8;
    double m_dblThresholdPercent = 25.0;  // a gap wider than this share of the range is a break
    int m_nStyle = 2;
    DAVIChartFormatArea m_format;

    // The first (lowest) automatic part's share of the axis, 5 to 95 percent;
    // a value that is not a number is refused.
    BOOL SetFirstPartPercent(double percent);
    double GetFirstPartPercent() const { return m_dblFirstPartPercent; }

private:
    double m_dblFirstPartPercent = 70.0;
};
