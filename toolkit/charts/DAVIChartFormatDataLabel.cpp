/*
 * Extends the label box with data label placement options and keeps the two in step. Each method
 * runs the base version first, then applies the data label's own values on top.
 */
#include "toolkit/charts/DAVIChartFormatDataLabel.h"

namespace {

constexpr double kPaddingX = 3.0;
constexpr double kPaddingY = 1.0;

}  // namespace

DAVIChartFormatDataLabel::DAVIChartFormatDataLabel()
{
    Reset();
}

DAVIChartFormatDataLabel::DAVIChartFormatDataLabel(const DAVIChartFormatDataLabel& other)
    : DAVIChartFormatLabel(other)
{
    // The target options are freshly built here, so an unset source angle leaves the default 45.
    m_options.CopyFrom(other.m_options);
}

void DAVIChartFormatDataLabel::Reset()
{
    DAVIChartFormatLabel::Reset();
    m_options.Reset();
    // Must follow the base Reset, which sets the padding to 3 by 3.
    m_szContentPadding = CKTSize(kPaddingX, kPaddingY);
    m_brFillColor = CKTBrush();
    m_outlineFormat.Reset();
    // Set by hand because the outline's Reset leaves the width alone.
    m_outlineFormat.m_dblWidth = 1.0;
}

void DAVIChartFormatDataLabel::CopyFrom(const DAVIChartFormatDataLabel& source)
{
    DAVIChartFormatLabel::CopyFrom(source);
    m_options.CopyFrom(source.m_options);
}

void DAVIChartFormatDataLabel::SetScaleRatio(const CKTSize& ratio)
{
    DAVIChartFormatLabel::SetScaleRatio(ratio);
    m_options.m_szScaleRatio = ratio;
}
