/*
 * Draws a stock series as high-low bars with ticks or as candles, and passes the line kinds on to
 * the line renderer. Layout and painting both get their geometry from GetStockItem: layout stores
 * its rectangle for the data point, and painting computes the item again and hands it to DrawItem.
 * The series legend key runs through the same DrawItem with an artificial item from GetKeyItem,
 * while legend cells draw that item themselves in the cell's format. Hit tests work on the stored
 * rectangles, so layout has to come before them.
 */
#include "toolkit/charts/KTStockChartImpl.h"

#include <algorithm>
#include <cmath>

#include "toolkit/charts/DAVIChartLegendCellFormat.h"
#include "toolkit/charts/DAVIChartHitInfo.h"
#include "toolkit/charts/KTBarChartImpl.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartStockSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGraphicsManager.h"

IMPLEMENT_DYNCREATE(CKTStockChartImpl, CKTLineChartImpl)

namespace {

constexpr DWORD kStockHitDataPoint = 0x200;
constexpr int kStockAreaKind = 0;
constexpr double kStockLegendKeySize = 20.0;
constexpr double kStockHitTolerance = 3.0;

// Sorts the edges, because an axis may run either way and open may lie on either side of close: x
// values 30 and 10 give left 10 and right 30.
CKTRect Ordered(double x1, double x2, double y1, double y2)
{
    return CKTRect(std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2));
}

// Antialiasing off while bars are drawn, as it was afterwards.
class AntialiasOff {
public:
    // The current setting is read in the initialiser list, before the body switches it off.
    explicit AntialiasOff(CKTGraphicsManager* gm) : m_gm(gm), m_saved(gm->IsAntialiasingEnabled())
    {
        m_gm->EnableAntialiasing(FALSE);
    }
    // Puts back the saved value rather than TRUE, so a manager that came in with antialiasing off
    // keeps it off. Being a destructor, it also runs on early returns.
    ~AntialiasOff() { m_gm->EnableAntialiasing(m_saved); }
    // A copy would restore the setting a second time, at the end of its own scope.
    AntialiasOff(const AntialiasOff&) = delete;
    AntialiasOff& operator=(const AntialiasOff&) = delete;

private:
    CKTGraphicsManager* m_gm;
    BOOL m_saved;
};

// Returns a reference to one of its arguments, so both must outlive the result. With an empty own
// brush and no fallback the empty brush itself comes back.
const CKTBrush& Either(const CKTBrush& own, const CKTBrush* fallback)
{
    return own.IsEmpty() && fallback != nullptr ? *fallback : own;
}

}  // namespace

// On FALSE the item may be partly filled, since points are written one price at a time; use it
// only after TRUE.
BOOL CKTStockChartImpl::GetStockItem(const CKTChartStockSeries* series, int index, Item& item)
{
    if (series == nullptr || series->GetAxis(0) == nullptr) return FALSE;
    // The series itself carries the open price and its components 0, 1 and 2 are high, low and
    // close. The order has to match the points array below.
    const CKTChartSeries* prices[4] = {series, series->GetStockComponent(0), series->GetStockComponent(1),
                                       series->GetStockComponent(2)};
    CKTPoint* points[4] = {&item.open, &item.high, &item.low, &item.close};
    for (int k = 0; k < 4; ++k) {
        if (prices[k] == nullptr || prices[k]->IsDataPointEmpty(index)) return FALSE;
        *points[k] = prices[k]->GetScreenPoint(index, 0);
    }
    const CKTChartValue open = series->GetDisplayValue(index, CHART_VALUE_Y);
    const CKTChartValue close = prices[3]->GetDisplayValue(index, CHART_VALUE_Y);
    // Compares values, not screen points, so a reversed axis does not turn rising into falling.
    item.up = !open.isEmpty && !close.isEmpty && close.value > open.value;  // equal is down
    const double a = series->GetHalfWidth();
    const BOOL vertical = series->GetAxis(0)->IsVertical();
    // Moving open onto close puts both ticks at the close level, so drawing needs no separate case
    // for this kind. It comes after item.up is set, which therefore still compares with the real
    // open.
    if (series->m_nKind == CKTBaseChartStockSeries::kBarsHLC) item.open = item.close;
    const CKTPoint& p0 = item.open;
    const CKTPoint& p3 = item.close;
    if (series->m_nKind == CKTBaseChartStockSeries::kCandles) {
        // The body runs from open to close along the price axis and the half width to each side
        // across it. With a horizontal axis 0, open at (50, 80), close at (50, 40) and a = 6 give
        // left 44, right 56, top 40, bottom 80.
        item.body = vertical ? Ordered(p0.x, p3.x, p0.y - a, p0.y + a) : Ordered(p0.x - a, p0.x + a, p0.y, p3.y);
        // Reaches from high to low, so the thin line beyond the body can be hit as well.
        item.rect = vertical ? Ordered(item.high.x, item.low.x, item.body.top, item.body.bottom)
                             : Ordered(item.body.left, item.body.right, item.high.y, item.low.y);
        return TRUE;
    }
    // The open tick goes towards smaller coordinates and the close tick towards larger ones, in x
    // or, when axis 0 is vertical, in y.
    item.leftEnd = vertical ? CKTPoint(p0.x, p0.y - a) : CKTPoint(p0.x - a, p0.y);
    item.rightEnd = vertical ? CKTPoint(p3.x, p3.y + a) : CKTPoint(p3.x + a, p3.y);
    item.rect = vertical ? Ordered(item.high.x, item.low.x, item.leftEnd.y, item.rightEnd.y)
                         : Ordered(item.leftEnd.x, item.rightEnd.x, item.high.y, item.low.y);
    return TRUE;
}

