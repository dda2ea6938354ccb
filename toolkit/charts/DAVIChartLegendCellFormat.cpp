/*
 * Gives a legend cell its default strokes and font, and lets go of the back-end objects its
 * drawing members hold.
 */
#include "toolkit/charts/DAVIChartLegendCellFormat.h"

#include "toolkit/charts/DAVIChartFormatLabel.h"

namespace {

constexpr float kCellFontSize = 12.0f;

}  // namespace

DAVIChartLegendCellFormat::DAVIChartLegendCellFormat()
{
    m_keyLineFormat.Reset();
    m_markerLineFormat.Reset();
    m_textFormat.SetFont(g_strDefaultChartFontFamily, kCellFontSize, CKTTextFormat::kDefaultWeight,
                         CKTTextFormat::kNormal, "", 1.0);
}

void DAVIChartLegendCellFormat::ReleaseResources()
{
    // The members are listed by hand, so a new brush, stroke or text format needs its own line
    // here. A stroke format has no release method; its style and brush are released separately.
    m_brCellFill.ReleaseBackEnd();
    m_brKeyFill.ReleaseBackEnd();
    m_keyLineFormat.m_strokeStyle.ReleaseBackEnd();
    m_keyLineFormat.m_brLineColor.ReleaseBackEnd();
    m_brMarkerFill.ReleaseBackEnd();
    m_markerLineFormat.m_strokeStyle.ReleaseBackEnd();
    m_markerLineFormat.m_brLineColor.ReleaseBackEnd();
    m_brTextColor.ReleaseBackEnd();
    m_textFormat.ReleaseBackEnd();
}
