/*
 * Keeps stock records as four parallel series: the main series holds the open values, its three
 * children high, low and close, and one index names the same record in all of them. AddStockData
 * spreads a record over the four and GetStockData gathers it again, for the tooltip among others.
 * For the line kinds GetLineSeries picks the series whose points are followed; the custom kind
 * first has its points written over the open ones by RecalcScreenPositions.
 */
#include "toolkit/charts/KTChartStockSeries.h"

#include <algorithm>
#include <cmath>

#include "toolkit/charts/KTBarChartImpl.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTStockChartImpl.h"

IMPLEMENT_DYNCREATE(CKTBaseChartStockSeries, CKTBaseChartMultiSeries)
IMPLEMENT_DYNCREATE(CKTChartStockSeries, CKTBaseChartStockSeries)

CKTBaseChartStockSeries::CKTBaseChartStockSeries()
{
    m_nCategory = CKTChartStockSeries::kStockType;
    SetChartImpl(new CKTStockChartImpl);
}

CKTBaseChartStockSeries::CKTBaseChartStockSeries(CKTChartVisualObject* chart, int kind)
    : CKTBaseChartMultiSeries(chart, CKTChartStockSeries::kStockType, 0), m_nKind(kind)
{
    SetChartImpl(new CKTStockChartImpl);
}

CKTChartStockSeries::CKTChartStockSeries()
{
    InitStock();
}

// The children are made in the order high, low, close, which is what GetStockComponent's indexes
// 0, 1 and 2 rely on. They are of the base class, so they create no children of their own.
CKTChartStockSeries::CKTChartStockSeries(CKTChartVisualObject* chart, int kind) : CKTBaseChartStockSeries(chart, kind)
{
    InitStock();
    for (int component : {kHigh, kLow, kClose}) {
        auto* child = new CKTBaseChartStockSeries(chart, kind);
        child->m_nComponent = component;
        child->m_pOwner = this;
        AddChildSeries(child);
    }
    SetIgnoreEmptyValues(1, FALSE);
}

void CKTChartStockSeries::InitStock()
{
    m_strDefaultName = "Stock";
    m_nBarWidthPercent = 50;
    m_bPrimary = TRUE;
    m_bMain = TRUE;
    m_nComponent = kOpen;
    m_nExtraIndexSlots = 2;
    m_nIndexIntervalWidth = 16;
    m_nIndexIntervalStep = 1;
}

// Null when the child is missing or is not a stock component, so callers test the result.
CKTBaseChartStockSeries* CKTChartStockSeries::GetStockComponent(int index) const
{
    return dynamic_cast<CKTBaseChartStockSeries*>(GetChildSeries(index));
}

// All four points carry the record's X. The index returned is the one in the open series.
int CKTChartStockSeries::AddStockData(const CKTChartStockData& record)
{
    const double prices[4] = {record.open, record.high, record.low, record.close};
    int index = -1;
    for (int k = 0; k < 4; ++k) {
        CKTChartSeries* target = k == 0 ? static_cast<CKTChartSeries*>(this) : GetStockComponent(k - 1);
        if (target == nullptr) return -1;
        auto* point = new CKTChartDataPoint;
        point->SetValue(CKTChartValue(record.x), CHART_VALUE_X);
        // An empty record still adds its four points, with X but no Y, so later records keep the
        // same index in every component. A single price of 0 beside other prices is stored as a
        // real 0.
        if (!record.IsEmpty()) point->SetValue(CKTChartValue(prices[k]), CHART_VALUE_Y);
        const int at = target->AddDataPoint(point);
        if (k == 0) index = at;
    }
    return index;
}

// A price without a value reads as 0, so a record stored as empty answers IsEmpty again.
CKTChartStockData CKTChartStockSeries::GetStockData(int index) const
{
    CKTChartStockData record;
    auto price = [&](const CKTChartSeries* s) {
        const CKTChartValue v = s != nullptr ? s->GetValue(index, CHART_VALUE_Y) : CKTChartValue();
        return v.isEmpty ? 0.0 : v.value;
    };
    record.open = price(this);
    record.high = price(GetStockComponent(0));
    record.low = price(GetStockComponent(1));
    record.close = price(GetStockComponent(2));
    const CKTChartValue x = GetValue(index, CHART_VALUE_X);
    record.x = x.isEmpty ? 0.0 : x.value;
    return record;
}

