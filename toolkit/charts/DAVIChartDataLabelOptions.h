// How a data label is placed and worded.
#pragma once

#include <afx.h>

#include "toolkit/core/KTGeometryTypes.h"

struct DAVIChartDataLabelOptions {
    static constexpr double kAngleNotSet = -1.0;

    BOOL m_bShowDataLabel = 0;
    int m_dwLabelContent = 0;       // which parts the text shows (read by the series)
    double m_dblAngle = 45.0;       // degrees from the point to the label
    int m_labelPosition = 0;
    double m_dblDistance = 15.0;    // before scaling
    BOOL m_bShowLegendKey = 0;
    int m_nLegendKeySpacing = 3;    // times the larger scale
    BOOL m_bDrawLeaderLine = 1;
    BOOL m_bLeaderLineToCenter = 0;
    BOOL m_bDrawLabelArea = 1;
    BOOL m_bAutoWrap = 0;
    double m_dblMaxAspectRatio = 6.0;
    double m_dblWrapFactor = 1.2;
    CString m_strSeparator = ", ";
    CString m_strFormat;
    BOOL m_bNoClipping = 0;  // read only in the chart's default options
    CKTSize m_szScaleRatio{1.0, 1.0};

    // Placement and wording to the defaults; the format, the clipping
    // switch and the scale stay.
    void Reset();
    // Member-wise, except that an unset angle and empty content flags of
    // the source leave the target's.
    void CopyFrom(const DAVIChartDataLabelOptions& source);
};
