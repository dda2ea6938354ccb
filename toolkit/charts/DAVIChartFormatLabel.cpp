/*
 * Adds text to the boxed area: a font, a text brush and a width limit. Reset, CopyFrom and
 * SetScaleRatio each run the area's version first, then treat the text.
 */
#include "toolkit/charts/DAVIChartFormatLabel.h"

// The extern declaration in the header gives this constant external linkage; without it, a
// namespace-level const would be local to this file.
const char* const g_strDefaultChartFontFamily = "Calibri";

namespace {

constexpr float kFontSize = 12.0f;
constexpr float kSmallFontSize = 8.0f;
constexpr int kRegularWeight = 400;
constexpr int kNormalStyle = 0;

}  // namespace

DAVIChartFormatLabel::DAVIChartFormatLabel()
{
    Reset();
}

DAVIChartFormatLabel::DAVIChartFormatLabel(const DAVIChartFormatLabel& other) : DAVIChartFormatArea(other)
{
    CopyFrom(other);
}

void DAVIChartFormatLabel::Reset()
{
    DAVIChartFormatArea::Reset();
    m_brTextColor = CKTBrush();
    m_brFillColor = CKTBrush();
    // m_bSmallFont is read here but not reset, so a label switched to the small font comes back at
    // size 8, not 12.
    m_textFormat.SetFont(g_strDefaultChartFontFamily, m_bSmallFont ? kSmallFontSize : kFontSize, kRegularWeight,
                         kNormalStyle, "", 1.0);
    m_textFormat.SetTextAlignment(CKTTextFormat::kCentreText);
    m_textFormat.SetParagraphAlignment(CKTTextFormat::kCentreParagraph);
}

void DAVIChartFormatLabel::CopyFrom(const DAVIChartFormatLabel& source)
{
    if (&source == this) return;
    DAVIChartFormatArea::CopyFrom(source);
    m_textFormat.CopyFrom(source.m_textFormat);
    m_brTextColor.CopyFrom(source.m_brTextColor);
    m_bSmallFont = source.m_bSmallFont;
    m_fSavedFontSize = source.m_fSavedFontSize;
    m_dblMaxTextWidth = source.m_dblMaxTextWidth;
}

void DAVIChartFormatLabel::SetScaleRatio(const CKTSize& ratio)
{
    DAVIChartFormatArea::SetScaleRatio(ratio);
    // Text follows the vertical factor alone: a ratio of 1.5 by 2 scales the font by 2.
    m_textFormat.ApplyScale(ratio.cy, TRUE);
}
