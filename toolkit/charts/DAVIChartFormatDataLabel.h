// The box and text of a series' data labels, with their placement.
#pragma once

#include "toolkit/charts/DAVIChartDataLabelOptions.h"
#include "toolkit/charts/DAVIChartFormatLabel.h"

struct DAVIChartFormatDataLabel : DAVIChartFormatLabel {
    DAVIChartDataLabelOptions m_options;

    DAVIChartFormatDataLabel();
    DAVIChartFormatDataLabel(const DAVIChartFormatDataLabel& other);

    void SetScaleRatio(const CKTSize& ratio) override;
    void Reset();
    void CopyFrom(const DAVIChartFormatDataLabel& source);
};