void CKTChartStockSeries::SetAxis(CKTChartAxis* axis, int index)
{
    CKTBaseChartMultiSeries::SetAxis(axis, index);
    if (axis == nullptr) return;
    if (index == 0) {
        axis->m_bAlignToMajorUnit = FALSE;
        axis->m_bWholeIntervalsOnly = FALSE;  // a part-filled interval still shows its records
        SetIndexMode(TRUE);
        axis->SetFixedIntervalWidth(m_nIndexIntervalWidth, m_nIndexIntervalStep);
    } else if (index == 1) {
        // Prices: the value axis fits their range instead of starting at 0,
        // zooms by the wheel over its labels and gives a zoom up once the
        // zoomed range no longer holds every price.
        axis->m_bEnableScroll = FALSE;
        axis->m_bFitToData = TRUE;
        axis->m_bStockValueAxis = TRUE;
        axis->m_bStockScaleLocked = TRUE;
    }
}

// The custom kind answers with this series because its computed points replace the open ones here.
// Bars and candles follow no line and get null.
const CKTChartSeries* CKTChartStockSeries::GetLineSeries() const
{
    switch (m_nKind) {
    case kLineOpen: return this;
    case kLineHigh: return GetStockComponent(0);
    case kLineLow: return GetStockComponent(1);
    case kLineClose: return GetStockComponent(2);
    case kLineCustom: return this;
    default: return nullptr;
    }
}

// Whatever prefill the caller asks for is dropped; the other arguments pass through.
BOOL CKTChartStockSeries::EnableDataBuffer(BOOL enable, int size, BOOL fillFirst, BOOL, double)
{
    return CKTBaseChartMultiSeries::EnableDataBuffer(enable, size, fillFirst, FALSE, 0.0);
}

void CKTChartStockSeries::OnFormatsScaleChanged(const CKTSize& scale)
{
    CKTBaseChartMultiSeries::OnFormatsScaleChanged(scale);
    m_downFormat.SetScaleRatio(scale);
    m_downLineFormat.m_szScaleRatio = scale;
}

CKTChartValue CKTChartStockSeries::GetCustomValue(int index) const
{
    return m_pfnCustomValue != nullptr ? m_pfnCustomValue(index, this) : CKTChartValue();
}

void CKTChartStockSeries::RecalcScreenPositions(const CKTRect& rectPlot)
{
    CKTBaseChartStockSeries::RecalcScreenPositions(rectPlot);
    if (m_nKind != kLineCustom || GetChart() == nullptr) return;
    for (int i = GetFirstVisibleIndex(); i <= GetLastVisibleIndex(); ++i) {
        if (!IsDataPointStored(i)) continue;
        // Clearing comes before the value is checked, so an index with an empty or non-finite
        // custom value shows a gap and not the open price placed by the base class.
        ClearScreenPoints(i);
        const CKTChartValue value = GetCustomValue(i);
        if (value.isEmpty || !std::isfinite(value.value)) continue;
        BOOL failed = FALSE;
        const CKTPoint point = ValuesToScreenPoint({value, GetValue(i, CHART_VALUE_X)}, i, &failed);
        if (!failed) SetScreenPoint(i, 0, point);
    }
}

// Rounded down to whole pixels: a category 21 pixels wide at 50 percent gives 5.25, so 5. The
// lower bound of 0 also catches a negative width.
double CKTChartStockSeries::GetHalfWidth() const
{
    const double step = CKTBarChartImpl::GetCategoryWidth(GetAxis(0));
    return std::max(0.0, std::floor(m_nBarWidthPercent * step / 100.0 * 0.5));
}

BOOL CKTChartStockSeries::GetTooltip(int index, CString& title, CString& text) const
{
    const CKTChartAxis* x = GetAxis(0);
    if (x == nullptr) return TRUE;
    GetTooltipTitle(index, title);
    // A negative index means the series as a whole, which has a title at most and no prices.
    if (index < 0) return !title.IsEmpty();
    const CKTChartStockData record = GetStockData(index);
    CString time;
    // In index mode the axis counts records, so its label is asked for by index and not by the
    // stored X.
    x->GetDisplayedLabel(IsIndexMode() ? static_cast<double>(index) : record.x, time);
    text.Format("Time: %s\nOpen: %.4f\nHigh: %.4f\nLow: %.4f\nClose: %.4f", static_cast<LPCSTR>(time), record.open,
                record.high, record.low, record.close);
    return TRUE;
}
