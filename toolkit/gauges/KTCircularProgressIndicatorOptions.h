// The options of the circular progress indicator, compared and copied
// field by field: marquee mode, the bar width and drawing style, fading,
// direction, the value text's format and label, and the ring's angles.
#pragma once

#include <limits>

#include "platform/mfc/CString.h"

struct CKTCircularProgressIndicatorOptions {
    enum Shape { kArc = 0, kDots = 1, kLines = 2, kSegments = 3, kGradientRing = 4, kAnimatedDots = 5 };

    BOOL m_bMarqueeStyle = FALSE;
    // 0 automatic; below 1 a share of a quarter of the smaller side; else absolute.
    double m_dblProgressWidth = 0.0;
    int m_nShape = kArc;
    BOOL m_bFadeColor = TRUE;
    BOOL m_bFadeSize = FALSE;
    BOOL m_bClockwise = TRUE;
    CString m_strValueFormat = "%1.0f%%";
    CString m_strLabel;
    double m_dblLabelSizeRatio = 0.5;
    BOOL m_bLabelOnBaseline = TRUE;
    // Degrees; beyond a full turn (the default) the ring starts at the top.
    double m_dblStartAngle = std::numeric_limits<double>::max();
    // Degrees; 0, negative or a full turn or more: the full circle.
    double m_dblSweepAngle = 0.0;

    bool operator==(const CKTCircularProgressIndicatorOptions& other) const
    {
        return m_bMarqueeStyle == other.m_bMarqueeStyle && m_dblProgressWidth == other.m_dblProgressWidth &&
               m_nShape == other.m_nShape && m_bFadeColor == other.m_bFadeColor &&
               m_bFadeSize == other.m_bFadeSize && m_bClockwise == other.m_bClockwise &&
               m_strValueFormat == other.m_strValueFormat && m_strLabel == other.m_strLabel &&
               m_dblLabelSizeRatio == other.m_dblLabelSizeRatio && m_bLabelOnBaseline == other.m_bLabelOnBaseline &&
               m_dblStartAngle == other.m_dblStartAngle && m_dblSweepAngle == other.m_dblSweepAngle;
    }
};