void CKTStockChartImpl::OnCalcScreenPositions(CKTGraphicsManager*, const CKTRect& rectDiagram,
                                              CKTChartSeries* series)
{
    auto* stock = dynamic_cast<CKTChartStockSeries*>(series);
    if (stock == nullptr || stock->GetChart() == nullptr) return;
    // GetStockItem reads screen points, so they are recalculated before the loop.
    stock->RecalcScreenPositions(rectDiagram);
    if (stock->IsLineKind()) return;
    // The bars' rectangles are known as soon as the layout is.
    for (int i = stock->GetFirstVisibleIndex(); i <= stock->GetLastVisibleIndex(); ++i) {
        Item item;
        // An index without a complete item gets an empty rectangle, which replaces the one from an
        // earlier layout.
        stock->SetDataPointRect(i, GetStockItem(stock, i, item) ? item.rect : CKTRect());
    }
}

// A rising item uses the data point's own look. A falling one takes each brush from the series'
// down format if that is set and from the look otherwise, but its width comes from the down format
// in either case.
void CKTStockChartImpl::DrawItem(CKTGraphicsManager* gm, CKTChartStockSeries* series, int index, const Item& item)
{
    CKTChartVisualObject* chart = series->GetChart();
    CKTChartVisualObject::DataPointLook look;
    if (!chart->GetDataPointLook(series, index, kStockAreaKind, look)) return;
    if (series->m_nKind == CKTBaseChartStockSeries::kCandles) {
        const CKTBrush& fill = item.up ? *look.fill : Either(series->m_downFormat.m_brFillColor, look.fill);
        const CKTBrush& line =
            item.up ? *look.line : Either(series->m_downFormat.m_outlineFormat.m_brLineColor, look.line);
        const double width = item.up ? look.width : series->m_downFormat.m_outlineFormat.GetDrawnWidth();
        // Drawn before the body, so the body's fill covers the stretch of line that passes through
        // it.
        gm->DrawLine(item.high, item.low, line, width);
        // For a body no more than one unit wide only the high-low line is drawn.
        if (!item.body.IsNull() && item.body.Width() > 1.0)
            chart->DrawRectangle(gm, item.body, fill, line, width, look.style);
        return;
    }
    const CKTBrush& line = item.up ? *look.line : Either(series->m_downLineFormat.m_brLineColor, look.line);
    const double width = item.up ? look.width : series->m_downLineFormat.GetDrawnWidth();
    gm->DrawLine(item.high, item.low, line, width);
    gm->DrawLine(item.leftEnd, item.open, line, width);
    gm->DrawLine(item.rightEnd, item.close, line, width);
}

void CKTStockChartImpl::OnDrawDiagram(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series,
                                      BOOL allSeries)
{
    auto* stock = dynamic_cast<CKTChartStockSeries*>(series);
    if (gm == nullptr || stock == nullptr || stock->GetChart() == nullptr) return;
    if (stock->IsLineKind()) {
        // The line renderer is given the chosen price's series, not the stock series itself.
        auto* line = const_cast<CKTChartSeries*>(stock->GetLineSeries());
        if (line != nullptr) CKTLineChartImpl::OnDrawDiagram(gm, rectDiagram, line, allSeries);
        return;
    }
    if (stock->GetAxis(0) == nullptr) return;
    const AntialiasOff crisp(gm);
    for (int i = stock->GetFirstVisibleIndex(); i <= stock->GetLastVisibleIndex(); ++i) {
        Item item;
        if (GetStockItem(stock, i, item)) DrawItem(gm, stock, i, item);
    }
}

CKTSize CKTStockChartImpl::OnCalcLegendKeySize(const CKTChartSeries* series, int pointIndex) const
{
    const auto* stock = dynamic_cast<const CKTChartStockSeries*>(series);
    if (stock != nullptr && stock->IsLineKind()) return CKTLineChartImpl::OnCalcLegendKeySize(series, pointIndex);
    // Without a chart there is no scale ratio to apply, so the key keeps its plain 20 by 20 size.
    if (series == nullptr || series->GetChart() == nullptr) return CKTSize(kStockLegendKeySize, kStockLegendKeySize);
    const CKTSize& scale = series->GetChart()->GetScaleRatio();
    return CKTSize(kStockLegendKeySize * scale.cx, kStockLegendKeySize * scale.cy);
}

