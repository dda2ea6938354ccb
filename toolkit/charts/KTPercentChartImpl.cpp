/*
 * Lays out, draws and hit-tests charts made of shares of a whole, leaving the shape of a point to
 * subclasses through DrawDataPoint and HitTestDataPoint. OnCalcScreenPositions goes first: it
 * stores the largest label size in the series, has the series compute its screen points and then
 * places the labels. Drawing and hit testing walk the points in orders supplied by the series, and
 * each of the two can be reversed on its own.
 */
#include "toolkit/charts/KTPercentChartImpl.h"

#include <algorithm>

#include "toolkit/charts/DAVIChartFormatSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"

#include "toolkit/charts/DAVIChartHitInfo.h"
#include "toolkit/charts/KTChartPercentSeries.h"
#include "toolkit/charts/KTLineChartImpl.h"

IMPLEMENT_DYNCREATE(CKTPercentChartImpl, CKTBaseChartImpl)

namespace {

constexpr DWORD kPercentHitDataPoint = 0x200;
constexpr int kPointFill = 0, kPointLine = 1;  // places in the series' colour record

}  // namespace

void CKTPercentChartImpl::OnCalcScreenPositions(CKTGraphicsManager* gm, const CKTRect& rectDiagram,
                                                CKTChartSeries* series)
{
    if (series == nullptr || series->GetChart() == nullptr) return;
    // Must precede RecalcScreenPositions, or the layout would work with the label size left by the
    // previous pass. The labels are placed last, once the points have their new positions.
    if (auto* percent = dynamic_cast<CKTChartPercentSeries*>(series)) MeasureDataLabels(gm, percent);
    series->RecalcScreenPositions(rectDiagram);
    CalcDataLabels(gm, rectDiagram, series);
}

// look receives pointers into colors and into the series' format, not copies, so the caller must
// keep colors alive and unchanged while look is in use. On FALSE, look is left untouched.
BOOL CKTPercentChartImpl::GetPointLook(CKTChartSeries* series, int index, DAVISeriesColors& colors,
                                       CKTChartVisualObject::DataPointLook& look)
{
    const DAVIChartFormatSeries* format = series != nullptr ? series->GetDataPointColors(colors, index) : nullptr;
    if (format == nullptr || colors.Brush(kPointFill).IsEmpty() || colors.Brush(kPointLine).IsEmpty()) return FALSE;
    const DAVIChartStrokeFormat& outline = format->m_seriesArea.m_outlineFormat;
    look.fill = &colors.Brush(kPointFill);
    look.line = &colors.Brush(kPointLine);
    look.width = outline.GetDrawnWidth();
    look.style = &outline.m_strokeStyle;
    return TRUE;
}

void CKTPercentChartImpl::MeasureDataLabels(CKTGraphicsManager* gm, CKTChartPercentSeries* series)
{
    // Cleared before the early return, so that a missing graphics manager or thumbnail mode leaves
    // a zero size and not an old one.
    series->m_szMaxDataLabel = CKTSize();
    CKTChartVisualObject* chart = series->GetChart();
    if (gm == nullptr || chart == nullptr || chart->m_bThumbnailMode) return;
    for (int i = 0; i < series->GetDataPointCount(); ++i) {
        if (!series->IsPointShown(i)) continue;
        const DAVIChartDataLabelOptions& options = series->GetEffectiveFormat(i).m_dataLabelFormat.m_options;
        if (!options.m_bShowDataLabel) continue;
        CString text;
        if (!series->GetCustomDataLabelText(i, text)) series->GetDataLabelText(i, options.m_dwLabelContent, text);
        CKTSize size;
        // The chart is asked for the size first; the text is measured here only if the chart
        // declines.
        if (!chart->OnGetDataLabelSize(gm, series, i, text, size)) size = GetDataLabelSize(gm, text, series, i);
        // Width and height are maximised separately: labels of 40 x 12 and 30 x 20 give 40 x 20, a
        // size that no single label need have.
        series->m_szMaxDataLabel.cx = std::max(series->m_szMaxDataLabel.cx, size.cx);
        series->m_szMaxDataLabel.cy = std::max(series->m_szMaxDataLabel.cy, size.cy);
    }
}

std::vector<int> CKTPercentChartImpl::GetDrawingOrder(const CKTChartPercentSeries* series) const
{
    // Two reversals cancel out, so TRUE is passed only when the flags differ. They are compared
    // directly, so both must hold 0 or 1.
    return series->GetVisitOrder(series->m_bReverseOrder != m_bReverseDrawing);
}

std::vector<int> CKTPercentChartImpl::GetHitTestOrder(const CKTChartPercentSeries* series) const
{
    return series->GetVisitOrder(series->m_bReverseOrder != m_bReverseHitTest);
}

void CKTPercentChartImpl::OnDrawDiagram(CKTGraphicsManager* gm, const CKTRect&, CKTChartSeries* series, BOOL)
{
    const auto* percent = dynamic_cast<const CKTChartPercentSeries*>(series);
    if (percent == nullptr || gm == nullptr) return;
    for (int i : GetDrawingOrder(percent)) DrawDataPoint(gm, series, i);
}

BOOL CKTPercentChartImpl::HitTestDataPoint(const CKTPoint& point, const CKTChartSeries* series, int index) const
{
    if (series == nullptr || series->GetScreenPointCount(index) == 0) return FALSE;
    CKTRect r = series->GetDataPointRect(index);
    if (r.IsNull()) return FALSE;
    // Puts swapped sides in order; without this the comparisons below could never succeed for an
    // inverted rectangle.
    r.Normalize();
    return point.x >= r.left && point.x <= r.right && point.y >= r.top && point.y <= r.bottom;
}

BOOL CKTPercentChartImpl::HitTest(const CKTChartSeries* series, const CKTPoint& point, DAVIChartHitInfo* hit,
                                  DWORD kind) const
{
    const auto* percent = dynamic_cast<const CKTChartPercentSeries*>(series);
    if (percent == nullptr || hit == nullptr || kind != kPercentHitDataPoint || series->GetChart() == nullptr) return FALSE;
    for (int i : GetHitTestOrder(percent)) {
        // The test is virtual, so a subclass can replace the rectangle with the true outline of
        // its points and still use this loop.
        if (HitTestDataPoint(point, series, i)) return CKTLineChartImpl::ReportHit(hit, kPercentHitDataPoint, i, point);
    }
    return FALSE;
}
