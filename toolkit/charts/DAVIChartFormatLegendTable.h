// The look of a stand-alone chart legend: the object's and the table's
// fills, the frame and grid lines, the title, the show flags and the
// padding around the table.
#pragma once

#include "toolkit/charts/DAVIChartFormatLabel.h"
#include "toolkit/charts/DAVIChartStrokeFormat.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGeometryTypes.h"

struct DAVIChartFormatLegendTable {
    CKTBrush m_brFillColor;       // the whole object rectangle
    CKTBrush m_brTableFillColor;  // the table rectangle
    DAVIChartStrokeFormat m_outlineFormat;  // frame, title line and grid lines
    int m_nReserved = 0;
    CKTBrush m_brReservedColor;  // never drawn
    DAVIChartFormatLabel m_titleFormat;
    BOOL m_bShowTitle = 0;
    BOOL m_bShowOutline = 1;
    BOOL m_bShowHorizontalLines = 1;
    BOOL m_bShowVerticalLines = 1;
    BOOL m_bShowTitleSeparator = 1;
    BOOL m_bEqualRowHeights = 0;
    BOOL m_bShowChartName = 0;
    BOOL m_bStretchToTitle = 1;
    CKTSize m_szContentPadding{10.0, 10.0};
    CKTSize m_szScaleRatio{1.0, 1.0};

    DAVIChartFormatLegendTable();
    virtual ~DAVIChartFormatLegendTable() = default;
    DAVIChartFormatLegendTable(const DAVIChartFormatLegendTable&) = delete;
    DAVIChartFormatLegendTable& operator=(const DAVIChartFormatLegendTable&) = delete;

    virtual void SetScaleRatio(const CKTSize& ratio);
    // The outline's width times the larger of its scale factors.
    double GetOutlineWidth() const;
};