void CKTStockChartImpl::OnDrawLegendKey(CKTGraphicsManager* gm, const CKTRect& rectKey, const CKTChartSeries* series,
                                        int pointIndex)
{
    auto* stock = dynamic_cast<CKTChartStockSeries*>(const_cast<CKTChartSeries*>(series));
    if (gm == nullptr || stock == nullptr || stock->GetChart() == nullptr) return;
    if (stock->IsLineKind()) {
        CKTLineChartImpl::OnDrawLegendKey(gm, rectKey, series, pointIndex);
        return;
    }
    const AntialiasOff crisp(gm);
    DrawItem(gm, stock, pointIndex, GetKeyItem(rectKey, stock->m_nKind == CKTBaseChartStockSeries::kBarsHLC));
}

// A 20 by 20 key at the origin gives q = e = 5: the line runs from (10, 0) to (10, 20), open is at
// y 5, close at y 15 and the body spans 5 to 15 both ways. With closeOnly both ticks sit at y 15.
// The rect member stays unset, as drawing does not read it.
CKTStockChartImpl::Item CKTStockChartImpl::GetKeyItem(const CKTRect& rectKey, BOOL closeOnly)
{
    const double cx = rectKey.CenterPoint().x, q = rectKey.Height() / 4.0, e = rectKey.Width() / 4.0;
    Item item;
    item.up = TRUE;
    item.high = CKTPoint(cx, rectKey.top);
    item.low = CKTPoint(cx, rectKey.bottom);
    item.open = CKTPoint(cx, rectKey.top + q);
    item.close = CKTPoint(cx, rectKey.bottom - q);
    if (closeOnly) item.open = item.close;
    item.leftEnd = CKTPoint(cx - e, item.open.y);
    item.rightEnd = CKTPoint(cx + e, item.close.y);
    item.body = CKTRect(cx - e, cx + e, item.open.y, item.close.y);
    return item;
}

// The scale comes from the cell format here, not from the chart as in OnCalcLegendKeySize.
CKTSize CKTStockChartImpl::GetLegendCellKeySize(const DAVIChartLegendCellFormat& format,
                                                const CKTChartSeries* series) const
{
    const auto* stock = dynamic_cast<const CKTChartStockSeries*>(series);
    if (stock != nullptr && stock->IsLineKind()) return CKTLineChartImpl::GetLegendCellKeySize(format, series);
    return CKTSize(kStockLegendKeySize * format.m_szScaleRatio.cx, kStockLegendKeySize * format.m_szScaleRatio.cy);
}

void CKTStockChartImpl::DrawLegendCellKey(CKTGraphicsManager* gm, const CKTRect& rectKey,
                                          const DAVIChartLegendCellFormat& format, const CKTChartSeries* series)
{
    const auto* stock = dynamic_cast<const CKTChartStockSeries*>(series);
    if (gm == nullptr || stock == nullptr) return;
    if (stock->IsLineKind()) {
        CKTLineChartImpl::DrawLegendCellKey(gm, rectKey, format, series);
        return;
    }
    const AntialiasOff crisp(gm);
    // Only the item's geometry is used; brushes, width and stroke style all come from the cell
    // format, so the series' up and down formats play no part.
    const Item item = GetKeyItem(rectKey, stock->m_nKind == CKTBaseChartStockSeries::kBarsHLC);
    const DAVIChartStrokeFormat& line = format.m_keyLineFormat;
    const double width = line.GetDrawnWidth();
    gm->DrawLine(item.high, item.low, line.m_brLineColor, width, &line.m_strokeStyle);
    if (stock->m_nKind == CKTBaseChartStockSeries::kCandles) {
        // The outline follows the fill, which would otherwise cover its inner half.
        gm->FillRectangle(item.body, format.m_brKeyFill);
        gm->DrawRectangle(item.body, line.m_brLineColor, width, &line.m_strokeStyle);
        return;
    }
    gm->DrawLine(item.leftEnd, item.open, line.m_brLineColor, width, &line.m_strokeStyle);
    gm->DrawLine(item.rightEnd, item.close, line.m_brLineColor, width, &line.m_strokeStyle);
}

BOOL CKTStockChartImpl::HitTest(const CKTChartSeries* series, const CKTPoint& point, DAVIChartHitInfo* hit,
                                DWORD kind) const
{
    const auto* stock = dynamic_cast<const CKTChartStockSeries*>(series);
    if (stock == nullptr || hit == nullptr) return FALSE;
    if (stock->IsLineKind()) {
        const CKTChartSeries* line = stock->GetLineSeries();
        return line != nullptr && CKTLineChartImpl::HitTest(line, point, hit, kind);
    }
    // Tests against the rectangles stored by OnCalcScreenPositions, with the tolerance making thin
    // bars easier to hit.
    return kind == kStockHitDataPoint && CKTBarChartImpl::HitTestRects(series, point, hit, kStockHitTolerance);
}
