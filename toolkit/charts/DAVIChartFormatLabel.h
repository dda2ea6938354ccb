// A text box of a chart element: an area with a text format and a text
// brush (empty: the theme's text colour).
#pragma once

#include "toolkit/charts/DAVIChartFormatArea.h"
#include "toolkit/core/KTTextFormat.h"

// The font family of every chart text until a program sets another.
extern const char* const g_strDefaultChartFontFamily;

struct DAVIChartFormatLabel : DAVIChartFormatArea {
    CKTTextFormat m_textFormat;
    CKTBrush m_brTextColor;
    BOOL m_bSmallFont = 0;        // reset font size 8 instead of 12
    float m_fSavedFontSize = 0;   // kept while the small font is in force
    double m_dblMaxTextWidth = 0.0;  // 0: no limit; with word wrap, times the larger scale

    DAVIChartFormatLabel();
    DAVIChartFormatLabel(const DAVIChartFormatLabel& other);

    void SetScaleRatio(const CKTSize& ratio) override;
    void Reset();
    void CopyFrom(const DAVIChartFormatLabel& source);
};
